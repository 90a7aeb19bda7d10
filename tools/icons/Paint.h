#pragma once
// A small painter for interface art: shapes are signed distance functions in picture units
// (-1 to 1 across the picture, y up), filled over each other with antialiased edges, soft
// shadows and gradients, and written as an RGBA PNG. Distances in units, negative inside.

#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace paint {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 1;
};
// "#RRGGBB" or "#RRGGBBAA".
Rgba Hex(const char* hex);
Rgba Mix(Rgba a, Rgba b, float t);

using Shape = std::function<float(glm::vec2)>;
using Fill = std::function<Rgba(glm::vec2)>;

// ---- shapes --------------------------------------------------------------------------------
Shape Circle(glm::vec2 center, float radius);
Shape Box(glm::vec2 center, glm::vec2 half, float cornerRadius = 0);
Shape Capsule(glm::vec2 a, glm::vec2 b, float radius);
// A closed polygon, its corners in order.
Shape Polygon(std::vector<glm::vec2> corners);
// Corners of a regular polygon or a star, the first pointing up.
std::vector<glm::vec2> RegularCorners(glm::vec2 center, float radius, int sides, float turn = 0);
std::vector<glm::vec2> StarCorners(glm::vec2 center, float outer, float inner, int points);
// The points of a quadratic Bézier from a to c pulled towards b, without its start.
void AppendCurve(std::vector<glm::vec2>& out, glm::vec2 a, glm::vec2 b, glm::vec2 c, int steps);

Shape Union(Shape a, Shape b);
Shape Intersect(Shape a, Shape b);
Shape Subtract(Shape a, Shape b);
// Grown (positive) or shrunk (negative) by `amount`; grown also rounds the corners.
Shape Grow(Shape s, float amount);
// The band `thickness` wide along the shape's edge, centred on it.
Shape Ring(Shape s, float thickness);
Shape Moved(Shape s, glm::vec2 offset);
Shape Turned(Shape s, float degrees, glm::vec2 about = {0, 0});

// ---- fills ---------------------------------------------------------------------------------
Fill Solid(Rgba c);
// From `top` at y = y1 to `bottom` at y = y0.
Fill Vertical(Rgba top, Rgba bottom, float y0 = -1, float y1 = 1);
// From `inner` at the centre to `outer` at `radius`.
Fill Radial(Rgba inner, Rgba outer, glm::vec2 center, float radius);

class Picture {
public:
    explicit Picture(int size) : size_(size), pixels_(size_t(size) * size_t(size)) {}

    // Lays the shape over what is there; `softness` (units) blurs its edge, for shadows.
    void Draw(const Shape& shape, const Fill& fill, float softness = 0);
    void Draw(const Shape& shape, Rgba color, float softness = 0) {
        Draw(shape, Solid(color), softness);
    }
    bool Write(const std::string& file) const;

private:
    int size_;
    std::vector<glm::vec4> pixels_;  // premultiplied
};

struct NamedPicture {
    const char* name;  // the file name in the output folder
    Picture picture;
};

// The whole of a painter's command line, `program DIR`: makes DIR, writes every picture into
// it, prints each path written. The exit status: 0, 1 when a file cannot be written, 2 on a bad
// command line.
int WritePictures(int argc, char** argv, const char* program,
                  const std::vector<NamedPicture>& pictures);

}  // namespace paint
