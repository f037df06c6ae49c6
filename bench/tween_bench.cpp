// The tween stage under load: frames with many running tweens and pending delayed calls.
#include <benchmark/benchmark.h>

#include "platform/engine/engine.h"
#include "platform/engine/render.h"
#include "platform/tween/tween.h"
#include "support/headless.h"

namespace {

using namespace nw;

// n endless tweens of the kinds the board uses most, on n objects under one parent.
void MakeTweens(int n) {
  auto* root = GameObject::Create("board");
  for (int i = 0; i < n; ++i) {
    auto* o = GameObject::Create("piece", root);
    o->SetLocalPosition({float(i % 9), float(i / 9), 0});
    switch (i % 4) {
      case 0:
        tween::Move(o, {4, 4, 0}, 0.5f).Ease(Ease::OutBack).Loops(-1, LoopType::Yoyo);
        break;
      case 1:
        tween::Scale(o, 1.2f, 0.354f).Loops(-1, LoopType::Yoyo);
        break;
      case 2:
        tween::Spin(o, 1.5f);
        break;
      default:
        tween::Fade(o->AddComponent<SpriteRenderer>(), 0, 0.3f).Loops(-1, LoopType::Yoyo);
        break;
    }
  }
}

void BM_FrameWithTweensAndDelayedCalls(benchmark::State& state) {
  const int n = int(state.range(0));
  test::Headless h;
  MakeTweens(n);
  for (int i = 0; i < n; ++i) h.engine().scheduler().DelayedCall(1e6f + float(i), [] {});
  h.Frames(1);
  for (auto _ : state) h.engine().Step(1.0 / 60);
  state.counters["tweens"] = double(h.engine().tweens().Count());
  state.counters["calls"] = double(h.engine().scheduler().PendingCalls());
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameWithTweensAndDelayedCalls)->Arg(1000);

void BM_TweenStageOnly(benchmark::State& state) {
  const int n = int(state.range(0));
  test::Headless h;
  MakeTweens(n);
  h.Frames(1);
  for (auto _ : state) h.engine().tweens().Update(1.0 / 60, 1.0 / 60);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweenStageOnly)->Arg(1000);

// Making a tween with the usual options and running it to its end (one frame, zero duration).
void BM_MakeAndFinishTween(benchmark::State& state) {
  test::Headless h;
  auto* o = GameObject::Create("piece");
  int done = 0;
  for (auto _ : state) {
    tween::Move(o, {1, 2, 0}, 0).Ease(Ease::OutBack).OnComplete([&done] { ++done; });
    h.engine().tweens().Update(1.0 / 60, 1.0 / 60);
  }
  benchmark::DoNotOptimize(done);
}
BENCHMARK(BM_MakeAndFinishTween);

}  // namespace
