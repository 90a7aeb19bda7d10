/*
 * Turns distance functions into antialiased pixels and PNG files. Shapes and fills are closures
 * that hold their inputs by value, so they can be nested and reused freely. Picture::Draw
 * evaluates them at pixel centres and lays the result over a premultiplied buffer, so the order of
 * draws decides what is on top. Picture::Write converts that buffer to straight alpha, and
 * WritePictures drives the writing for a whole set of pictures.
 */
#include "Paint.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace paint {

// Skips the first character without checking it and needs at least six digits after it.
// "#137030A0" gives an alpha of 160/255, about 0.63; without the last pair the colour is opaque.
Rgba Hex(const char* hex) {
    const std::string digits(hex + 1);
    auto byte = [&](size_t i) {
        return float(std::strtol(digits.substr(2 * i, 2).c_str(), nullptr, 16)) / 255;
    };
    return {byte(0), byte(1), byte(2), digits.size() >= 8 ? byte(3) : 1};
}

// Does not limit t; the gradients below clamp it before they call.
Rgba Mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// ---- shapes --------------------------------------------------------------------------------

Shape Circle(glm::vec2 center, float radius) {
    return [=](glm::vec2 p) { return glm::length(p - center) - radius; };
}

// The half size includes the rounding: the inner box is smaller by cornerRadius and the distance
// is then reduced by it. With half {0.56, 0.42} and radius 0.14, the point (0.56, 0) from the
// centre gives q = (0.14, -0.28) and a distance of 0.14 - 0.14 = 0, on the edge. The min term
// gives the depth inside the inner box.
Shape Box(glm::vec2 center, glm::vec2 half, float cornerRadius) {
    return [=](glm::vec2 p) {
        glm::vec2 q = glm::abs(p - center) - half + cornerRadius;
        return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - cornerRadius;
    };
}

Shape Capsule(glm::vec2 a, glm::vec2 b, float radius) {
    return [=](glm::vec2 p) {
        const glm::vec2 pa = p - a, ba = b - a;
        // The nearest place along the segment, held to its ends, which rounds them. The two ends
        // must differ, or this divides zero by zero.
        const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
        return glm::length(pa - ba * h) - radius;
    };
}

Shape Polygon(std::vector<glm::vec2> v) {
    // Distance to the nearest edge, signed by the crossing count.
    return [v = std::move(v)](glm::vec2 p) {
        // Squared distance, so that one square root at the end is enough. The list must have at
        // least one corner.
        float d = glm::dot(p - v[0], p - v[0]);
        float s = 1;
        // j trails i by one and starts at the last corner, which closes the outline.
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
            const glm::vec2 e = v[j] - v[i], w = p - v[i];
            const glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
            d = std::min(d, glm::dot(b, b));
            // Flips the sign for each edge crossed by a ray from p towards larger x, so either
            // winding works. Pairing >= with < counts a corner at exactly p's height only once.
            const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
        }
        return s * std::sqrt(d);
    };
}

std::vector<glm::vec2> RegularCorners(glm::vec2 center, float radius, int sides, float turn) {
    std::vector<glm::vec2> out;
    for (int i = 0; i < sides; ++i) {
        const float a = glm::radians(90 + turn + 360.0f * float(i) / float(sides));
        out.push_back(center + radius * glm::vec2(std::cos(a), std::sin(a)));
    }
    return out;
}

std::vector<glm::vec2> StarCorners(glm::vec2 center, float outer, float inner, int points) {
    std::vector<glm::vec2> out;
    // Outer and inner corners alternate: five points give ten corners, 36 degrees apart.
    for (int i = 0; i < points * 2; ++i) {
        const float a = glm::radians(90 + 180.0f * float(i) / float(points));
        out.push_back(center + (i % 2 ? inner : outer) * glm::vec2(std::cos(a), std::sin(a)));
    }
    return out;
}

void AppendCurve(std::vector<glm::vec2>& out, glm::vec2 a, glm::vec2 b, glm::vec2 c, int steps) {
    // The last step has t = 1 and lands on c, so a following curve can start there without a
    // doubled corner.
    for (int i = 1; i <= steps; ++i) {
        const float t = float(i) / float(steps);
        out.push_back((1 - t) * (1 - t) * a + 2 * (1 - t) * t * b + t * t * c);
    }
}

Shape Union(Shape a, Shape b) {
    return [=](glm::vec2 p) { return std::min(a(p), b(p)); };
}
// The sign is exact, but outside a corner the larger distance falls short of the true one, so
// growing the result keeps such corners sharp.
Shape Intersect(Shape a, Shape b) {
    return [=](glm::vec2 p) { return std::max(a(p), b(p)); };
}
Shape Subtract(Shape a, Shape b) {
    return [=](glm::vec2 p) { return std::max(a(p), -b(p)); };
}
Shape Grow(Shape s, float amount) {
    return [=](glm::vec2 p) { return s(p) - amount; };
}
Shape Ring(Shape s, float thickness) {
    return [=](glm::vec2 p) { return std::abs(s(p)) - thickness * 0.5f; };
}
Shape Moved(Shape s, glm::vec2 offset) {
    return [=](glm::vec2 p) { return s(p - offset); };
}
Shape Turned(Shape s, float degrees, glm::vec2 about) {
    // The sample point is turned the opposite way, which turns the shape counter-clockwise for
    // positive degrees.
    const float a = glm::radians(-degrees), c = std::cos(a), n = std::sin(a);
    return [=](glm::vec2 p) {
        const glm::vec2 q = p - about;
        return s(about + glm::vec2(c * q.x - n * q.y, n * q.x + c * q.y));
    };
}

// ---- fills ---------------------------------------------------------------------------------

Fill Solid(Rgba c) {
    return [=](glm::vec2) { return c; };
}
// Needs y0 and y1 to differ; beyond them the end colours continue.
Fill Vertical(Rgba top, Rgba bottom, float y0, float y1) {
    return [=](glm::vec2 p) {
        return Mix(bottom, top, std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f));
    };
}
Fill Radial(Rgba inner, Rgba outer, glm::vec2 center, float radius) {
    return [=](glm::vec2 p) {
        return Mix(inner, outer, std::clamp(glm::length(p - center) / radius, 0.0f, 1.0f));
    };
}

// ---- the picture ---------------------------------------------------------------------------

void Picture::Draw(const Shape& shape, const Fill& fill, float softness) {
    const float unitsPerPixel = 2.0f / float(size_);
    for (int y = 0; y < size_; ++y)
        for (int x = 0; x < size_; ++x) {
            // Samples the pixel's centre. Row 0 is the top of the image, hence the flipped y.
            const glm::vec2 p(-1 + (float(x) + 0.5f) * unitsPerPixel,
                              1 - (float(y) + 0.5f) * unitsPerPixel);
            const float d = shape(p);
            float cover;
            // The edge is a ramp centred on distance 0, one pixel wide or `softness` wide. With
            // softness 0.12 a point 0.03 outside gets 0.5 - 0.25 = 0.25.
            if (softness > 0)
                cover = std::clamp(0.5f - d / softness, 0.0f, 1.0f);
            else
                cover = std::clamp(0.5f - d / unitsPerPixel, 0.0f, 1.0f);
            if (cover <= 0) continue;
            const Rgba c = fill(p);
            const float a = c.a * cover;
            glm::vec4& px = pixels_[size_t(y) * size_t(size_) + size_t(x)];
            // Source-over with premultiplied colour: white at half cover on a clear pixel stores
            // 0.5 in all four channels.
            px = glm::vec4(c.r * a, c.g * a, c.b * a, a) + px * (1 - a);
        }
}

bool Picture::Write(const std::string& file) const {
    // PNG stores colour that is not multiplied by alpha, so it is divided out here; clear pixels
    // are skipped, as they have no alpha to divide by.
    std::vector<glm::vec4> straight(pixels_.size(), glm::vec4(0));
    std::vector<bool> known(pixels_.size(), false);
    for (size_t i = 0; i < pixels_.size(); ++i)
        if (pixels_[i].a > 0) {
            straight[i] = glm::vec4(glm::vec3(pixels_[i]) / pixels_[i].a, pixels_[i].a);
            known[i] = true;
        }
    // Clear pixels take their neighbours' colour, a few pixels out from every edge, so that
    // filtering and mipmaps blend an edge with its own colour instead of with black.
    for (int pass = 0; pass < 4; ++pass) {
        // Marks go into a copy, so each pass reads only the pixels known before it and spreads by
        // one pixel. Marking in place would smear colour along the scan order.
        std::vector<bool> next = known;
        for (int y = 0; y < size_; ++y)
            for (int x = 0; x < size_; ++x) {
                const size_t i = size_t(y) * size_t(size_) + size_t(x);
                if (known[i]) continue;
                glm::vec3 sum(0);
                int n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= size_ || ny >= size_) continue;
                        const size_t j = size_t(ny) * size_t(size_) + size_t(nx);
                        if (!known[j]) continue;
                        sum += glm::vec3(straight[j]);
                        ++n;
                    }
                if (n == 0) continue;
                // Alpha stays 0, so the borrowed colour does not show.
                straight[i] = glm::vec4(sum / float(n), 0);
                next[i] = true;
            }
        known = std::move(next);
    }
    std::vector<uint8_t> bytes(pixels_.size() * 4);
    for (size_t i = 0; i < pixels_.size(); ++i)
        for (int k = 0; k < 4; ++k)
            bytes[i * 4 + size_t(k)] =
                uint8_t(std::lround(std::clamp(straight[i][k], 0.0f, 1.0f) * 255));
    return stbi_write_png(file.c_str(), size_, size_, 4, bytes.data(), size_ * 4) != 0;
}

int WritePictures(int argc, char** argv, const char* program,
                  const std::vector<NamedPicture>& pictures) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", program);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "%s: cannot create %s: %s\n", program, dir.c_str(),
                     ec.message().c_str());
        return 1;
    }
    // Stops at the first failure; files already written stay in place.
    for (const NamedPicture& p : pictures) {
        const auto file = dir / p.name;
        if (!p.picture.Write(file.string())) {
            std::fprintf(stderr, "%s: cannot write %s\n", program, file.c_str());
            return 1;
        }
        std::printf("%s\n", file.c_str());
    }
    return 0;
}

}  // namespace paint
