// The heads-up display of every mode, laid out in the smallest and the largest view the window
// allows: the screen boxes of its texts, bubbles, bars and characters never overlap, each lies
// inside the view, and none covers the board. Texts are measured as the renderer draws them (the
// font size it picks for the line height, SDL_ttf's width at that size).
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "board/border.h"
#include "board/contance.h"
#include "board/game_manager.h"
#include "frontend/scenes/game_play_scene.h"
#include "game_board.h"
#include "game_wide_state.h"
#include "modes/boss_script.h"
#include "modes/character_script.h"
#include "modes/clear_juice_script.h"
#include "modes/coin_manager.h"
#include "modes/load_mode_game.h"
#include "modes/popsicle_controller.h"
#include "pieces/booster.h"
#include "pieces/combo_controller.h"
#include "pieces/effect_controller.h"
#include "platform/audio/audio_device.h"
#include "platform/engine/camera.h"
#include "platform/engine/engine.h"
#include "platform/engine/render.h"
#include "platform/engine/scene.h"
#include "platform/engine/screen.h"
#include "platform/sdl/scene_renderer.h"
#include "support/headless.h"
#include "turn/game_play_controller.h"
#include "turn/map_controller.h"
#include "turn/no_more_move_bottle.h"
#include "tutorial/help_game.h"

namespace {

const std::string kLevels = std::string(NW_SOURCE_DIR) + "/assets/levels/levels.json";

// A box on the screen in view pixels, y down.
struct Box {
  float left = 0, top = 0, right = 0, bottom = 0;
  bool empty() const { return right <= left || bottom <= top; }
  void Add(const Box& b) {
    if (b.empty()) return;
    if (empty()) {
      *this = b;
      return;
    }
    left = std::min(left, b.left);
    top = std::min(top, b.top);
    right = std::max(right, b.right);
    bottom = std::max(bottom, b.bottom);
  }
  // More than half a pixel in common both ways: edges that meet do not count.
  bool Overlaps(const Box& b) const {
    return std::min(right, b.right) - std::max(left, b.left) > 0.5f &&
           std::min(bottom, b.bottom) - std::max(top, b.top) > 0.5f;
  }
  bool Inside(const Box& b) const {
    return left >= b.left - 0.5f && top >= b.top - 0.5f && right <= b.right + 0.5f &&
           bottom <= b.bottom + 0.5f;
  }
  Box Shrunk(float by) const { return {left + by, top + by, right - by, bottom - by}; }
};

std::ostream& operator<<(std::ostream& o, const Box& b) {
  return o << "[" << b.left << ", " << b.top << " .. " << b.right << ", " << b.bottom << "]";
}

// Texts measured the way the renderer sizes them.
class TextSizes {
 public:
  TextSizes() : started_(!TTF_WasInit() && TTF_Init() == 0) {}
  ~TextSizes() {
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    if (started_) TTF_Quit();
  }
  bool ready() const { return TTF_WasInit() && Font(true, 100) && Font(false, 100); }
  // Width and height in pixels of the text at a line height of `linePx`.
  bool Measure(const nw::TextRenderer& t, float linePx, float& w, float& h) const {
    TTF_Font* ref = Font(t.bold, 100);
    if (!ref || linePx < 1.f) return false;
    const float ratio = 100.f / float(TTF_FontHeight(ref));
    const int pt = std::clamp(int(std::lround(linePx * ratio)), 1, 512);
    TTF_Font* font = Font(t.bold, pt);
    int tw = 0, th = 0;
    if (!font || TTF_SizeUTF8(font, t.text.c_str(), &tw, &th) != 0) return false;
    const float f = linePx / float(TTF_FontHeight(font));
    w = float(tw) * f;
    h = float(th) * f;
    return true;
  }

 private:
  TTF_Font* Font(bool bold, int pt) const {
    const int key = pt * 2 + (bold ? 1 : 0);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(nw::sdl::SceneRenderer::FindFont(bold).c_str(), pt);
    if (font && bold && std::getenv("NECTARWHIRL_FONT")) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    fonts_[key] = font;
    return font;
  }
  bool started_;
  mutable std::map<int, TTF_Font*> fonts_;
};

// What one drawn component covers on the screen of the main camera.
class ScreenBoxes {
 public:
  explicit ScreenBoxes(const TextSizes& texts) : texts_(texts) {}

  Box View() const { return {0, 0, float(nw::Screen::width()), float(nw::Screen::height())}; }

  Box Of(const nw::SpriteRenderer& s) const {
    if ((s.sprite.empty() && !s.picture) || s.color.a <= 0) return {};
    const nw::GameObject* obj = s.gameObject();
    const nw::Vec3 scale = obj->lossyScale();
    const float w = std::fabs(s.size.x * scale.x) * Ppu(), h = std::fabs(s.size.y * scale.y) * Ppu();
    const float a = obj->rotation() * 3.14159265f / 180.f;
    const float bw = w * std::fabs(std::cos(a)) + h * std::fabs(std::sin(a));
    const float bh = w * std::fabs(std::sin(a)) + h * std::fabs(std::cos(a));
    const nw::Vec2 c = Centre(obj->position());
    return {c.x - bw / 2, c.y - bh / 2, c.x + bw / 2, c.y + bh / 2};
  }

  Box Of(const nw::TextRenderer& t) const {
    if (t.text.empty() || t.color.a <= 0) return {};
    const nw::GameObject* obj = t.gameObject();
    const nw::Vec3 scale = obj->lossyScale();
    float w = 0, h = 0;
    if (!texts_.Measure(t, t.fontSize * std::fabs(scale.y) * Ppu(), w, h)) return {};
    if (scale.y != 0) w *= std::fabs(scale.x / scale.y);
    const nw::Vec2 c = Centre(obj->position());
    const float left = t.align == nw::TextAlign::Left    ? c.x
                       : t.align == nw::TextAlign::Right ? c.x - w
                                                         : c.x - w / 2;
    return {left, c.y - h / 2, left + w, c.y + h / 2};
  }

  // Everything drawn in the object's subtree, leaving out the subtree of `except`.
  Box Of(const nw::GameObject* root, const nw::GameObject* except = nullptr) const {
    Box box;
    if (!root || root == except || !root->activeInHierarchy()) return box;
    for (const auto& c : root->components()) {
      if (!c->enabled()) continue;
      if (auto* s = dynamic_cast<const nw::SpriteRenderer*>(c.get())) box.Add(Of(*s));
      if (auto* t = dynamic_cast<const nw::TextRenderer*>(c.get())) box.Add(Of(*t));
    }
    for (const auto& child : root->children()) box.Add(Of(child.get(), except));
    return box;
  }

  // A world length in pixels.
  float Pixels(float units) const { return units * Ppu(); }

 private:
  float Ppu() const {
    const nw::Camera* cam = nw::Camera::main();
    return cam ? float(nw::Screen::height()) / (2 * cam->orthographicSize) : 0.f;
  }
  nw::Vec2 Centre(nw::Vec3 world) const {
    const nw::Camera* cam = nw::Camera::main();
    const nw::Vec2 s = cam ? cam->WorldToScreenPoint(world) : nw::Vec2{};
    return {s.x, float(nw::Screen::height()) - s.y};
  }
  const TextSizes& texts_;
};

// One part of the display; parts of one owner (a customer, its bubble and its stool) may touch.
struct Part {
  std::string name;
  Box box;
  std::string owner;
};

void Walk(nw::GameObject* obj, const std::function<void(nw::GameObject*)>& visit) {
  if (!obj) return;
  visit(obj);
  for (const auto& c : obj->children()) Walk(c.get(), visit);
}

void WalkScene(const std::function<void(nw::GameObject*)>& visit) {
  if (nw::Scene* scene = nw::SceneManager::GetActiveScene())
    for (const auto& root : scene->roots()) Walk(root.get(), visit);
}

nw::GameObject* Root(const char* name) {
  nw::Scene* scene = nw::SceneManager::GetActiveScene();
  return scene ? scene->FindRoot(name) : nullptr;
}

struct Window {
  const char* name;
  int width, height;  // the view the window shows the game in
};
struct Mode {
  const char* name;
  int level;
};

struct HudCase {
  Mode mode;
  Window window;
};
std::ostream& operator<<(std::ostream& o, const HudCase& c) {
  return o << c.mode.name << " in " << c.window.name;
}

// The views: the window's smallest size (120 x 200, wider than the portrait shape, so shown
// whole); a narrow window, shown as the portrait shape across its width; the reference size; and
// a large desktop window, which adds room at the sides.
const Window kWindows[] = {
    {"Smallest120x200", 120, 200},
    {"Narrow200x900", 200, 356},
    {"Reference480x854", 480, 854},
    {"Largest3840x2160", 3840, 2160},
};
// Level 1 has seven rows, the others eight: the tallest boards.
const Mode kModes[] = {{"Order", 1}, {"OrderTallBoard", 2}, {"Boss", 4}, {"Popsicle", 7}, {"ClearJuice", 9}};

class HudScene : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameWideState();
    nw::AudioDevice::SetCurrent(&audio);
    HelpGame::lessonsOn = false;
    ASSERT_TRUE(texts.ready()) << "no font for the texts";
  }
  void TearDown() override {
    HelpGame::lessonsOn = true;
    ResetGameWideState();
  }

  // The shipped level in a view of the window's size, at its first frame.
  bool Load(int level, const Window& w) {
    nw::Screen::SetSize(w.width, w.height);
    nw::test::PrepareGamePlay(GamePlayScene::FileSource(kLevels), level);
    if (!nw::SceneManager::LoadScene(GamePlayScene::NAME)) return false;
    GamePlayScene::SetLevelSource(nullptr);
    o = GamePlayScene::Find();
    return o.gamePlayController && o.mapController && o.effectController;
  }
  // ... run until its customers are seated.
  bool Open(int level, const Window& w) {
    if (!Load(level, w)) return false;
    h.Seconds(11);
    return GameManager::gameState == GameManager::GameState::PLAYING;
  }

  // The widest texts the counters show in the shipped levels: 60 moves, a six-digit score,
  // orders and crackers of 22.
  void WidestTexts() {
    if (auto* m = o.gamePlayController->moves.Get()) m->text = "60";
    if (CoinManager* c = CoinManager::coinManager.Get())
      if (auto* s = c->score.Get()) s->text = "123450";
    if (LoadModeGame* modes = o.effectController->loadModeGame.Get())
      for (const Ref<CharacterScript>& c : modes->listGoalCurrent)
        if (c && c->txtvalue) c->txtvalue->text = "22";
    if (Clear_JuiceScript* j = o.effectController->clear_Juice.Get())
      if (auto* t = j->countCrack.Get(); t && !t->text.empty()) t->text = "22";
  }

  // The board's cells and frame.
  Box Board() const {
    Box board;
    WalkScene([&](nw::GameObject* obj) {
      if (obj->GetComponent<Border>() && obj->activeInHierarchy()) board.Add(boxes.Of(obj));
    });
    for (const Ref<Grid>& g : o.mapController->gridList)
      if (g && g->gameObject()) {
        const nw::Vec3 p = g->gameObject()->position();
        board.Add(CellBox(p, 0.5f * g->gameObject()->lossyScale().x));
      }
    return board;
  }
  Box CellBox(nw::Vec3 centre, float half) const {
    const nw::Camera* cam = nw::Camera::main();
    const nw::Vec2 a = cam->WorldToScreenPoint(centre - nw::Vec3(half, half, 0));
    const nw::Vec2 b = cam->WorldToScreenPoint(centre + nw::Vec3(half, half, 0));
    const float H = float(nw::Screen::height());
    return {a.x, H - b.y, b.x, H - a.y};
  }

  // The counters and the mode's parts, as they stand now.
  std::vector<Part> Display() const {
    std::vector<Part> parts;
    const auto add = [&](const std::string& name, const Box& b, const std::string& owner = "") {
      if (!b.empty()) parts.push_back({name, b, owner.empty() ? name : owner});
    };
    GamePlayController* gp = o.gamePlayController;
    if (nw::TextRenderer* m = gp->moves.Get()) {
      add("moves", boxes.Of(*m));
      // The number pulses to 1.3 times its size when a move is spent.
      nw::GameObject* obj = m->gameObject();
      const nw::Vec3 was = obj->localScale();
      obj->SetLocalScale({1.3f, 1.3f, 1});
      add("moves at its pulse", boxes.Of(*m), "moves");
      obj->SetLocalScale(was);
    }
    add("moves caption", boxes.Of(gp->gameObject()->FindChild("MovesLabel")));
    CoinManager* coins = CoinManager::coinManager.Get();
    nw::GameObject* scorePanel = coins ? coins->gameObject() : nullptr;
    if (coins && coins->score) add("score", boxes.Of(*coins->score));
    if (scorePanel) {
      add("score caption", boxes.Of(scorePanel->FindChild("ScoreCaption")));
      add("star bar", boxes.Of(scorePanel->FindChild("StarBar")));
    }
    if (nw::GameObject* popup = Root("PopupGame"))
      add("pause button", boxes.Of(popup->FindChild("Button_Pause")));

    LoadModeGame* modes = o.effectController->loadModeGame.Get();
    if (nw::GameObject* order = modes ? modes->Order_Mode.Get() : nullptr;
        order && order->activeInHierarchy()) {
      if (auto* t = order->GetComponent<nw::TextRenderer>()) add("orders", boxes.Of(*t));
      add("orders caption", boxes.Of(order->FindChild("OrdersCaption")));
      if (nw::GameObject* seats = modes->pos.Get())
        for (size_t i = 0; i < 3 && i < seats->childCount(); ++i)
          add("stool " + std::to_string(i), boxes.Of(seats->GetChild(i)), "seat " + std::to_string(i));
      for (const Ref<CharacterScript>& c : modes->listGoalCurrent) {
        if (!c) continue;
        const std::string seat = "seat " + std::to_string(c->_id);
        add("customer at " + seat, boxes.Of(c->gameObject(), c->Bg_item.Get()), seat);
        add("bubble at " + seat, boxes.Of(c->Bg_item.Get()), seat);
      }
    }
    if (BossScript* boss = o.effectController->bossScript.Get();
        boss && boss->gameObject()->activeInHierarchy()) {
      add("boss", boxes.Of(boss->gameObject()->FindChild("Skeleton boss")));
      add("health bar", boxes.Of(boss->HealthbarBoss.Get()));
      if (nw::GameObject* icons = boss->Goal_Boss.Get())
        for (size_t i = 0; i < icons->childCount(); ++i)
          add("boss goal " + std::to_string(i), boxes.Of(icons->GetChild(i)));
    }
    if (Clear_JuiceScript* j = o.effectController->clear_Juice.Get();
        j && j->gameObject()->activeInHierarchy()) {
      add("cracker eater", boxes.Of(j->gameObject()->FindChild("Skeleton juicer")));
      add("cracker bubble", boxes.Of(j->Bg_item.Get()));
    }
    if (PopsicleController* p = o.popsicleController;
        p && p->ObjectPopsicle && p->ObjectPopsicle->activeInHierarchy()) {
      add("popsicle mascot", boxes.Of(p->ObjectPopsicle.Get()));
      add("popsicle bowl", boxes.Of(p->item.Get()));
      if (p->countPopsicle) add("popsicles", boxes.Of(*p->countPopsicle));
    }
    return parts;
  }

  void ExpectApart(const std::vector<Part>& parts, const Box& board) const {
    const Box view = boxes.View();
    for (size_t i = 0; i < parts.size(); ++i) {
      const Part& a = parts[i];
      EXPECT_TRUE(a.box.Inside(view)) << a.name << " " << a.box << " leaves the view " << view;
      EXPECT_FALSE(a.box.Overlaps(board)) << a.name << " " << a.box << " covers the board " << board;
      for (size_t j = i + 1; j < parts.size(); ++j) {
        const Part& b = parts[j];
        if (a.owner == b.owner) continue;
        EXPECT_FALSE(a.box.Overlaps(b.box))
            << a.name << " " << a.box << " overlaps " << b.name << " " << b.box;
      }
    }
  }

  nw::SilentAudioDevice audio;
  nw::test::Headless h{3};
  TextSizes texts;
  ScreenBoxes boxes{texts};
  GamePlayScene::Objects o;
};

class HudLayout : public HudScene, public ::testing::WithParamInterface<HudCase> {};

// The counters, the mode's characters, their bubbles and counts at the widest texts the levels
// show: each apart from the others, in the view and off the board.
TEST_P(HudLayout, TheDisplayOfEachModeFitsWithoutOverlaps) {
  const HudCase& c = GetParam();
  ASSERT_TRUE(Open(c.mode.level, c.window));
  WidestTexts();
  const std::vector<Part> parts = Display();
  ASSERT_GE(parts.size(), 9u);
  for (const char* name : {"moves", "moves caption", "score", "score caption", "star bar", "pause button"})
    EXPECT_TRUE(std::any_of(parts.begin(), parts.end(), [&](const Part& p) { return p.name == name; }))
        << name;
  const auto count = [&](const char* prefix) {
    return std::count_if(parts.begin(), parts.end(),
                         [&](const Part& p) { return p.name.rfind(prefix, 0) == 0; });
  };
  if (c.mode.level <= 2) {
    EXPECT_EQ(count("bubble"), 3);
  }
  if (c.mode.level == 4) {
    EXPECT_EQ(count("boss goal"), 4);
  }
  ExpectApart(parts, Board());
}

// At the win the score panel slides to the middle with its star bar: clear of the moves, the
// pause button, the orders count and the characters that stay; the glow behind the score and the
// star pops are drawn under its number.
TEST_P(HudLayout, AtTheWinTheScorePanelSlidesClearOfTheMoves) {
  const HudCase& c = GetParam();
  ASSERT_TRUE(Open(c.mode.level, c.window));
  WidestTexts();
  GamePlayController* gp = o.gamePlayController;
  Contance::GAME_WIN = true;
  nw::Engine::Current().scheduler().Start(gp->CheckStateGame(), gp->gameObject());
  h.Seconds(3.5);  // the win's wait (1.6 s, 2.6 s with crackers or popsicles), then the slide
  CoinManager* coins = CoinManager::coinManager.Get();
  ASSERT_NE(coins, nullptr);
  EXPECT_NEAR(coins->gameObject()->position().x, 0.f, 1e-3f) << "slid to the middle";
  std::vector<Part> slid, staying;
  for (const Part& p : Display()) {
    if (p.name == "score" || p.name == "score caption" || p.name == "star bar")
      slid.push_back(p);
    else if (p.name.rfind("moves", 0) == 0 || p.name.rfind("orders", 0) == 0 || p.name == "pause button" ||
             p.name == "boss" || p.name == "cracker eater" || p.name == "cracker bubble" ||
             p.name == "popsicle mascot")
      staying.push_back(p);
  }
  ASSERT_EQ(slid.size(), 3u);
  for (const Part& a : slid)
    for (const Part& b : staying)
      EXPECT_FALSE(a.box.Overlaps(b.box)) << a.name << " " << a.box << " overlaps " << b.name << " " << b.box;

  const nw::TextRenderer* number = coins->score.Get();
  const nw::GameObject* glow = gp->particleScore.Get();
  ASSERT_TRUE(number && glow && glow->activeInHierarchy());
  const auto* glowSprite = glow->GetComponent<nw::SpriteRenderer>();
  ASSERT_NE(glowSprite, nullptr);
  const auto under = [&](const std::string& layer, int order) {
    const int a = nw::SortingLayers::Index(layer), b = nw::SortingLayers::Index(number->sortingLayerName);
    return a < b || (a == b && order < number->sortingOrder);
  };
  EXPECT_TRUE(under(glowSprite->sortingLayerName, glowSprite->sortingOrder)) << "the glow under the digits";
  const CountStarLevel* stars = coins->countStarLevel.Get();
  ASSERT_TRUE(stars && stars->effectstar);
  const auto* pop = stars->effectstar->GetComponent<nw::SpriteRenderer>();
  ASSERT_NE(pop, nullptr);
  EXPECT_TRUE(under(pop->sortingLayerName, pop->sortingOrder)) << "the star pop under the digits";
}

// The customers of an eight-row board walk in on their floor and, their orders done, step down
// and walk off: never over the board.
TEST_F(HudScene, CustomersWalkInAndOutAboveATallBoard) {
  ASSERT_TRUE(Load(2, kWindows[2]));
  ASSERT_EQ(Contance::height, 8);
  int customersSeen = 0;
  const auto watch = [&](double seconds) {
    for (int frame = 0; frame < int(seconds * 60); ++frame) {
      h.Frames(1);
      const Box board = Board();
      WalkScene([&](nw::GameObject* obj) {
        const auto* c = obj->GetComponent<CharacterScript>();
        if (!c || !obj->activeInHierarchy()) return;
        ++customersSeen;
        const Box body = boxes.Of(obj, c->Bg_item.Get());
        ASSERT_FALSE(body.Overlaps(board))
            << obj->name() << " " << body << " over the board " << board << " at frame " << frame;
      });
      if (HasFatalFailure()) return;
    }
  };
  watch(11);
  LoadModeGame* modes = o.effectController->loadModeGame.Get();
  ASSERT_NE(modes, nullptr);
  ASSERT_EQ(modes->listGoalCurrent.size(), 3u);
  for (const Ref<CharacterScript>& c : modes->listGoalCurrent) c->OutPutOrder();
  watch(4);
  EXPECT_GT(customersSeen, 600);
}

std::vector<HudCase> AllCases() {
  std::vector<HudCase> out;
  for (const Mode& m : kModes)
    for (const Window& w : kWindows) out.push_back({m, w});
  return out;
}

INSTANTIATE_TEST_SUITE_P(ModesAndWindows, HudLayout, ::testing::ValuesIn(AllCases()), [](const auto& info) {
  return std::string(info.param.mode.name) + "In" + info.param.window.name;
});

}  // namespace
