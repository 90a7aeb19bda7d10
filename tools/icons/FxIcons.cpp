// br_fx_icons DIR: paints the art of the flying rewards and the pop-ups into DIR (assets/ui/fx)
// as PNG files: the gold coin that flies to the coin counter and the ruby that flies to the ruby
// counter, and the light behind a gift's reward: rays, a soft glow and bokeh dots. The output is
// the same on every run.

#include <cmath>
#include <string>

#include "Paint.h"

using namespace paint;

namespace {

// A gold coin seen face on: a rim, a raised face with a star, and the light from above.
Picture Coin() {
    Picture p(128);
    const Shape rim = Circle({0, 0}, 0.9f);
    p.Draw(Moved(rim, {0, -0.06f}), Rgba{0, 0, 0, 0.3f}, 0.1f);
    p.Draw(rim, Vertical(Hex("#FFD95A"), Hex("#C9820A")));
    p.Draw(Circle({0, 0}, 0.7f), Hex("#B87406"));
    p.Draw(Circle({0, 0}, 0.66f), Radial(Hex("#FFF09A"), Hex("#F3B11F"), {0, 0.3f}, 0.9f));
    const Shape star = Grow(Polygon(StarCorners({0, -0.02f}, 0.4f, 0.18f, 5)), 0.03f);
    p.Draw(Moved(star, {0, -0.05f}), Hex("#9A5E0080"), 0.04f);
    p.Draw(star, Vertical(Hex("#FFFFFF"), Hex("#FFE58A"), -0.4f, 0.4f));
    p.Draw(Intersect(rim, Circle({0, 1.15f}, 0.95f)), Rgba{1, 1, 1, 0.22f});
    return p;
}

// A cut ruby: a hexagonal gem with a lighter table and facets.
Picture Ruby() {
    Picture p(128);
    const Shape gem =
        Polygon({{-0.78f, 0.3f}, {-0.42f, 0.72f}, {0.42f, 0.72f}, {0.78f, 0.3f}, {0, -0.82f}});
    p.Draw(Moved(gem, {0, -0.06f}), Rgba{0, 0, 0, 0.3f}, 0.1f);
    p.Draw(Grow(gem, 0.05f), Hex("#6E0A1E"));
    p.Draw(gem, Vertical(Hex("#FF5A79"), Hex("#B5102F"), -0.8f, 0.7f));
    p.Draw(Polygon({{-0.42f, 0.72f}, {0.42f, 0.72f}, {0.26f, 0.3f}, {-0.26f, 0.3f}}),
           Hex("#FF9AAE"));
    p.Draw(Polygon({{-0.78f, 0.3f}, {-0.26f, 0.3f}, {0, -0.82f}}), Hex("#D91C42"));
    p.Draw(Polygon({{0.78f, 0.3f}, {0.26f, 0.3f}, {0, -0.82f}}), Hex("#8F0C26"));
    p.Draw(Polygon({{-0.3f, 0.62f}, {-0.1f, 0.62f}, {-0.22f, 0.38f}, {-0.38f, 0.38f}}),
           Rgba{1, 1, 1, 0.55f});
    return p;
}

// Twelve soft wedges of light from the centre, fading outwards.
Picture Rays() {
    Picture p(256);
    for (int i = 0; i < 12; ++i) {
        const float a = float(i) * 3.14159265f / 6;
        const glm::vec2 tip{std::cos(a), std::sin(a)};
        const glm::vec2 side{-tip.y, tip.x};
        const Shape wedge = Polygon({{0, 0}, tip * 1.0f + side * 0.2f, tip * 1.0f - side * 0.2f});
        p.Draw(wedge, Radial(Rgba{1, 1, 1, 0.75f}, Rgba{1, 1, 1, 0}, {0, 0}, 1.0f), 0.03f);
    }
    return p;
}

// A round glow, bright in the middle and gone at the edge.
Picture Glow() {
    Picture p(128);
    p.Draw(Circle({0, 0}, 1.0f), Radial(Rgba{1, 1, 1, 0.9f}, Rgba{1, 1, 1, 0}, {0, 0}, 1.0f));
    return p;
}

// Out-of-focus dots of light scattered round the reward.
Picture Bokeh() {
    Picture p(256);
    const glm::vec3 dots[] = {{-0.7f, 0.5f, 0.09f},   {0.62f, 0.66f, 0.06f},  {0.78f, -0.2f, 0.1f},
                              {-0.55f, -0.6f, 0.07f}, {0.1f, -0.82f, 0.05f},  {-0.2f, 0.8f, 0.05f},
                              {0.4f, 0.2f, 0.04f},    {-0.85f, -0.05f, 0.05f}};
    for (const glm::vec3& d : dots)
        p.Draw(Circle({d.x, d.y}, d.z), Rgba{1, 1, 1, 0.8f}, d.z * 0.6f);
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    return WritePictures(argc, argv, "br_fx_icons",
                         {
                             {"coin.png", Coin()},
                             {"ruby.png", Ruby()},
                             {"rays.png", Rays()},
                             {"glow.png", Glow()},
                             {"bokeh.png", Bokeh()},
                         });
}
