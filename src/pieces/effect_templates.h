#pragma once
// The effect controller's templates as the scene editor would set them: sprite objects on the
// "Effect" sorting layer, made inactive under `templatesParent`, with the start point of the
// bonus stars under the controller's own object.
class EffectController;
class PoolingManager;

namespace nw {
class GameObject;
}

void SetUpEffectController(EffectController& fx, nw::GameObject* templatesParent);
// The rotation pool makes its swirls through the controller.
void SetUpRotationPool(PoolingManager& pool, EffectController& fx);
