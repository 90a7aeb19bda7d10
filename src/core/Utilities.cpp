/*
 * Stateless helpers for wall-clock time stamps, angles and rotations, and for placing interface
 * elements over world points. A stamp travels as text: FormatTimestamp writes the seconds and
 * SecondsPassedFromTimestamp parses them back and subtracts them from the present. Bad input
 * mostly yields a neutral result, such as zero, instead of an error. The smoothing helper keeps
 * its velocity in the caller's variable between frames.
 */
#include "core/Utilities.h"

#include <fmt/format.h>
#include <charconv>
#include <chrono>
#include <cmath>
#include <limits>
#include <system_error>

#include "platform/object/GameObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "platform/time/Time.h"
#include "platform/tween/CurvePath.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/util/Log.h"
#include "platform/util/Mathf.h"
#include "ui/UIManager.h"

namespace br {
namespace {

// fmod keeps the sign, so -30 comes out as 330. A tiny negative angle can round up to exactly 360
// when 360 is added, and the last line turns that into 0, keeping the result below 360.
float Reduce360(float angle) {
    float a = std::fmod(angle, 360.0f);
    if (a < 0) a += 360.0f;
    return a >= 360.0f ? 0.0f : a;
}

}  // namespace

glm::vec3 Utilities::CenterOfVectors(const std::vector<glm::vec3>& points) {
    if (points.empty()) return glm::vec3(0);
    glm::vec3 sum(0);
    for (const glm::vec3& p : points)
        sum += p;
    return sum / float(points.size());
}

double Utilities::GetTimestamp() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::string Utilities::FormatTimestamp(double seconds) {
    // fmt formats without the locale, so the decimal mark is always ".".
    return fmt::format("{:.3f}", seconds);
}

// A comma is accepted as the decimal mark, so "12,5" reads as 12.5. The result is negative when
// the system clock now stands before the stamp.
double Utilities::SecondsPassedFromTimestamp(std::string_view stamp) {
    std::string text(stamp);
    for (char& c : text)
        if (c == ',') c = '.';
    double then = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), then);
    // from_chars stops quietly at the first character it cannot use and also accepts "inf" and
    // "nan", hence the end and isfinite tests.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(then)) {
        Log::Line("time stamp \"{}\" is not a number; counting no time passed", stamp);
        return 0;
    }
    return GetTimestamp() - then;
}

// Limits may span zero, and the result lies in 0 to 360: with limits -30 and 30, 50 gives 30 and
// 300 gives 330.
float Utilities::ClampAngle(float angle, float min, float max) {
    angle = Reduce360(angle);
    min = Reduce360(min);
    max = Reduce360(max);
    auto folded = [](float a) { return a > 180 ? a - 180 : a; };

    float a = folded(angle), m = folded(min);
    // True when the angle is less than half a turn ahead of min. For 10 against 330 the halves
    // differ, and 10 < 150 puts it inside.
    bool inside = (angle > 180) != (min > 180) ? a < m : a > m;
    if (!inside) angle = min;

    a = folded(angle);
    float x = folded(max);
    inside = (angle > 180) != (max > 180) ? a > x : a < x;
    if (!inside) angle = max;
    return angle;
}

bool Utilities::IsInFrustum(glm::vec3 point, const Camera& camera) {
    for (const Plane& plane : camera.frustumPlanes())
        if (plane.GetDistanceToPoint(point) < 0) return false;
    return true;
}

glm::quat Utilities::QuaternionSmoothDamp(glm::quat rot, glm::quat target, glm::vec4& deriv,
                                          float time) {
    // With almost no time passed the rotation stays put, since SmoothDamp divides by the frame
    // time.
    if (Time::deltaTime < std::numeric_limits<float>::min()) return rot;
    if (glm::dot(rot, target) <= 0) target = -target;  // the short way round
    glm::vec4 r(rot.x, rot.y, rot.z, rot.w), t(target.x, target.y, target.z, target.w);
    glm::vec4 smoothed;
    for (int i = 0; i < 4; ++i)
        smoothed[i] = Mathf::SmoothDamp(r[i], t[i], deriv[i], time);
    // Smoothing the four components separately leaves the unit sphere, so the result is scaled
    // back to length 1.
    smoothed = glm::normalize(smoothed);
    deriv -= glm::dot(deriv, smoothed) * smoothed;  // keep the velocity on the unit sphere
    return glm::quat(smoothed.w, smoothed.x, smoothed.y, smoothed.z);
}

glm::vec3 Utilities::GetCatmullRomPosition(float t, glm::vec3 p0, glm::vec3 p1, glm::vec3 p2,
                                           glm::vec3 p3) {
    return CurvePath::CatmullRom(t, p0, p1, p2, p3);
}

// The result is measured in the root canvas's rectangle, not in the parent of rect. Zero also
// stands for failure, so a caller cannot tell it from a true (0, 0).
glm::vec2 Utilities::GetLocalPositionFromWorldPointOnCanvas(const RectTransform& rect,
                                                            glm::vec3 worldPos) {
    const Camera* camera = UIManager::instance && UIManager::instance->mainCamera
                               ? UIManager::instance->mainCamera.get()
                               : nullptr;
    const Canvas* canvas = rect.canvas() ? rect.canvas()->rootCanvas() : nullptr;
    if (!camera || !canvas) return glm::vec2(0);
    const RectTransform* canvasRect = canvas->rectTransform();
    glm::vec2 local(0);
    const glm::vec3 screen = camera->WorldToScreenPoint(worldPos);
    if (!canvasRect || !canvasRect->ScreenPointToLocal(glm::vec2(screen), local))
        return glm::vec2(0);
    return local;
}

// Suits a rect whose parent shares the root canvas's origin and scale, because the canvas point is
// written as a local position. On failure the rect moves to (0, 0).
void Utilities::AllignRectToWorldPointOnCanvas(RectTransform& rect, glm::vec3 worldPos) {
    const glm::vec2 local = GetLocalPositionFromWorldPointOnCanvas(rect, worldPos);
    rect.transform()->SetLocalPosition(glm::vec3(local, 0));
}

}  // namespace br
