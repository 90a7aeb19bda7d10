// br_chest_icons DIR: paints the chest room's art into DIR (assets/ui/chests) as PNG files: the
// wooden chest with its gold bands seen from the front, the padlock that swings open on it, and
// the empty slot a spent key leaves. The output is the same on every run.

#include "Paint.h"

using namespace paint;

namespace {

// A treasure chest: a rounded lid over a box, planks of warm wood, gold corner bands and rim.
Picture Chest() {
    Picture p(256);
    const Shape box = Box({0, -0.3f}, {0.82f, 0.46f}, 0.06f);
    const Shape lid = Union(Box({0, 0.28f}, {0.82f, 0.16f}, 0.04f),
                            Intersect(Circle({0, 0.1f}, 0.9f), Box({0, 0.6f}, {0.82f, 0.32f})));
    const Shape body = Union(box, lid);
    p.Draw(Moved(body, {0, -0.07f}), Rgba{0, 0, 0, 0.35f}, 0.08f);
    p.Draw(Grow(body, 0.04f), Hex("#4A2410"));
    p.Draw(box, Vertical(Hex("#B8692E"), Hex("#7A3E17"), -0.76f, 0.16f));
    p.Draw(lid, Vertical(Hex("#D9843F"), Hex("#9C5322"), 0.12f, 1.0f));
    for (float y : {-0.55f, -0.3f, -0.05f})
        p.Draw(Box({0, y}, {0.78f, 0.012f}), Rgba{0.3f, 0.13f, 0.05f, 0.45f});
    for (float x : {-0.66f, 0.66f}) {
        p.Draw(Box({x, -0.02f}, {0.09f, 0.74f}, 0.02f), Vertical(Hex("#FFE27A"), Hex("#C98A12")));
        for (float y : {-0.6f, 0.0f, 0.55f})
            p.Draw(Circle({x, y}, 0.03f), Hex("#8A5A06"));
    }
    p.Draw(Box({0, 0.14f}, {0.84f, 0.045f}, 0.02f), Vertical(Hex("#FFE27A"), Hex("#B87A0C")));
    p.Draw(Intersect(lid, Box({0, 0.72f}, {0.8f, 0.06f})), Rgba{1, 1, 1, 0.2f});
    return p;
}

// A gold padlock: its shackle above a rounded body with a keyhole.
Picture Lock() {
    Picture p(128);
    const Shape shackle =
        Subtract(Ring(Circle({0, 0.2f}, 0.38f), 0.14f), Box({0, -0.2f}, {1, 0.4f}));
    const Shape body = Box({0, -0.3f}, {0.56f, 0.46f}, 0.14f);
    p.Draw(Moved(Union(shackle, body), {0, -0.06f}), Rgba{0, 0, 0, 0.35f}, 0.08f);
    p.Draw(Grow(shackle, 0.04f), Hex("#6B4A08"));
    p.Draw(shackle, Vertical(Hex("#E8ECF2"), Hex("#8A93A3")));
    p.Draw(Grow(body, 0.05f), Hex("#6B4A08"));
    p.Draw(body, Vertical(Hex("#FFE680"), Hex("#D08E10"), -0.76f, 0.16f));
    p.Draw(Union(Circle({0, -0.2f}, 0.11f), Box({0, -0.38f}, {0.05f, 0.16f})), Hex("#4A3206"));
    p.Draw(Intersect(body, Box({0, 0.06f}, {0.5f, 0.08f})), Rgba{1, 1, 1, 0.3f});
    return p;
}

// Where a key was: a dark, soft key shape.
Picture KeySlot() {
    Picture p(128);
    const Shape key = Union(
        Ring(Circle({0, 0.42f}, 0.26f), 0.14f),
        Union(Box({0, -0.28f}, {0.07f, 0.5f}),
              Union(Box({0.14f, -0.62f}, {0.1f, 0.05f}), Box({0.12f, -0.44f}, {0.08f, 0.05f}))));
    p.Draw(Grow(key, 0.06f), Rgba{0.05f, 0.08f, 0.2f, 0.55f}, 0.02f);
    return p;
}

}  // namespace

int main(int argc, char** argv) {
    return WritePictures(
        argc, argv, "br_chest_icons",
        {{"chest.png", Chest()}, {"lock.png", Lock()}, {"key-slot.png", KeySlot()}});
}
