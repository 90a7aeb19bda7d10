#pragma once
// The GLSL of the OpenGL backend: one vertex stage for world geometry with a lit and an unlit
// fragment stage, the sky, and the interface. The world stages are also built with DISSOLVE
// defined, for the draws that are being eaten away: a stage that may discard costs the device
// its early depth test on every draw, so the ones that never do keep their own program.

namespace br::gl {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;  // compiled with LIT and DISSOLVE defined, or not
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace br::gl
