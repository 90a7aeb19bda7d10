#pragma once
// The small choices a tween is made with: how it loops, which phase of the frame moves it,
// what it is tied to, how it turns, and how a path is drawn and followed.

#include <cstdint>

namespace br {

// Restart jumps back to the start at each loop; Yoyo plays the loop backwards every second
// time; Incremental starts each loop where the last one ended (a walk of steps).
enum class LoopType : uint8_t { Restart, Yoyo, Incremental };

// Normal moves after the frame's routines; Late after LateUpdate, for what follows a camera or
// anything LateUpdate places.
enum class TweenUpdate : uint8_t { Normal, Late };

// What happens to a tween when the component it is linked to goes away. Destruction always
// kills, silently; the choice is about being switched off.
enum class LinkBehaviour : uint8_t {
    KillOnDestroy,   // only destruction ends it
    KillOnDisable,   // switched off: killed (OnKill runs, the object is still there)
    PauseOnDisable,  // switched off: waits, and goes on when switched on again
};

enum class RotateMode : uint8_t {
    Fast,           // the shortest turn to the end rotation; never more than 180 degrees
    FastBeyond360,  // the Euler angles blend as numbers: 0 to 720 on Y turns twice
    WorldAxisAdd,   // the angles are added about the world axes, turning as far as they say
    LocalAxisAdd,   // the same about the object's own axes
};

enum class PathType : uint8_t { Linear, CatmullRom };

// Whether a path tween also turns its object to face along the path, and how.
enum class PathMode : uint8_t {
    Ignore,     // the rotation is left alone
    Full3D,     // faces the point ahead, pitching up and down slopes
    TopDown2D,  // turns about Y only, staying upright
};

}  // namespace br
