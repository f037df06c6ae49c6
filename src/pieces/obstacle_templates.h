#pragma once
// The overlay templates of the obstacle pieces, as the scene editor would set them on the piece
// factory: the cow's animated overlay, the brownie plate's pieces and the two colour pies with
// their slices and light. Made inactive under `templatesParent`.
class TileSpawner;

namespace nw {
class GameObject;
}

void SetUpObstacleTemplates(TileSpawner& spawner, nw::GameObject* templatesParent);
