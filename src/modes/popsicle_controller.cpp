#include "modes/popsicle_controller.h"

#include <cstdio>

#include "board/contance.h"
#include "board/grid.h"
#include "level/level_records.h"
#include "modes/popsicle_controller_create.h"
#include "services/zel_debug.h"
#include "turn/map_controller.h"

void Popsicle::OnCloned(const nw::CloneMap& map) {
  render = map.Remap(render);
}

bool Popsicle::ParseType(const std::string& word, PopsicleType& type, int& columns, int& rows) {
  static const struct {
    const char* word;
    PopsicleType type;
    int a, b;
  } kShapes[] = {
      {"set_1x1", PopsicleType::SET_1x1, 1, 1}, {"set_2x2", PopsicleType::SET_2x2, 2, 2},
      {"set_3x3", PopsicleType::SET_3x3, 3, 3}, {"set_4x4", PopsicleType::SET_4x4, 4, 4},
      {"set_1x2", PopsicleType::SET_1x2, 1, 2}, {"set_2x1", PopsicleType::SET_2x1, 2, 1},
      {"set_2x4", PopsicleType::SET_2x4, 2, 4}, {"set_4x2", PopsicleType::SET_4x2, 4, 2},
      {"set_3x5", PopsicleType::SET_3x5, 3, 5},
  };
  for (const auto& s : kShapes)
    if (word == s.word) {
      type = s.type;
      columns = s.a;
      rows = s.b;
      return true;
    }
  return false;
}

bool Popsicle::IsFree() const {
  for (const auto& g : gridList)
    if (g && g->gridData.gridDynamicType == GridData::GridDynamicType::ICE_GRID) return false;
  return true;
}

Popsicle* PopsicleController::CreateNewPopsicle(const P_Popsicle& record) {
  return popsicle_build::CreateNewPopsicle(*this, record);
}

void PopsicleController::HandlePopsicle() {
  if (popsicleList.empty()) return;
  std::vector<Ref<Popsicle>> kept;
  for (auto& ref : popsicleList) {
    Popsicle* p = ref.Get();
    if (!p) continue;
    if (!p->collected && p->IsFree()) {
      p->collected = true;
      ++ZelDebug::popsicleNumber;
      MoveObjectCollected(p->render ? p->render->gameObject() : p->gameObject());
      continue;
    }
    kept.push_back(ref);
  }
  popsicleList = std::move(kept);
  if (popsicleList.empty()) Contance::GAME_WIN = true;
}

void PopsicleController::MoveObjectCollected(nw::GameObject* obj) {
  if (obj) obj->SetActive(false);
}

void PopsicleController::Popsicle_Lose() {}
