// br_league_icons DIR: paints the league strip's art into DIR (assets/ui/leagues) as PNG files:
// the three league badges, the finished, current and bonus level points, the chest key and the
// padlock on the next league. The output is the same on every run.

#include <cmath>
#include <string>
#include <vector>

#include "Paint.h"

using namespace paint;

namespace {

// Picture units, so the drop scales with the image: 0.05 is 6.4 pixels in a 256-pixel badge and
// 2.4 pixels in a 96-pixel icon.
constexpr float kShadowDrop = 0.05f;

void Shadow(Picture& p, const Shape& s, float alpha = 0.35f) {
    p.Draw(Moved(s, {0, -kShadowDrop}), Rgba{0, 0, 0, alpha}, 0.12f);
}

// The light from above on a badge's face.
void Gloss(Picture& p, const Shape& face) {
    // The circle's lowest point is at y = 1.05 - 0.95 = 0.1, so the light covers the upper part of
    // the face and ends in a curve just above the middle. Badges call this last, so it also tints
    // the emblem; intersecting with the face keeps it off the rim.
    p.Draw(Intersect(face, Circle({0, 1.05f}, 0.95f)), Rgba{1, 1, 1, 0.16f});
}

// League 0, "Classic": a green medal with a white star.
Picture Classic() {
    Picture p(256);
    // The discs are painted from the largest to the smallest, and what each leaves showing of the
    // one below makes the rim and the pale line round the face.
    const Shape rim = Circle({0, 0}, 0.88f);
    const Shape face = Circle({0, 0}, 0.7f);
    Shadow(p, rim);
    p.Draw(rim, Vertical(Hex("#37B158"), Hex("#146128")));
    p.Draw(Circle({0, 0}, 0.76f), Hex("#E8FFE6"));
    p.Draw(face, Radial(Hex("#8CF59C"), Hex("#23A146"), {0, 0.3f}, 1.0f));
    for (int i = 0; i < 12; ++i) {  // the notches of the rim
        // Twelve steps of pi/6, 30 degrees each. At 0.82 from the centre with radius 0.035 a notch
        // spans 0.785 to 0.855, which keeps it between the pale disc (0.76) and the outer edge
        // (0.88).
        const float a = float(i) * 3.14159265f / 6;
        p.Draw(Circle({0.82f * std::cos(a), 0.82f * std::sin(a)}, 0.035f), Hex("#C9F5CF"));
    }
    // Growing the star rounds its points as well as widening it: a tip ends 0.44 + 0.035 = 0.475
    // from the star's centre.
    const Shape star = Grow(Polygon(StarCorners({0, -0.02f}, 0.44f, 0.19f, 5)), 0.035f);
    p.Draw(Moved(star, {0, -0.05f}), Hex("#137030A0"), 0.04f);
    p.Draw(star, Vertical(Hex("#FFFFFF"), Hex("#DDF5DC"), -0.45f, 0.45f));
    Gloss(p, face);
    return p;
}

// Walks the outline clockwise from the top left corner: the bowed top edge, the straight right
// side, then two curves that meet in the bottom tip. The left side has no entry of its own, since
// Polygon joins the last corner to the first. Scaling is about the origin, so shields of different
// scales nest.
std::vector<glm::vec2> ShieldCorners(float scale) {
    std::vector<glm::vec2> v{{-0.74f, 0.74f}};
    // AppendCurve leaves out the curve's start, so the list must already end with that point. The
    // same holds for the two curves below.
    AppendCurve(v, {-0.74f, 0.74f}, {0, 0.9f}, {0.74f, 0.74f}, 12);
    v.push_back({0.74f, 0.08f});
    AppendCurve(v, {0.74f, 0.08f}, {0.7f, -0.55f}, {0, -0.88f}, 16);
    AppendCurve(v, {0, -0.88f}, {-0.7f, -0.55f}, {-0.74f, 0.08f}, 16);
    for (glm::vec2& c : v)
        c *= scale;
    return v;
}

// League 1, "Desert": a sand shield with the sun going down behind the dunes.
Picture Desert() {
    Picture p(256);
    // The shields of scale 0.96, 0.86 and 0.8 must be painted in that order, as each covers the
    // middle of the one before and leaves a band.
    const Shape rim = Grow(Polygon(ShieldCorners(0.96f)), 0.05f);
    const Shape face = Grow(Polygon(ShieldCorners(0.8f)), 0.03f);
    Shadow(p, rim);
    p.Draw(rim, Vertical(Hex("#D99A45"), Hex("#7E4A1C")));
    p.Draw(Grow(Polygon(ShieldCorners(0.86f)), 0.03f), Hex("#FFF1CF"));
    p.Draw(face, Vertical(Hex("#FFE9A6"), Hex("#F6B45E"), -0.5f, 0.7f));
    // The sun reaches down to y = 0.1 - 0.33 = -0.23. The back dune, painted next, hides its lower
    // part and so makes the horizon.
    p.Draw(Intersect(face, Circle({0, 0.1f}, 0.33f)),
           Radial(Hex("#FFF6BF"), Hex("#FF8A1E"), {0, 0.1f}, 0.34f));
    // The dunes: the ground below a slow wave, drawn back to front.
    auto dune = [](float height, float amplitude, float frequency, float phase) -> Shape {
        // The height above the wave is divided by the length of the slope, which turns a vertical
        // gap into roughly the distance to the curve. Without this the antialiased edge would grow
        // thinner where the dune is steep. The parameters are captured by value because the shape
        // outlives the call that makes it.
        return [=](glm::vec2 q) {
            const float slope = amplitude * frequency * std::cos(frequency * q.x + phase);
            return (q.y - (height + amplitude * std::sin(frequency * q.x + phase))) /
                   std::sqrt(1 + slope * slope);
        };
    };
    p.Draw(Intersect(face, dune(-0.02f, 0.1f, 3.0f, 0.6f)),
           Vertical(Hex("#EFAE58"), Hex("#D98D3A"), -0.4f, 0.1f));
    // A trunk, an arm that runs left and then up, and a slanted arm on the right. Shared end
    // points give round joints.
    const Shape cactus = Union(Capsule({0.36f, -0.32f}, {0.36f, 0.1f}, 0.055f),
                               Union(Capsule({0.36f, -0.12f}, {0.24f, -0.12f}, 0.04f),
                                     Union(Capsule({0.24f, -0.12f}, {0.24f, 0.0f}, 0.04f),
                                           Capsule({0.36f, -0.18f}, {0.47f, -0.05f}, 0.04f))));
    p.Draw(Intersect(face, cactus), Hex("#3C8C4E"));
    // Painted after the cactus so that it buries the foot: at x = 0.36 this dune is about -0.29
    // high, while the trunk goes down to -0.375.
    p.Draw(Intersect(face, dune(-0.3f, 0.09f, 2.4f, -0.8f)),
           Vertical(Hex("#E09A45"), Hex("#B96E2B"), -0.8f, -0.2f));
    Gloss(p, face);
    return p;
}

// League 2: a purple hexagon in gold, with a gold crown.
Picture Royal() {
    Picture p(256);
    const Shape rim = Grow(Polygon(RegularCorners({0, 0}, 0.84f, 6)), 0.06f);
    const Shape face = Grow(Polygon(RegularCorners({0, 0}, 0.66f, 6)), 0.04f);
    Shadow(p, rim);
    p.Draw(rim, Vertical(Hex("#FFE57E"), Hex("#C98512")));
    // The ring is centred on the rim's edge, so half of its 0.025 lies outside the gold. Its shape
    // must match the rim above.
    p.Draw(Ring(Grow(Polygon(RegularCorners({0, 0}, 0.84f, 6)), 0.06f), 0.025f), Hex("#9A5C06"));
    p.Draw(Grow(face, 0.03f), Hex("#8C4F05"));
    p.Draw(face, Radial(Hex("#C28BFF"), Hex("#4E1C8E"), {0, 0.3f}, 0.95f));

    // Corners in order round the outline: the base from left to right, then tips and valleys back
    // from right to left.
    std::vector<glm::vec2> crownCorners{{-0.44f, -0.3f}, {0.44f, -0.3f}, {0.5f, 0.22f},
                                        {0.24f, 0.0f},   {0, 0.34f},     {-0.24f, 0.0f},
                                        {-0.5f, 0.22f}};
    // The balls sit 0.03 above the crown's tips and belong to the same shape, so shadow, outline
    // and gradient treat them as one piece with it.
    const Shape crown =
        Union(Grow(Polygon(crownCorners), 0.02f),
              Union(Circle({0.5f, 0.25f}, 0.07f),
                    Union(Circle({0, 0.37f}, 0.075f), Circle({-0.5f, 0.25f}, 0.07f))));
    p.Draw(Moved(Grow(crown, 0.04f), {0, -0.05f}), Hex("#22084A90"), 0.04f);
    p.Draw(Grow(crown, 0.04f), Hex("#8C4F05"));
    p.Draw(crown, Vertical(Hex("#FFF3A6"), Hex("#F0A21C"), -0.3f, 0.4f));
    p.Draw(Box({0, -0.22f}, {0.44f, 0.05f}, 0.02f), Hex("#D98A12"));
    p.Draw(Circle({0, -0.22f}, 0.055f), Hex("#FF4D6D"));
    p.Draw(Circle({-0.24f, -0.22f}, 0.04f), Hex("#4DD2FF"));
    p.Draw(Circle({0.24f, -0.22f}, 0.04f), Hex("#4DD2FF"));
    // Four points with an inner radius of only a quarter of the outer one give thin, cross-like
    // sparkles.
    for (glm::vec2 at : {glm::vec2{-0.38f, 0.4f}, glm::vec2{0.36f, -0.5f}, glm::vec2{0.42f, 0.46f}})
        p.Draw(Grow(Polygon(StarCorners(at, 0.1f, 0.025f, 4)), 0.005f), Hex("#FFFFFFE0"));
    Gloss(p, face);
    return p;
}

// A finished level: a green disc with a white tick.
Picture PointComplete() {
    Picture p(96);
    p.Draw(Circle({0, 0}, 0.96f), Hex("#0F6A2C"));
    p.Draw(Circle({0, 0}, 0.8f), Vertical(Hex("#67E68A"), Hex("#1FA044"), -0.8f, 0.8f));
    // Both strokes end in (-0.1, -0.3) with the same radius, which makes the elbow round and
    // without a gap.
    const Shape tick = Union(Capsule({-0.4f, 0.02f}, {-0.1f, -0.3f}, 0.13f),
                             Capsule({-0.1f, -0.3f}, {0.42f, 0.32f}, 0.13f));
    p.Draw(Moved(tick, {0, -0.07f}), Hex("#0B5A2380"), 0.05f);
    p.Draw(tick, Hex("#FFFFFF"));
    // Cut to the inner disc, so the dark border of 0.16 units stays unlit.
    p.Draw(Intersect(Circle({0, 0}, 0.8f), Circle({0, 1.1f}, 0.85f)), Rgba{1, 1, 1, 0.18f});
    return p;
}

// The level to play: an orange disc with a white target.
Picture PointCurrent() {
    Picture p(96);
    p.Draw(Circle({0, 0}, 0.96f), Hex("#B04F00"));
    p.Draw(Circle({0, 0}, 0.8f), Vertical(Hex("#FFD84A"), Hex("#FF8414"), -0.8f, 0.8f));
    // The band runs from 0.435 to 0.565, leaving a gap of 0.235 round the dot of radius 0.2.
    p.Draw(Ring(Circle({0, 0}, 0.5f), 0.13f), Hex("#FFFFFF"));
    p.Draw(Circle({0, 0}, 0.2f), Hex("#FFFFFF"));
    p.Draw(Intersect(Circle({0, 0}, 0.8f), Circle({0, 1.1f}, 0.85f)), Rgba{1, 1, 1, 0.18f});
    return p;
}

// The bonus level's place before it is reached: a gold disc with a white star.
Picture PointBonus() {
    Picture p(96);
    p.Draw(Circle({0, 0}, 0.96f), Hex("#A86400"));
    p.Draw(Circle({0, 0}, 0.8f), Vertical(Hex("#FFE680"), Hex("#F5A623"), -0.8f, 0.8f));
    const Shape star = Grow(Polygon(StarCorners({0, -0.03f}, 0.5f, 0.22f, 5)), 0.04f);
    p.Draw(Moved(star, {0, -0.06f}), Hex("#8A4F0080"), 0.05f);
    p.Draw(star, Hex("#FFFFFF"));
    p.Draw(Intersect(Circle({0, 0}, 0.8f), Circle({0, 1.1f}, 0.85f)), Rgba{1, 1, 1, 0.2f});
    return p;
}

// A chest key, gold, lying at a slant.
Picture Key() {
    Picture p(96);
    // The key is laid out flat, with its ring on the left and its teeth below the shaft, and only
    // then turned 35 degrees counter-clockwise. Edit the parts in the flat layout.
    const Shape key = Turned(Union(Ring(Circle({-0.42f, 0}, 0.26f), 0.17f),
                                   Union(Box({0.2f, 0}, {0.5f, 0.085f}, 0.04f),
                                         Union(Box({0.52f, -0.15f}, {0.07f, 0.12f}, 0.03f),
                                               Box({0.32f, -0.12f}, {0.055f, 0.09f}, 0.03f)))),
                             35);
    Shadow(p, Grow(key, 0.07f), 0.3f);
    p.Draw(Grow(key, 0.07f), Hex("#7A4100"));
    // The gradient works in picture coordinates and not in the key's, so the light still comes
    // from straight above on the turned key.
    p.Draw(key, Vertical(Hex("#FFEE8F"), Hex("#EE9C12"), -0.6f, 0.6f));
    return p;
}

// The padlock over the next league's picture.
Picture Lock() {
    Picture p(96);
    // The function -q.y is negative above y = 0, so it keeps the part of the ring there. The cut
    // and the ends of the legs lie behind the body, whose top is at y = 0.08. The legs' radius of
    // 0.07 is half the ring's thickness, so the bar keeps its width.
    const Shape shackle =
        Union(Intersect(Ring(Circle({0, 0.22f}, 0.34f), 0.14f), [](glm::vec2 q) { return -q.y; }),
              Union(Capsule({-0.34f, 0.22f}, {-0.34f, -0.1f}, 0.07f),
                    Capsule({0.34f, 0.22f}, {0.34f, -0.1f}, 0.07f)));
    const Shape body = Box({0, -0.34f}, {0.56f, 0.42f}, 0.14f);
    Shadow(p, Grow(body, 0.06f), 0.3f);
    p.Draw(Grow(shackle, 0.06f), Hex("#3A4156"));
    p.Draw(shackle, Vertical(Hex("#E6EBF5"), Hex("#9AA5BD"), -0.1f, 0.6f));
    // The body has to follow the shackle to cover its lower ends.
    p.Draw(Grow(body, 0.06f), Hex("#3A4156"));
    p.Draw(body, Vertical(Hex("#FFD24D"), Hex("#E08E0E"), -0.76f, 0.08f));
    // The slot starts inside the round hole and widens downwards from 0.12 to 0.18.
    const Shape keyhole =
        Union(Circle({0, -0.26f}, 0.11f),
              Polygon({{-0.06f, -0.3f}, {0.06f, -0.3f}, {0.09f, -0.55f}, {-0.09f, -0.55f}}));
    p.Draw(keyhole, Hex("#6B3C00"));
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    // The pictures are painted while this list is built, before WritePictures looks at the command
    // line.
    return WritePictures(argc, argv, "br_league_icons",
                         {
                             {"league0.png", Classic()},
                             {"league1.png", Desert()},
                             {"league2.png", Royal()},
                             {"point-complete.png", PointComplete()},
                             {"point-current.png", PointCurrent()},
                             {"point-bonus.png", PointBonus()},
                             {"key.png", Key()},
                             {"lock.png", Lock()},
                         });
}
