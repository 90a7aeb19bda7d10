/*
 * Builds a panel once and afterwards only shows it, hides it or replaces its text. The caller
 * supplies the rows and the close action; the panel keeps no ad state of its own. Its references
 * can go null if the canvas is destroyed elsewhere, and the methods then do nothing or return
 * empty results.
 */
#include "platform/services/MediationDebugger.h"

#include "platform/object/GameObject.h"
#include "platform/scene/Instantiate.h"
#include "platform/services/AdCanvas.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace br {
namespace {
constexpr Color kCover{0, 0, 0, 0.6f};
constexpr Color kSheet{0.97f, 0.98f, 1, 1};
constexpr Color kInk{0.1f, 0.13f, 0.25f, 1};
constexpr Color kAccent{0.22f, 0.48f, 0.95f, 1};
}  // namespace

MediationDebugger::MediationDebugger(std::function<void()> onClose) {
    GameObject& root = AdCanvas::Create("Mediation Debugger", AdCanvas::kDebuggerOrder);
    root_ = &root;
    GameObject& cover =
        AdCanvas::Element(*root.transform(), "Cover", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    AdCanvas::Box(cover, kCover, 0, true);
    GameObject& sheet = AdCanvas::Element(*cover.transform(), "Sheet", {0.5f, 0.5f}, {0.5f, 0.5f},
                                          {0, 0}, {460, 560});
    AdCanvas::Box(sheet, kSheet, 28, true).shadowColor = Color(0, 0, 0, 0.4f);
    GameObject& title =
        AdCanvas::Element(*sheet.transform(), "Title", {0.5f, 1}, {0.5f, 1}, {0, -50}, {420, 50});
    AdCanvas::Label(title, "Mediation Debugger", 30, kInk, false).bold = true;
    // Stretched over the 460 by 560 sheet less 60 and 220, the rows get 400 by 340 units, which
    // leaves room for the title above and the button below.
    GameObject& rows =
        AdCanvas::Element(*sheet.transform(), "Rows", {0, 0}, {1, 1}, {0, -10}, {-60, -220});
    Text& text = AdCanvas::Label(rows, "", 24, kInk, false, TextAnchor::UpperLeft);
    text.lineSpacing = 1.35f;
    rows_ = &text;
    // A press only calls onClose; hiding the panel is left to the callback, which may call Hide().
    AdCanvas::MakeButton(*sheet.transform(), "Close Debugger", {0.5f, 0}, {0, 60}, {280, 68},
                         kAccent, "Close Debugger", Color::white())
        .onClick.Subscribe(std::move(onClose));
}

MediationDebugger::~MediationDebugger() {
    if (GameObject* root = root_.get()) {
        // Takes the panel off the screen at once, as destruction waits for the frame's end.
        root->SetActive(false);
        Destroy(root);
    }
}

bool MediationDebugger::alive() const {
    return root_.get() != nullptr;
}

bool MediationDebugger::shown() const {
    return alive() && root_->activeSelf();
}

void MediationDebugger::Show() {
    if (alive()) root_->SetActive(true);
}

void MediationDebugger::Hide() {
    if (alive()) root_->SetActive(false);
}

void MediationDebugger::SetRows(const std::vector<std::string>& rows) {
    // The text is part of the root's tree, so the root's life is tested before rows_ is used.
    if (!alive()) return;
    std::string joined;
    // The break goes before each row but the first, so "A" and "B" give "A\nB" with no empty line
    // at the end.
    for (const auto& row : rows)
        joined += (joined.empty() ? "" : "\n") + row;
    // Leaves the text untouched when nothing has changed, so callers can pass the same rows
    // repeatedly.
    if (rows_->text != joined) rows_->text = joined;
}

std::string MediationDebugger::text() const {
    return alive() ? rows_->text : std::string();
}

}  // namespace br
