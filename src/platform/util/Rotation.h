#pragma once
// Euler angles in degrees, applied roll (Z), then pitch (X), then yaw (Y), in the engine's
// left-handed, Y-up space; angles read back in [0, 360).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace br {

glm::quat Euler(glm::vec3 degrees);
glm::quat Euler(float x, float y, float z);
glm::vec3 EulerAngles(const glm::quat& rotation);
// The rotation whose forward (+Z) looks along `forward`, with `up` as the up hint.
glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = glm::vec3(0, 1, 0));
glm::quat AngleAxis(float degrees, glm::vec3 axis);
// The smallest rotation that turns `from` onto `to`.
glm::quat FromToRotation(glm::vec3 from, glm::vec3 to);
float Angle(const glm::quat& a, const glm::quat& b);  // degrees between two rotations
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);

}  // namespace br
