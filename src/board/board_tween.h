#pragma once
// The board's use of the tweening facility: move, scale and fade tweens and delayed calls, each
// bound to a scene object so that KillAll on the object drops its tweens and its bound delayed
// calls. Movements are linear unless an ease is given.
#include <functional>

#include "board/move_action.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/render.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween_manager.h"

namespace BoardTween {

using Ease = nw::Ease;

// A running tween as the piece's movement handle.
MoveAction Wrap(nw::TweenRef tween);

// Local position of obj to `to` in `time` seconds.
MoveAction MoveLocal(nw::GameObject* obj, nw::Vec3 to, float time, Ease ease = Ease::Linear,
                     std::function<void()> onComplete = {});
// World position of obj to `to` in `time` seconds.
MoveAction Move(nw::GameObject* obj, nw::Vec3 to, float time, Ease ease = Ease::Linear,
                std::function<void()> onComplete = {});
// Local scale of obj to `to` in `time` seconds.
MoveAction ScaleTo(nw::GameObject* obj, nw::Vec3 to, float time, std::function<void()> onComplete = {});
// Alpha of a renderer to `alpha` in `time` seconds; bound to the renderer's object.
MoveAction FadeTo(nw::SpriteRenderer* render, float alpha, float time, std::function<void()> onComplete = {});
// A delayed call; bound to owner (nullptr: free-standing, always fires).
MoveAction Delay(nw::GameObject* owner, float time, std::function<void()> fn);
// Cancels every tween and bound delayed call of obj.
void KillAll(nw::GameObject* obj);

}  // namespace BoardTween
