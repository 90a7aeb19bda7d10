#pragma once
// The GLSL of the OpenGL backend: one vertex stage for world geometry with a lit and an unlit
// fragment stage, the sky, and the interface.

namespace br::gl {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;  // compiled with LIT defined, and without
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace br::gl
