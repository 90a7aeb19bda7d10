#pragma once
// Tween shortcuts for transforms. Every one targets the transform, so it dies with its object
// and Tweens::Kill(transform) stops it. World-space ones (Move, Rotate, Path, Jump, LookAt)
// write the world pose, Local ones the pose relative to the parent; scale, punches and
// shakes are always local.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/tween/Tween.h"
#include "platform/tween/TweenOptions.h"

namespace br {

class Transform;

namespace Tweens {

Tween Move(Transform& t, glm::vec3 end, float duration, bool snapping = false);
Tween MoveX(Transform& t, float end, float duration, bool snapping = false);
Tween MoveY(Transform& t, float end, float duration, bool snapping = false);
Tween MoveZ(Transform& t, float end, float duration, bool snapping = false);
Tween LocalMove(Transform& t, glm::vec3 end, float duration, bool snapping = false);
Tween LocalMoveX(Transform& t, float end, float duration, bool snapping = false);
Tween LocalMoveY(Transform& t, float end, float duration, bool snapping = false);
Tween LocalMoveZ(Transform& t, float end, float duration, bool snapping = false);

Tween Rotate(Transform& t, glm::vec3 endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween Rotate(Transform& t, glm::quat end, float duration);
Tween LocalRotate(Transform& t, glm::vec3 endEuler, float duration,
                  RotateMode mode = RotateMode::Fast);
Tween LocalRotate(Transform& t, glm::quat end, float duration);
// Turns the shortest way to face `worldPoint`, as seen from where the transform stands when
// the tween starts.
Tween LookAt(Transform& t, glm::vec3 worldPoint, float duration, glm::vec3 up = {0, 1, 0});

Tween Scale(Transform& t, glm::vec3 end, float duration);
Tween Scale(Transform& t, float end, float duration);
Tween ScaleX(Transform& t, float end, float duration);
Tween ScaleY(Transform& t, float end, float duration);
Tween ScaleZ(Transform& t, float end, float duration);

// Hops to `end` in `jumps` hops, each `power` units high along world Y.
Tween Jump(Transform& t, glm::vec3 end, float power, int jumps, float duration,
           bool snapping = false);
Tween LocalJump(Transform& t, glm::vec3 end, float power, int jumps, float duration,
                bool snapping = false);

// Through the waypoints, from where the transform is when the tween starts. With a PathMode
// other than Ignore the transform also turns to look `lookAhead` (a share of the path) ahead.
Tween Path(Transform& t, std::vector<glm::vec3> waypoints, float duration,
           PathType type = PathType::Linear, PathMode mode = PathMode::Ignore,
           float lookAhead = 0.01f);
Tween LocalPath(Transform& t, std::vector<glm::vec3> waypoints, float duration,
                PathType type = PathType::Linear, PathMode mode = PathMode::Ignore,
                float lookAhead = 0.01f);

// Punches swing along `punch` and back; rotation punches are Euler degrees.
Tween PunchPosition(Transform& t, glm::vec3 punch, float duration, int vibrato = 10,
                    float elasticity = 1, bool snapping = false);
Tween PunchRotation(Transform& t, glm::vec3 punch, float duration, int vibrato = 10,
                    float elasticity = 1);
Tween PunchScale(Transform& t, glm::vec3 punch, float duration, int vibrato = 10,
                 float elasticity = 1);

// Shakes stay within `strength` on each axis (units, or degrees for rotation) and end where
// they began.
Tween ShakePosition(Transform& t, float duration, float strength = 1, int vibrato = 10,
                    float randomness = 90, bool snapping = false, bool fadeOut = true);
Tween ShakePosition(Transform& t, float duration, glm::vec3 strength, int vibrato = 10,
                    float randomness = 90, bool snapping = false, bool fadeOut = true);
Tween ShakeRotation(Transform& t, float duration, float strength = 90, int vibrato = 10,
                    float randomness = 90, bool fadeOut = true);
Tween ShakeRotation(Transform& t, float duration, glm::vec3 strength, int vibrato = 10,
                    float randomness = 90, bool fadeOut = true);
Tween ShakeScale(Transform& t, float duration, float strength = 1, int vibrato = 10,
                 float randomness = 90, bool fadeOut = true);
Tween ShakeScale(Transform& t, float duration, glm::vec3 strength, int vibrato = 10,
                 float randomness = 90, bool fadeOut = true);

}  // namespace Tweens
}  // namespace br
