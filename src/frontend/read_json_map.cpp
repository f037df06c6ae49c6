/*
 * Fills a fixed set of level buttons from the level file and runs the panel's two ways out.
 * ReadDataJson walks the file's levels and hands each mode to ChangeMode, which sets the pictures
 * and leaves the mode in the preferences. The Play and close buttons first slide the panel off,
 * and the end of the slide sends "Play" or "SetActive" to this object, so Awake must have
 * registered both by then. Without a panel the step runs at once.
 */
#include "frontend/read_json_map.h"

#include "frontend/loading_handler.h"
#include "frontend/sound_controller.h"
#include "platform/engine/log.h"
#include "platform/engine/render.h"
#include "platform/json/json_node.h"
#include "platform/prefs/player_prefs.h"
#include "platform/tween/tween.h"

namespace {

// The level file's "data" object, written back to text and read again; its "level" array.
nw::JsonNode Levels(const std::string& json) {
  nw::JsonNode data = nw::JsonNode::Parse(json)["data"];
  return nw::JsonNode::Parse(data.ToString())["level"];
}

void Hide(nw::Handle<nw::GameObject>& h) {
  if (nw::GameObject* o = h.Get()) o->SetActive(false);
}

}  // namespace

void ReadJsonMap::OnCloned(const nw::CloneMap& map) {
  for (auto& h : item) h = map.Remap(h);
  for (auto* h : {&bg_popup, &forground, &P_star1, &P_star2, &P_star3, &loading}) *h = map.Remap(*h);
}

void ReadJsonMap::Awake() {
  RegisterMessage("Play", [this](const std::any&) { Play(); });
  RegisterMessage("SetActive", [this](const std::any&) { SetActive(); });
}

std::vector<std::string> ReadJsonMap::GetGameModeList(const std::string& json) const {
  // The list has its 200 entries before anything is read, so text that fails to parse still gives
  // a full-length list, with the entries not reached left empty.
  std::vector<std::string> modes(200);
  try {
    nw::JsonNode levels = nw::JsonNode::Parse(json)["data"]["level"];
    for (int i = 0; i < 200; ++i) modes[static_cast<size_t>(i)] = levels[i]["mode"].Text();
  } catch (const std::exception& e) {
    nw::Log::Debug(e.what());
  }
  return modes;
}

void ReadJsonMap::ReadDataJson(const std::string& json) {
  try {
    nw::JsonNode levels = Levels(json);
    for (int k = 0; k < levels.Count(); ++k) {
      if (static_cast<size_t>(k) >= item.size()) break;
      nw::GameObject* button = item[static_cast<size_t>(k)].Get();
      // A lost button is skipped and the walk goes on, so later buttons still get the number of
      // their own index.
      if (!button) continue;
      const std::string number = std::to_string(k + 1);
      button->SetName(number);
      nw::GameObject* face = button->GetChild(1);
      nw::GameObject* label = face ? face->GetChild(0) : nullptr;
      if (auto* t = label ? label->GetComponent<nw::TextRenderer>() : nullptr) t->text = number;
      ChangeMode(std::string(levels[k]["mode"].Text()), k);
    }
  } catch (const std::exception& e) {
    nw::Log::Debug(e.what());
  }
}

void ReadJsonMap::ChangeMode(const std::string& mode, int i) {
  const std::string *icon = nullptr, *face = nullptr;
  if (mode == "order_fulfillment") {
    icon = &it4;
    face = &it3;
  } else if (mode == "boss_battle") {
    icon = &it6;
    face = &it5;
  } else if (mode == "clear_juice") {
    icon = &it2;
    face = &it1;
  } else if (mode == "popsicle") {
    icon = &it8;
    face = &it7;
  } else {
    return;
  }
  nw::GameObject* button =
      i >= 0 && static_cast<size_t>(i) < item.size() ? item[static_cast<size_t>(i)].Get() : nullptr;
  if (button) {
    nw::GameObject* iconObj = button->GetChild(0);
    if (auto* r = iconObj ? iconObj->GetComponent<nw::SpriteRenderer>() : nullptr) r->sprite = *icon;
    // The open face shows for a level whose level before is won; it is clear otherwise.
    nw::GameObject* faceObj = button->GetChild(1);
    if (auto* r = faceObj ? faceObj->GetComponent<nw::SpriteRenderer>() : nullptr) {
      // Button i carries level i + 1, so "Level" + i belongs to the level before it: button 4 is
      // level 5, opens when "Level4" is "Finish" and stores "ModeLevel5" below. Button 0 has no
      // level before it and is open from the start.
      const bool open = nw::Prefs::GetString("Level" + std::to_string(i), "") == "Finish" || i == 0;
      if (open) r->sprite = *face;
      r->color = open ? nw::Color::white() : nw::Color{1, 1, 1, 0};
    }
  }
  // This stands outside the button check, so the mode is stored even for an index without a live
  // button.
  nw::Prefs::SetString("ModeLevel" + std::to_string(i + 1), mode);
}

void ReadJsonMap::Btn_Play() {
  // The object may be gone when the slide ends, so the callback keeps a handle and looks it up
  // again.
  nw::Handle<nw::GameObject> self(gameObject());
  if (nw::GameObject* panel = forground.Get())
    nw::tween::Move(panel, {-4.8f, 0, 0}, 0.5f).Ease(nw::Ease::InBack).OnComplete([self] {
      if (nw::GameObject* o = self.Get()) o->SendMessage("Play");
    });
  else
    Play();
  if (nw::GameObject* back = bg_popup.Get()) nw::tween::Move(back, {0, 8, 0}, 1.f).Delay(0.5f);
}

void ReadJsonMap::Play() {
  Hide(P_star1);
  Hide(P_star2);
  Hide(P_star3);
  if (nw::GameObject* cover = loading.Get()) cover->SetActive(true);
  LoadingHandler::Change(gameObject(), "GamePlay", 0.2f);
}

void ReadJsonMap::Btn_Exit() {
  nw::Handle<nw::GameObject> self(gameObject());
  if (nw::GameObject* panel = forground.Get())
    nw::tween::Move(panel, {4.8f, 0, 0}, 1.f).Ease(nw::Ease::InBack).OnComplete([self] {
      if (nw::GameObject* o = self.Get()) o->SendMessage("SetActive");
    });
  else
    SetActive();
  // The delay equals the panel's slide time, so the backdrop starts to leave when the panel has
  // gone.
  if (nw::GameObject* back = bg_popup.Get()) nw::tween::Move(back, {0, 8, 0}, 1.f).Delay(1.f);
}

void ReadJsonMap::SetActive() {
  Hide(P_star1);
  Hide(P_star2);
  Hide(P_star3);
}
