#include "modes/popsicle_controller.h"

#include <cstdio>

#include "board/contance.h"
#include "board/grid.h"
#include "level/level_records.h"
#include "services/zel_debug.h"
#include "turn/map_controller.h"

void Popsicle::OnCloned(const nw::CloneMap& map) { render = map.Remap(render); }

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
  const std::string type = TrimLevelWord(WordText(record.type_Popsicle));
  const std::string data = TrimLevelWord(WordText(record.data_Popsicle));
  if (type.empty() || data.empty()) return nullptr;
  nw::GameObject* obj = popsicleTemplate ? nw::GameObject::Instantiate(popsicleTemplate.Get(), gameObject())
                                         : nw::GameObject::Create("Popsicle", gameObject());
  if (!obj) return nullptr;
  obj->SetActive(true);
  Popsicle* p = obj->GetComponent<Popsicle>();
  if (!p) p = obj->AddComponent<Popsicle>();
  int columns = 1, rows = 1;
  Popsicle::ParseType(data, p->popsicleType, columns, rows);
  if (auto* mc = mapController.Get()) {
    for (int c = record.col_Popsicle; c < record.col_Popsicle + columns; ++c)
      for (int r = record.row_Popsicle; r < record.row_Popsicle + rows; ++r) {
        if (c < 0 || r < 0 || c >= Contance::width || r >= Contance::height) continue;
        size_t i = static_cast<size_t>(c + r * Contance::width);
        if (i < mc->gridList.size() && mc->gridList[i]) p->gridList.push_back(mc->gridList[i]);
      }
  }
  return p;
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
