/*
 * Builds small canvases, steps the engine once and reads back the 2D draw list, checking batches,
 * geometry, colours and clipping without looking at pixels. Commands stand in drawing order, and
 * QuadsOf turns the index range of one command back into quads that can be measured. Element
 * positions count upwards from the parent's centre while draw list pixels count downwards from the
 * top left, so the expected y values are flipped.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UIFixture.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Font.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ShapeSprites.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIAtlas.h"

namespace br {
namespace {

class UIDrawListTest : public UIFixture {
protected:
    // The quads of one command: their four corners each, in pixels from the top left.
    struct Quad {
        glm::vec2 p[4];
        glm::vec2 uv[4];
        Color color;
        // Takes the extremes of all four corners, so the result does not depend on their order or
        // on rotation.
        UIRect bounds() const {
            glm::vec2 lo = glm::min(glm::min(p[0], p[1]), glm::min(p[2], p[3]));
            glm::vec2 hi = glm::max(glm::max(p[0], p[1]), glm::max(p[2], p[3]));
            return UIRect::MinMax(lo, hi);
        }
    };
    // Six indices make one quad. The first of the six must name the quad's first vertex, with the
    // other three corners right behind it in the vertex array. The colour is taken from that first
    // corner alone. The quads are copies, so they stay as they are when a later step changes the
    // list.
    std::vector<Quad> QuadsOf(const DrawCommand2D& cmd) const {
        const DrawList2D& list = ui.drawList();
        std::vector<Quad> out;
        for (uint32_t i = cmd.firstIndex; i < cmd.firstIndex + cmd.indexCount; i += 6) {
            const uint32_t base = list.indices[i];
            Quad q;
            for (uint32_t k = 0; k < 4; ++k) {
                q.p[k] = list.vertices[base + k].position;
                q.uv[k] = list.vertices[base + k].uv;
            }
            q.color = list.vertices[base].color;
            out.push_back(q);
        }
        return out;
    }
    // The slack of a thousandth of a pixel on each side absorbs float rounding.
    static bool Inside(const UIRect& r, const UIRect& in) {
        return r.x >= in.x - 1e-3f && r.y >= in.y - 1e-3f && r.xMax() <= in.xMax() + 1e-3f &&
               r.yMax() <= in.yMax() + 1e-3f;
    }
};

TEST_F(UIDrawListTest, APanelAndItsLabelMakeTwoBatchesOfQuadsInsideThePanel) {
    Canvas& canvas = MakeCanvas();
    Image& panel = MakeImage(canvas, "panel", {0, 0}, {300, 100});
    panel.shape = Image::Shape::RoundedRect;
    panel.cornerRadius = 20;
    panel.SetColor(Color(0.2f, 0.6f, 1));
    RectTransform& labelRect = MakeRect(panel, "label", {0, 0}, {0, 0});
    labelRect.Stretch();
    auto* label = labelRect.gameObject()->AddComponent<Text>();
    label->text = "Hi";
    label->bold = true;
    label->fontSize = 40;
    label->alignment = TextAnchor::MiddleCenter;
    Step();

    // A reference, not a copy: the checks after each later Step read the refreshed list through
    // it.
    const DrawList2D& list = ui.drawList();
    ASSERT_EQ(list.commands.size(), 2u);
    const UIRect panelPixels{120, 430, 300, 100};  // top-left origin: y = 960 - 530

    const DrawCommand2D& shape = list.commands[0];
    // The panel and the glyphs use different atlases, which is why they cannot share a command.
    EXPECT_EQ(shape.texture, ShapeSprites::atlas().texture());
    EXPECT_FALSE(shape.worldSpace);
    EXPECT_EQ(shape.clip.z, 0) << "no clipping";
    auto slices = QuadsOf(shape);
    ASSERT_EQ(slices.size(), 9u) << "a 9-sliced rounded rectangle";
    UIRect covered = slices[0].bounds();
    for (const Quad& q : slices) {
        EXPECT_TRUE(Inside(q.bounds(), panelPixels));
        EXPECT_EQ(q.color, Color(0.2f, 0.6f, 1));
        // Grows the union slice by slice; together with the containment check above, equality with
        // the panel shows that the slices reach its outer edges and go no further.
        covered = UIRect::MinMax(glm::min(covered.min(), q.bounds().min()),
                                 glm::max(covered.max(), q.bounds().max()));
    }
    EXPECT_EQ(covered, panelPixels) << "the slices cover the panel exactly";
    EXPECT_NEAR(slices[0].bounds().width, 20, 1e-3f) << "the corner keeps its radius";

    const DrawCommand2D& glyphs = list.commands[1];
    EXPECT_EQ(glyphs.texture, Font::atlas().texture());
    EXPECT_TRUE(glyphs.alphaOnlyTexture);
    auto letters = QuadsOf(glyphs);
    ASSERT_EQ(letters.size(), 2u);
    EXPECT_LT(letters[0].bounds().x, letters[1].bounds().x) << "H before i";
    for (const Quad& q : letters) {
        const UIRect b = q.bounds();
        EXPECT_TRUE(Inside(b, panelPixels));
        // Crisp: every glyph edge on a whole pixel.
        for (float edge : {b.x, b.y, b.xMax(), b.yMax()})
            EXPECT_EQ(edge, std::round(edge));
    }
    // Centred: the ink sits around the panel's middle.
    const float middle = (letters[0].bounds().x + letters[1].bounds().xMax()) * 0.5f;
    EXPECT_NEAR(middle, 270, 6);

    // A soft shadow goes under the panel, in the same batch, and reaches past it.
    panel.shadowColor = Color(0, 0, 0, 0.3f);
    Step();
    ASSERT_EQ(list.commands.size(), 2u);
    auto withShadow = QuadsOf(list.commands[0]);
    // Nine slices for the shadow and nine for the panel. Both come from the shape atlas, so the
    // command count stays at two.
    ASSERT_EQ(withShadow.size(), 18u);
    EXPECT_LT(withShadow[0].bounds().x, panelPixels.x) << "the shadow is drawn first, around";
    EXPECT_EQ(withShadow[0].color.a, 0.3f);

    // A group's alpha fades both; at zero nothing is drawn.
    auto* group = panel.gameObject()->AddComponent<CanvasGroup>();
    // The group sits on the panel, yet the label's glyphs are checked: the alpha has to carry down
    // to children.
    group->SetAlpha(0.5f);
    Step();
    EXPECT_FLOAT_EQ(QuadsOf(list.commands[1])[0].color.a, 0.5f);
    // At zero the elements leave the list altogether instead of being drawn transparent.
    group->SetAlpha(0);
    Step();
    EXPECT_TRUE(list.commands.empty());
}

TEST_F(UIDrawListTest, AScrollViewClipsItsContentToTheViewport) {
    Canvas& canvas = MakeCanvas();
    RectTransform& view = MakeRect(canvas, "view", {0, 0}, {200, 200});
    view.gameObject()->AddComponent<RectMask2D>();
    RectTransform& content = MakeRect(view, "content", {0, 0}, {200, 1000});
    MakeImage(content, "inside", {0, 0}, {100, 50});
    MakeImage(content, "across", {0, 100}, {100, 100});
    MakeImage(content, "outside", {0, 300}, {100, 100});
    Step();

    // In pixels from the top left, the view covers x 170 to 370 and y 380 to 580. The item at +300
    // would span y 130 to 230, wholly above it, and is dropped.
    ASSERT_EQ(ui.drawList().commands.size(), 1u);
    auto quads = QuadsOf(ui.drawList().commands[0]);
    ASSERT_EQ(quads.size(), 2u) << "the item outside the view is not drawn";
    EXPECT_EQ(quads[0].bounds(), (UIRect{220, 455, 100, 50}));
    // The item across the top edge is cut there, and its texture with it.
    EXPECT_EQ(quads[1].bounds(), (UIRect{220, 380, 100, 50}));
    // Both start at the opposite extreme, so the first corner replaces them. Uncut, the item spans
    // y 330 to 430; the cut at 380 keeps its lower half, which is v from 0 to 0.5.
    float vLow = 1, vHigh = 0;
    for (glm::vec2 uv : quads[1].uv) {
        vLow = std::min(vLow, uv.y);
        vHigh = std::max(vHigh, uv.y);
    }
    EXPECT_FLOAT_EQ(vLow, 0);
    EXPECT_FLOAT_EQ(vHigh, 0.5f);

    // Turned, it cannot be cut on the CPU: it carries the view as a scissor rectangle instead.
    content.transform()->Find("across")->SetLocalEulerAngles({0, 0, 30});
    Step();
    const auto& commands = ui.drawList().commands;
    // A different clip rectangle needs its own command, so the turned item no longer batches with
    // the first one. The clip holds x, y, width and height.
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[1].clip, glm::ivec4(170, 380, 200, 200));

    // Scrolled out of view, nothing is drawn at all.
    content.anchoredPosition.y = 2000;
    Step();
    EXPECT_TRUE(ui.drawList().commands.empty());
}

TEST_F(UIDrawListTest, ShapesAreMadeAtTheSizeTheyShowAndCanvasesDrawInSortOrder) {
    // Twice the 540×960 reference in both directions, so the canvas scale is 2. The fixture's
    // destructor puts the size back.
    Screen::width = 1080;
    Screen::height = 1920;
    // Made first but sorted last, so that drawing in creation order would fail the test.
    Canvas& front = MakeCanvas("front", 1);
    Canvas& back = MakeCanvas("back", 0);
    Image& round = MakeImage(front, "round", {0, 0}, {100, 100});
    round.shape = Image::Shape::Circle;
    Image& floor = MakeImage(back, "floor", {0, 0}, {540, 960});
    floor.SetColor(Color(0, 0, 0));
    Step();
    const auto& commands = ui.drawList().commands;
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].texture, nullptr) << "the plain back canvas first";
    auto circle = QuadsOf(commands[1]);
    // At twice the reference size the circle is 200 pixels across: four corner slices of 100,
    // and no middle left to stretch.
    ASSERT_EQ(circle.size(), 4u);
    EXPECT_NEAR(circle[0].bounds().width, 100, 1e-3f);
    const Texture& atlas = *ShapeSprites::atlas().texture();
    // Corners 0 and 1 must be horizontal neighbours for this to measure width. The difference in u
    // times the atlas width gives texels, and the absolute value allows either direction.
    const float texels = std::abs(circle[0].uv[1].x - circle[0].uv[0].x) * float(atlas.width());
    // Accepts roughly 100 to 102 texels for 100 pixels. A circle made at the reference size would
    // have only about 50 and be stretched.
    EXPECT_NEAR(texels, 101, 1.01f) << "drawn one texel per pixel";
}

}  // namespace
}  // namespace br
