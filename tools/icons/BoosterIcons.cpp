// br_booster_icons DIR: paints the boosters' art into DIR (assets/ui/boosters) as PNG files: for
// every booster an icon (what the gun does, as a badge) and a card background (its colour with
// rays of light), as the offer window and the counters show them. The output is the same on
// every run.

#include <cmath>
#include <string>
#include <vector>

#include "Paint.h"

using namespace paint;

namespace {

// Paints square pictures from simple shapes and hands them, with their file names, to the writer.
// Shapes are laid out around a centre of (0, 0) with y pointing up and the card reaching 0.96 to
// each side. Later draws cover earlier ones, so an icon goes from back to front: shadow, a grown
// dark copy as outline, the fill, then details. The painters share no state and use fixed numbers,
// so their order among themselves does not matter.
constexpr float kPi = 3.14159265f;

// Call this before drawing the shape itself, since the dark copy sits only 0.05 lower and would
// otherwise cover it.
void Shadow(Picture& p, const Shape& s, float alpha = 0.35f) {
    p.Draw(Moved(s, {0, -0.05f}), Rgba{0, 0, 0, alpha}, 0.1f);
}

// A card: a rounded square in the booster's colours with soft rays from the middle.
Picture Background(const char* light, const char* dark) {
    Picture p(256);
    const Shape card = Box({0, 0}, {0.96f, 0.96f}, 0.22f);
    p.Draw(card, Radial(Hex(light), Hex(dark), {0, 0.15f}, 1.35f));
    // Twelve rays, 30 degrees apart, start at (0, 0.15), the centre of the gradient too. Each is a
    // triangle whose far edge lies 1.6 away and spans 0.22 to either side: i = 3 points straight
    // up, with far corners at (±0.22, 1.75). That is a wedge of nearly 16 degrees, which leaves
    // gaps between rays. The card's farthest corner is under 1.5 away, so the rays run past the
    // edge and the intersection trims them.
    for (int i = 0; i < 12; ++i) {
        const float a = float(i) * kPi / 6;
        const glm::vec2 tip{1.6f * std::cos(a), 1.6f * std::sin(a) + 0.15f};
        const glm::vec2 side{0.22f * -std::sin(a), 0.22f * std::cos(a)};
        p.Draw(Intersect(card, Polygon({{0, 0.15f}, tip + side, tip - side})),
               Rgba{1, 1, 1, 0.09f});
    }
    // A gloss along the top: the circle's lowest point is 1.7 - 1.05 = 0.65, so it dips 0.31 into
    // the card, and the clip removes the rest.
    p.Draw(Intersect(card, Circle({0, 1.7f}, 1.05f)), Rgba{1, 1, 1, 0.12f});
    p.Draw(Ring(card, 0.05f), Rgba{1, 1, 1, 0.35f});
    return p;
}

// A skull with a green soul rising from it.
Picture SoulTaker() {
    Picture p(256);
    // Cranium and jaw are joined into one shape first, so the outline runs round both and no line
    // crosses where they overlap.
    const Shape skull = Union(Circle({0, 0.05f}, 0.52f), Box({0, -0.42f}, {0.3f, 0.2f}, 0.08f));
    Shadow(p, skull);
    p.Draw(Grow(skull, 0.05f), Hex("#2B1747"));
    p.Draw(skull, Vertical(Hex("#FFFFFF"), Hex("#D8CFE8"), -0.6f, 0.6f));
    for (float side : {-1.0f, 1.0f})
        p.Draw(Circle({side * 0.2f, -0.02f}, 0.14f), Hex("#2B1747"));
    p.Draw(Polygon({{0, -0.14f}, {0.07f, -0.26f}, {-0.07f, -0.26f}}), Hex("#2B1747"));
    for (int i = -1; i <= 1; ++i)
        p.Draw(Box({float(i) * 0.13f, -0.5f}, {0.035f, 0.07f}), Hex("#2B1747"));
    // The outline is seeded with the top point, and each curve starts where the one before ended:
    // down the right side, across the bottom, up the left side and back to the top. Moving one
    // joint means changing it in both curves that meet there.
    std::vector<glm::vec2> flame{{0, 0.95f}};
    AppendCurve(flame, {0, 0.95f}, {0.32f, 0.6f}, {0.14f, 0.38f}, 10);
    AppendCurve(flame, {0.14f, 0.38f}, {0, 0.3f}, {-0.14f, 0.38f}, 6);
    AppendCurve(flame, {-0.14f, 0.38f}, {-0.3f, 0.62f}, {0, 0.95f}, 10);
    // The same flame is painted twice, first half transparent as a halo, then with the solid
    // gradient over it.
    p.Draw(Polygon(flame), Hex("#7CFFB2A0"), 0.06f);
    p.Draw(Polygon(flame), Vertical(Hex("#D9FFE9"), Hex("#3DDC84"), 0.3f, 0.95f));
    return p;
}

// A snowflake of six crystal arms.
Picture FrostEmAll() {
    Picture p(256);
    Shape flake = Circle({0, 0}, 0.16f);
    for (int i = 0; i < 6; ++i) {
        // Arms are 60 degrees apart, and the added quarter turn makes the first one point straight
        // up. For that arm dir is (0, 1) and across is (-1, 0), so its twigs run from (0, 0.45) to
        // (±0.2, 0.62).
        const float a = float(i) * kPi / 3 + kPi / 2;
        const glm::vec2 dir{std::cos(a), std::sin(a)};
        const glm::vec2 across{-dir.y, dir.x};
        flake = Union(flake, Capsule({0, 0}, dir * 0.78f, 0.07f));
        for (float side : {-1.0f, 1.0f})
            flake = Union(flake, Capsule(dir * 0.45f, dir * 0.62f + across * side * 0.2f, 0.05f));
    }
    // The whole flake is one shape by now. Drawing arm by arm would lay the outline of one arm
    // over the fill of its neighbour near the centre.
    Shadow(p, flake);
    p.Draw(Grow(flake, 0.05f), Hex("#1D4F8C"));
    p.Draw(flake, Radial(Hex("#FFFFFF"), Hex("#8FE3FF"), {0, 0}, 0.85f));
    p.Draw(Circle({0, 0}, 0.09f), Hex("#3FA9F5"));
    return p;
}

// A lightning bolt.
Picture Thunderbolt() {
    Picture p(256);
    // The corners go round the bolt in order, because the polygon joins neighbours in the list;
    // swapping two would make the edges cross.
    const Shape bolt = Polygon({{0.2f, 0.88f},
                                {-0.42f, 0.02f},
                                {-0.02f, 0.02f},
                                {-0.22f, -0.88f},
                                {0.44f, 0.12f},
                                {0.04f, 0.12f},
                                {0.32f, 0.88f}});
    Shadow(p, bolt);
    p.Draw(Grow(bolt, 0.06f), Hex("#5A3A00"));
    p.Draw(bolt, Vertical(Hex("#FFF7A8"), Hex("#FFB000"), -0.9f, 0.9f));
    // The box spans x from -0.8 to 0.2 and y from 0 to 1, so the sheen lightens the upper left of
    // the bolt and leaves its right edge in full colour.
    p.Draw(Intersect(bolt, Box({-0.3f, 0.5f}, {0.5f, 0.5f})), Rgba{1, 1, 1, 0.25f});
    return p;
}

// A volcano pouring lava.
Picture MagmaMaw() {
    Picture p(256);
    const Shape mountain = Polygon({{-0.8f, -0.7f}, {-0.2f, 0.35f}, {0.2f, 0.35f}, {0.8f, -0.7f}});
    Shadow(p, mountain);
    p.Draw(Grow(mountain, 0.05f), Hex("#2A1410"));
    p.Draw(mountain, Vertical(Hex("#7A4A3A"), Hex("#3B2A2A"), -0.7f, 0.35f));
    // The lava's top edge repeats the mountain's summit corners, so the two must change together.
    // The capsule starts at the polygon's lowest corner and ends at -0.62 - 0.06 = -0.68, just
    // above the mountain's foot at -0.7.
    const Shape lava =
        Union(Polygon({{-0.2f, 0.35f}, {0.2f, 0.35f}, {0.06f, -0.1f}, {-0.1f, -0.3f}}),
              Capsule({-0.1f, -0.3f}, {-0.22f, -0.62f}, 0.06f));
    p.Draw(lava, Vertical(Hex("#FFE14D"), Hex("#FF5A1F"), -0.6f, 0.35f));
    // Blobs thrown from the crater, shrinking to the right: (-0.25, 0.55) with radius 0.1, (0,
    // 0.67) with 0.08 and (0.25, 0.55) with 0.06.
    for (int i = 0; i < 3; ++i) {
        const glm::vec2 at{-0.25f + 0.25f * float(i), 0.55f + 0.12f * float(i % 2)};
        p.Draw(Circle(at, 0.1f - 0.02f * float(i)), Hex("#FF9F1C"));
    }
    return p;
}

// Three bubbles, the big one shining.
Picture BubbleBuster() {
    Picture p(256);
    const struct {
        glm::vec2 at;
        float r;
    } bubbles[] = {{{-0.12f, -0.1f}, 0.55f}, {{0.5f, 0.5f}, 0.26f}, {{0.55f, -0.55f}, 0.18f}};
    // The fill is partly transparent, so the shadow is fainter than the default to keep it from
    // muddying the colour. The highlight scales with the bubble, for the big one radius 0.121 at
    // about (-0.31, 0.09), while the white rim keeps the same width of 0.05 at any size.
    for (const auto& b : bubbles) {
        const Shape s = Circle(b.at, b.r);
        Shadow(p, s, 0.2f);
        p.Draw(s, Radial(Hex("#FFFFFF40"), Hex("#FF6FB5C0"), b.at, b.r));
        p.Draw(Ring(s, 0.05f), Hex("#FFFFFF"));
        p.Draw(Circle(b.at + glm::vec2(-0.35f, 0.35f) * b.r, 0.22f * b.r), Hex("#FFFFFFE0"));
    }
    return p;
}

// The lent weapons of the other hand modes, which only the debug panel lends: one simple
// badge each.
Picture ModeBadge(const char* color, int sides) {
    // The number of sides sets the badge's outline and must be at least 3 to enclose an area.
    Picture p(256);
    const Shape badge = Polygon(RegularCorners({0, 0}, 0.8f, sides));
    Shadow(p, badge);
    p.Draw(Grow(badge, 0.05f), Hex("#24324F"));
    p.Draw(badge, Vertical(Hex("#FFFFFF"), Hex(color), -0.8f, 0.8f));
    p.Draw(Circle({0, 0}, 0.25f), Hex("#24324F"));
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    // The list is built before the call, so all pictures are painted before the arguments are
    // looked at. Each icon is paired with a background of the same name plus "-background", so a
    // new booster needs two entries.
    return WritePictures(argc, argv, "br_booster_icons",
                         {
                             {"soul_taker.png", SoulTaker()},
                             {"soul_taker-background.png", Background("#B07CFF", "#3A1D66")},
                             {"frost_em_all.png", FrostEmAll()},
                             {"frost_em_all-background.png", Background("#9FF0FF", "#1F6FB8")},
                             {"thunderbolt.png", Thunderbolt()},
                             {"thunderbolt-background.png", Background("#FFE680", "#C97A00")},
                             {"magma_maw.png", MagmaMaw()},
                             {"magma_maw-background.png", Background("#FF9466", "#8C1622")},
                             {"bubble_buster.png", BubbleBuster()},
                             {"bubble_buster-background.png", Background("#FFB3DA", "#C2307A")},
                             {"mode.png", ModeBadge("#9AA5B8", 6)},
                             {"mode-background.png", Background("#C9D3E6", "#4A5878")},
                         });
}
