#include "tutorial/help_game.h"

#include "board/contance.h"

nw::Sequence HelpGame::ContinueHelp(float time) {
  if (!Contance::CHECK_HELP) co_return;
  nw::Handle<HelpGame> self(this);
  nw::Handle<nw::GameObject> obj = tutorialObject;
  if (auto* o = obj.Get()) o->SetActive(false);
  co_await nw::WaitSeconds{time};
  if (auto* o = obj.Get()) o->SetActive(true);
  if (auto* s = self.Get()) ++s->step;
}

void HelpGame::SortingLayerGrid() {}

void HelpGame::HelpController(int) {
  Contance::CHECK_HELP = false;
  if (nw::GameObject* o = gameObject()) o->SetActive(false);
}
