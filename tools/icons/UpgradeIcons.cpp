// br_upgrade_icons DIR: paints the upgrades screen's art into DIR (assets/ui/upgrades) as PNG
// files: one badge per upgrade (attack speed, damage, shots), the coin and video marks of the
// price, and the buy button in its usable and its greyed look (9-sliced). The output is the
// same on every run.

#include <cmath>
#include <vector>

#include "Paint.h"

using namespace paint;

namespace {

constexpr float kPi = 3.14159265f;

void Shadow(Picture& p, const Shape& s, float alpha = 0.35f) {
    p.Draw(Moved(s, {0, -0.05f}), Rgba{0, 0, 0, alpha}, 0.12f);
}

void Gloss(Picture& p, const Shape& face) {
    p.Draw(Intersect(face, Circle({0, 1.05f}, 0.95f)), Rgba{1, 1, 1, 0.18f});
}

// A round badge with a rim, in the colours given, ready for its mark.
Picture Badge(const char* rimTop, const char* rimBottom, const char* faceInner,
              const char* faceOuter) {
    Picture p(256);
    const Shape rim = Circle({0, 0}, 0.9f);
    Shadow(p, rim);
    p.Draw(rim, Vertical(Hex(rimTop), Hex(rimBottom)));
    p.Draw(Circle({0, 0}, 0.74f), Radial(Hex(faceInner), Hex(faceOuter), {0, 0.35f}, 1.0f));
    return p;
}

// Attack speed: a white lightning bolt on orange.
Picture AttackSpeed() {
    Picture p = Badge("#FFB648", "#C25A00", "#FFD36B", "#F07C12");
    const Shape bolt = Polygon({{0.12f, 0.62f},
                                {-0.34f, -0.04f},
                                {-0.04f, -0.04f},
                                {-0.16f, -0.62f},
                                {0.34f, 0.08f},
                                {0.04f, 0.08f}});
    p.Draw(Moved(Grow(bolt, 0.04f), {0, -0.05f}), Hex("#8A3A00A0"), 0.04f);
    p.Draw(Grow(bolt, 0.02f), Vertical(Hex("#FFFFFF"), Hex("#FFF1C4"), -0.6f, 0.6f));
    Gloss(p, Circle({0, 0}, 0.74f));
    return p;
}

// Damage: a red burst with a white core.
Picture Damage() {
    Picture p = Badge("#FF6B6B", "#A01424", "#FF8F7A", "#D62839");
    const Shape burst = Grow(Polygon(StarCorners({0, 0}, 0.56f, 0.3f, 8)), 0.03f);
    p.Draw(Moved(burst, {0, -0.05f}), Hex("#6E0010A0"), 0.04f);
    p.Draw(burst, Vertical(Hex("#FFE3A3"), Hex("#FFB23F"), -0.56f, 0.56f));
    p.Draw(Circle({0, 0}, 0.2f), Hex("#FFFFFF"));
    Gloss(p, Circle({0, 0}, 0.74f));
    return p;
}

// Shots: three beams fanning out on blue.
Picture Shots() {
    Picture p = Badge("#6FB6FF", "#1C4FB8", "#8FD0FF", "#2E6FE0");
    for (int i = -1; i <= 1; ++i) {
        const float a = float(i) * 0.42f;
        const glm::vec2 from{0, -0.5f};
        const glm::vec2 to{from.x + 0.95f * std::sin(a), from.y + 0.95f * std::cos(a)};
        const Shape beam = Capsule(from, to, 0.09f);
        p.Draw(Moved(beam, {0, -0.04f}), Hex("#0B2A6EA0"), 0.04f);
        p.Draw(beam, Vertical(Hex("#FFFFFF"), Hex("#BFE6FF"), -0.5f, 0.5f));
        p.Draw(Circle(to, 0.13f), Hex("#FFFFFF"));
    }
    Gloss(p, Circle({0, 0}, 0.74f));
    return p;
}

Picture Coin() {
    Picture p(128);
    const Shape rim = Circle({0, 0}, 0.9f);
    Shadow(p, rim, 0.3f);
    p.Draw(rim, Vertical(Hex("#FFE066"), Hex("#D99A00")));
    p.Draw(Circle({0, 0}, 0.68f), Radial(Hex("#FFF2A8"), Hex("#F5B800"), {0, 0.3f}, 1.0f));
    p.Draw(Box({0, 0}, {0.12f, 0.42f}, 0.1f), Hex("#C98A00"));
    return p;
}

// The video mark: a play triangle in a rounded screen.
Picture Video() {
    Picture p(128);
    const Shape screen = Box({0, 0}, {0.86f, 0.66f}, 0.22f);
    Shadow(p, screen, 0.3f);
    p.Draw(screen, Vertical(Hex("#B86BFF"), Hex("#6A1FC9")));
    const Shape play = Polygon({{-0.24f, 0.36f}, {-0.24f, -0.36f}, {0.4f, 0}});
    p.Draw(Grow(play, 0.05f), Hex("#FFFFFF"));
    return p;
}

// A rounded button face, sliced 40 px from each edge of its 128 px.
Picture Button(const char* top, const char* bottom, const char* lip) {
    Picture p(128);
    const Shape body = Box({0, 0.04f}, {0.92f, 0.86f}, 0.5f);
    p.Draw(Moved(body, {0, -0.08f}), Hex(lip));
    p.Draw(body, Vertical(Hex(top), Hex(bottom), -0.8f, 0.9f));
    p.Draw(Intersect(body, Box({0, 0.62f}, {0.8f, 0.26f}, 0.26f)), Rgba{1, 1, 1, 0.2f});
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    return WritePictures(argc, argv, "br_upgrade_icons",
                         {
                             {"attack_speed.png", AttackSpeed()},
                             {"damage.png", Damage()},
                             {"shots.png", Shots()},
                             {"coin.png", Coin()},
                             {"video.png", Video()},
                             {"button-normal.png", Button("#6BE35A", "#2FA83A", "#1D7A2A")},
                             {"button-disabled.png", Button("#C3C9D6", "#8F98AD", "#6B7389")},
                         });
}
