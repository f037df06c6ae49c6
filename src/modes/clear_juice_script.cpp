#include "modes/clear_juice_script.h"

#include "board/contance.h"
#include "board/pooling_manager.h"

void Clear_JuiceScript::Start() {
  crackToCollect = Contance::CRACK;
}

void Clear_JuiceScript::MoveCrackFinish(Grid*) {
  if (crackToCollect > 0) {
    --crackToCollect;
    if (crackToCollect == 0) Contance::GAME_WIN = true;
  }
}

void Clear_JuiceScript::CreateCracker() {
  PoolingManager* pool = PoolingManager::poolingManager.Get();
  if (!pool || !crackerSpaw) return;
  for (int i = 0; i < 50; ++i) {
    nw::GameObject* c = nw::GameObject::Instantiate(crackerSpaw.Get(), pool->gameObject());
    pool->AddCollectedColorToPool(c, pool->List_Effect_Cracker);
  }
}

void Clear_JuiceScript::Clear_Juice_Lose() {}
