/*
 * Turns each transform shortcut into a getter, a setter and an end value, and hands them to a
 * tween. The public functions mostly just choose a pair of Transform accessors, which decides
 * between world and local space, and pass them to a private helper for that kind of motion. The
 * helpers wrap the accessors in lambdas around a raw Transform pointer and set the transform as
 * the tween's target. That target ties the tween's life to the object, so a new helper must set it
 * too.
 */
#include "platform/tween/TransformTweens.h"

#include "platform/object/Transform.h"
#include "platform/tween/JumpPlugin.h"
#include "platform/tween/PathPlugin.h"
#include "platform/tween/RotationPlugin.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/VibrationPlugin.h"
#include "platform/util/Log.h"
#include "platform/util/Rotation.h"

namespace br::Tweens {
namespace {

// One axis of a vector property, the other two left as they are when each frame writes.
template <class Get, class Set>
Tween Axis(Transform& t, Get get, Set set, int axis, float end, float duration, bool snapping) {
    Transform* p = &t;
    // The getter hands the tween a single float, so the tween itself knows nothing of the other
    // two axes.
    return To([p, get, axis] { return (p->*get)()[axis]; },
              [p, get, set, axis](float v) {
                  // The vector is read afresh at each write, not kept from the start, so MoveX and
                  // MoveY can run together on one transform. With (1, 2, 3), axis 1 and v 5, it
                  // writes (1, 5, 3).
                  glm::vec3 value = (p->*get)();
                  value[axis] = v;
                  (p->*set)(value);
              },
              end, duration)
        .SetSnapping(snapping)
        .SetTarget(&t);
}

// Moves all three components at once, so unlike Axis it overwrites whatever else changed the
// property since the last frame.
Tween Vector(Transform& t, glm::vec3 (Transform::*get)() const, void (Transform::*set)(glm::vec3),
             glm::vec3 end, float duration, bool snapping) {
    Transform* p = &t;
    return To([p, get] { return (p->*get)(); }, [p, set](glm::vec3 v) { (p->*set)(v); }, end,
              duration)
        .SetSnapping(snapping)
        .SetTarget(&t);
}

// For ends given in Euler degrees: the mode goes along to the tween, because the same angles can
// mean an end or an amount to add.
Tween Turn(Transform& t, glm::quat (Transform::*get)() const, void (Transform::*set)(glm::quat),
           glm::vec3 endEuler, float duration, RotateMode mode) {
    Transform* p = &t;
    return Tweens::Rotate([p, get] { return (p->*get)(); }, [p, set](glm::quat q) { (p->*set)(q); },
                          endEuler, duration, mode)
        .SetTarget(&t);
}

// For ends given as a quaternion, which names an orientation and no number of turns, so there is
// no mode to pass.
Tween TurnTo(Transform& t, glm::quat (Transform::*get)() const, void (Transform::*set)(glm::quat),
             glm::quat end, float duration) {
    Transform* p = &t;
    return To([p, get] { return (p->*get)(); }, [p, set](glm::quat q) { (p->*set)(q); }, end,
              duration)
        .SetTarget(&t);
}

// The jump works through the getter and setter alone, so the accessors passed in decide whether
// `end` is a world or a local position.
Tween Hop(Transform& t, glm::vec3 (Transform::*get)() const, void (Transform::*set)(glm::vec3),
          glm::vec3 end, float power, int jumps, float duration, bool snapping) {
    Transform* p = &t;
    return TweenSystem::Get()
        .Make<JumpPlugin>(
            duration, [p, get] { return (p->*get)(); }, [p, set](glm::vec3 v) { (p->*set)(v); },
            end, power, jumps)
        .SetSnapping(snapping)
        .SetTarget(&t);
}

Tween Travel(Transform& t, bool local, std::vector<glm::vec3> waypoints, float duration,
             PathType type, PathMode mode, float lookAhead) {
    // Only a warning: the tween is still made, so its callbacks and its place in a sequence
    // remain. The name is read only if there is a game object to ask.
    if (waypoints.empty())
        Log::Warning("tweens: a path tween of {} has no waypoints; it stays where it is",
                     t.gameObject() ? t.name() : std::string("?"));
    Transform* p = &t;
    PathPlugin::Facing facing;
    facing.mode = mode;
    facing.lookAhead = lookAhead;
    // With Ignore the facing setter stays empty. Otherwise it writes the rotation in the same
    // space as the position, so that a local path turns the transform relative to its parent.
    if (mode != PathMode::Ignore) {
        if (local)
            facing.setter = [p](glm::quat q) { p->SetLocalRotation(q); };
        else
            facing.setter = [p](glm::quat q) { p->SetRotation(q); };
    }
    std::function<glm::vec3()> get;
    std::function<void(glm::vec3)> set;
    if (local) {
        get = [p] { return p->localPosition(); };
        set = [p](glm::vec3 v) { p->SetLocalPosition(v); };
    } else {
        get = [p] { return p->position(); };
        set = [p](glm::vec3 v) { p->SetPosition(v); };
    }
    // The waypoints are moved out here, so the empty check above has to come before this.
    return TweenSystem::Get()
        .Make<PathPlugin>(duration, std::move(get), std::move(set), std::move(waypoints), type,
                          std::move(facing))
        .SetTarget(&t);
}

// Takes the offsets ready made, so punches and shakes share this one helper and differ only in how
// their offsets are computed.
Tween Vibrate(Transform& t, glm::vec3 (Transform::*get)() const, void (Transform::*set)(glm::vec3),
              std::vector<glm::vec3> offsets, float duration, bool snapping) {
    Transform* p = &t;
    // Linear is set outright so that no default ease bends the timing of the swings. A caller can
    // still replace it, since SetEase on the returned handle comes later.
    return TweenSystem::Get()
        .Make<VibrationPlugin>(
            duration, [p, get] { return (p->*get)(); }, [p, set](glm::vec3 v) { (p->*set)(v); },
            std::move(offsets))
        .SetEase(Ease::Linear)
        .SetSnapping(snapping)
        .SetTarget(&t);
}

// The offsets are worked out when the shortcut is called, not when the tween starts, so a delay
// does not change them.
Tween ShakeOf(Transform& t, glm::vec3 (Transform::*get)() const, void (Transform::*set)(glm::vec3),
              float duration, glm::vec3 strength, int vibrato, float randomness, bool snapping,
              bool fadeOut) {
    return Vibrate(t, get, set,
                   VibrationPlugin::ShakeOffsets(duration, strength, vibrato, randomness, fadeOut),
                   duration, snapping);
}

}  // namespace

// The end is a world position; the start is not taken here but read through the getter.
Tween Move(Transform& t, glm::vec3 end, float duration, bool snapping) {
    return Vector(t, &Transform::position, &Transform::SetPosition, end, duration, snapping);
}
// Axis numbers follow glm's indexing: 0 is x, 1 is y and 2 is z. The axis is the world's, whatever
// way the parent is turned.
Tween MoveX(Transform& t, float end, float duration, bool snapping) {
    return Axis(t, &Transform::position, &Transform::SetPosition, 0, end, duration, snapping);
}
Tween MoveY(Transform& t, float end, float duration, bool snapping) {
    return Axis(t, &Transform::position, &Transform::SetPosition, 1, end, duration, snapping);
}
Tween MoveZ(Transform& t, float end, float duration, bool snapping) {
    return Axis(t, &Transform::position, &Transform::SetPosition, 2, end, duration, snapping);
}
// Works in the parent's space, so the transform still follows a parent that moves during the
// tween.
Tween LocalMove(Transform& t, glm::vec3 end, float duration, bool snapping) {
    return Vector(t, &Transform::localPosition, &Transform::SetLocalPosition, end, duration,
                  snapping);
}
Tween LocalMoveX(Transform& t, float end, float duration, bool snapping) {
    return Axis(t, &Transform::localPosition, &Transform::SetLocalPosition, 0, end, duration,
                snapping);
}
Tween LocalMoveY(Transform& t, float end, float duration, bool snapping) {
    return Axis(t, &Transform::localPosition, &Transform::SetLocalPosition, 1, end, duration,
                snapping);
}
Tween LocalMoveZ(Transform& t, float end, float duration, bool snapping) {
    return Axis(t, &Transform::localPosition, &Transform::SetLocalPosition, 2, end, duration,
                snapping);
}

// `endEuler` is an end or an amount depending on `mode`: with WorldAxisAdd, (0, 90, 0) adds a
// quarter turn about y to whatever rotation the tween starts from.
Tween Rotate(Transform& t, glm::vec3 endEuler, float duration, RotateMode mode) {
    return Turn(t, &Transform::rotation, &Transform::SetRotation, endEuler, duration, mode);
}
Tween Rotate(Transform& t, glm::quat end, float duration) {
    return TurnTo(t, &Transform::rotation, &Transform::SetRotation, end, duration);
}
Tween LocalRotate(Transform& t, glm::vec3 endEuler, float duration, RotateMode mode) {
    return Turn(t, &Transform::localRotation, &Transform::SetLocalRotation, endEuler, duration,
                mode);
}
// The end is relative to the parent, so one quaternion gives different world rotations under
// different parents.
Tween LocalRotate(Transform& t, glm::quat end, float duration) {
    return TurnTo(t, &Transform::localRotation, &Transform::SetLocalRotation, end, duration);
}

Tween LookAt(Transform& t, glm::vec3 worldPoint, float duration, glm::vec3 up) {
    Transform* p = &t;
    // Run by the plugin's Start, so the direction uses the position at that moment. The point
    // itself is a copy: a thing that moves away from it later is not followed.
    auto facing = [p, worldPoint, up] {
        glm::vec3 d = worldPoint - p->position();
        // The squared length is compared, so 1e-12 stands for a distance of 1e-6. Closer than that
        // there is no usable direction, and the current rotation becomes the end, which means no
        // turn.
        return glm::dot(d, d) > 1e-12f ? LookRotation(d, up) : p->rotation();
    };
    // Passing a function as the end picks the plugin's second constructor, the one that asks for
    // its end at the start.
    return TweenSystem::Get()
        .Make<RotationPlugin>(
            duration, [p] { return p->rotation(); }, [p](glm::quat q) { p->SetRotation(q); },
            facing)
        .SetTarget(&t);
}

// Snapping is off because rounding a scale to whole numbers would make it jump between sizes.
Tween Scale(Transform& t, glm::vec3 end, float duration) {
    return Vector(t, &Transform::localScale, &Transform::SetLocalScale, end, duration, false);
}
Tween Scale(Transform& t, float end, float duration) {
    // One number sets all three axes: 2 becomes (2, 2, 2), so a stretched transform ends up
    // uniform.
    return Scale(t, glm::vec3(end), duration);
}
Tween ScaleX(Transform& t, float end, float duration) {
    return Axis(t, &Transform::localScale, &Transform::SetLocalScale, 0, end, duration, false);
}
Tween ScaleY(Transform& t, float end, float duration) {
    return Axis(t, &Transform::localScale, &Transform::SetLocalScale, 1, end, duration, false);
}
Tween ScaleZ(Transform& t, float end, float duration) {
    return Axis(t, &Transform::localScale, &Transform::SetLocalScale, 2, end, duration, false);
}

// `end` is a world position, and `duration` covers all the hops together, not each one.
Tween Jump(Transform& t, glm::vec3 end, float power, int jumps, float duration, bool snapping) {
    return Hop(t, &Transform::position, &Transform::SetPosition, end, power, jumps, duration,
               snapping);
}
Tween LocalJump(Transform& t, glm::vec3 end, float power, int jumps, float duration,
                bool snapping) {
    return Hop(t, &Transform::localPosition, &Transform::SetLocalPosition, end, power, jumps,
               duration, snapping);
}

Tween Path(Transform& t, std::vector<glm::vec3> waypoints, float duration, PathType type,
           PathMode mode, float lookAhead) {
    return Travel(t, false, std::move(waypoints), duration, type, mode, lookAhead);
}
// The waypoints are read in the parent's space, and so is the facing when `mode` asks for one.
Tween LocalPath(Transform& t, std::vector<glm::vec3> waypoints, float duration, PathType type,
                PathMode mode, float lookAhead) {
    return Travel(t, true, std::move(waypoints), duration, type, mode, lookAhead);
}

// Swings the local position, so a parent can move during the punch without the two overwriting
// each other.
Tween PunchPosition(Transform& t, glm::vec3 punch, float duration, int vibrato, float elasticity,
                    bool snapping) {
    return Vibrate(t, &Transform::localPosition, &Transform::SetLocalPosition,
                   VibrationPlugin::PunchOffsets(punch, duration, vibrato, elasticity), duration,
                   snapping);
}
// The swing is applied to Euler angles, not composed as quaternions, since Vibrate handles vectors
// only.
Tween PunchRotation(Transform& t, glm::vec3 punch, float duration, int vibrato, float elasticity) {
    return Vibrate(t, &Transform::localEulerAngles, &Transform::SetLocalEulerAngles,
                   VibrationPlugin::PunchOffsets(punch, duration, vibrato, elasticity), duration,
                   false);
}
// The punch is in units of scale: 0.2 on an axis is a swing of 0.2, not of 20 percent of the
// present size.
Tween PunchScale(Transform& t, glm::vec3 punch, float duration, int vibrato, float elasticity) {
    return Vibrate(t, &Transform::localScale, &Transform::SetLocalScale,
                   VibrationPlugin::PunchOffsets(punch, duration, vibrato, elasticity), duration,
                   false);
}

Tween ShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness,
                    bool snapping, bool fadeOut) {
    // The explicit vec3 selects the overload below; passing the float on would call this function
    // again without end.
    return ShakePosition(t, duration, glm::vec3(strength), vibrato, randomness, snapping, fadeOut);
}
Tween ShakePosition(Transform& t, float duration, glm::vec3 strength, int vibrato, float randomness,
                    bool snapping, bool fadeOut) {
    return ShakeOf(t, &Transform::localPosition, &Transform::SetLocalPosition, duration, strength,
                   vibrato, randomness, snapping, fadeOut);
}
Tween ShakeRotation(Transform& t, float duration, float strength, int vibrato, float randomness,
                    bool fadeOut) {
    return ShakeRotation(t, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}
Tween ShakeRotation(Transform& t, float duration, glm::vec3 strength, int vibrato, float randomness,
                    bool fadeOut) {
    // As in PunchRotation, the strength is in degrees on each Euler angle.
    return ShakeOf(t, &Transform::localEulerAngles, &Transform::SetLocalEulerAngles, duration,
                   strength, vibrato, randomness, false, fadeOut);
}
Tween ShakeScale(Transform& t, float duration, float strength, int vibrato, float randomness,
                 bool fadeOut) {
    return ShakeScale(t, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}
Tween ShakeScale(Transform& t, float duration, glm::vec3 strength, int vibrato, float randomness,
                 bool fadeOut) {
    // Snapping is off here for the same reason as in Scale.
    return ShakeOf(t, &Transform::localScale, &Transform::SetLocalScale, duration, strength,
                   vibrato, randomness, false, fadeOut);
}

}  // namespace br::Tweens
