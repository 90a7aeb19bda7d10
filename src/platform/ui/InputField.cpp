/*
 * Keeps an edited line in two forms: chars_, one element per code point, which the caret indexes,
 * and text_, its UTF-8 copy handed to readers and events. Typed, assigned and authored text all
 * pass through Insert, which asks Accepts about each character; edits then end in Changed, which
 * rebuilds text_, refreshes the display and raises the event. Focus begins in OnSelect and ends in
 * OnDeselect, and typing and keys are ignored outside that span. Show runs on every Update as
 * well, since the caret's blink depends on the time.
 */
#include "platform/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "platform/object/GameObject.h"
#include "platform/object/Register.h"
#include "platform/time/Time.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"

namespace br {

// "text" is bound straight to text_, so a loaded value has not been filtered and chars_ does not
// hold it until OnEnable assigns it.
BR_REGISTER_COMPONENT(InputField,
                      .fields = FieldTable::Of<InputField>()
                                    .Inherit<Selectable>()
                                    .Add("text", &InputField::text_)
                                    .Optional("textComponent", &InputField::textComponent)
                                    .Optional("placeholder", &InputField::placeholder)
                                    .Add("characterLimit", &InputField::characterLimit)
                                    .Add("contentType", &InputField::contentType)
                                    .Add("caretColor", &InputField::caretColor)
                                    .Add("caretWidth", &InputField::caretWidth)
                                    .Add("caretBlinkRate", &InputField::caretBlinkRate))

namespace {
bool IsDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}
bool IsAsciiLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}
}  // namespace

// Judges c against what is already in chars_, so the answer depends on the characters accepted
// before it. In a decimal field "-1.5.2" becomes "-1.52": the minus is taken at position 0 and the
// second point is refused.
bool InputField::Accepts(char32_t c, size_t at) const {
    if (c < 0x20 || c == 0x7F) return false;  // control characters and line breaks
    const char32_t before = at > 0 ? chars_[at - 1] : 0;
    switch (contentType) {
        case ContentType::Standard:
        case ContentType::Password:
            return true;
        case ContentType::IntegerNumber:
            return IsDigit(c) ||
                   (c == U'-' && at == 0 && chars_.find(U'-') == std::u32string::npos);
        case ContentType::DecimalNumber:
            return IsDigit(c) ||
                   (c == U'-' && at == 0 && chars_.find(U'-') == std::u32string::npos) ||
                   (c == U'.' && chars_.find(U'.') == std::u32string::npos);
        case ContentType::Alphanumeric:
            return IsDigit(c) || IsAsciiLetter(c);
        case ContentType::Name:
            // Letters of any script, single spaces between words, apostrophes and hyphens.
            if (c == U' ') return at > 0 && before != U' ';
            return IsAsciiLetter(c) || c >= 0x80 || c == U'\'' || c == U'-';
    }
    return false;
}

bool InputField::Insert(std::u32string_view typed) {
    bool any = false;
    for (char32_t c : typed) {
        // Only accepted characters count towards the limit: with a limit of 2, "a1b2" in an
        // integer field gives "12".
        if (characterLimit > 0 && chars_.size() >= size_t(characterLimit)) break;
        if (!Accepts(c, caret_)) continue;
        // Names start their words with a capital.
        if (contentType == ContentType::Name && c >= U'a' && c <= U'z' &&
            (caret_ == 0 || chars_[caret_ - 1] == U' '))
            c = c - U'a' + U'A';
        // Each character goes in before the next is judged, which is what lets a name typed as
        // "anna  lee" come out as "Anna Lee".
        chars_.insert(chars_.begin() + long(caret_), c);
        ++caret_;
        any = true;
    }
    return any;
}

void InputField::Assign(const std::string& text, bool notify) {
    chars_.clear();
    caret_ = 0;
    Insert(DecodeUtf8(text));
    if (!focused_) caret_ = chars_.size();
    Changed(notify);
}

void InputField::SetText(const std::string& text) {
    Assign(text, true);
}

void InputField::SetTextWithoutNotify(const std::string& text) {
    Assign(text, false);
}

// Call after any change to chars_. text_ and the display are brought up to date before the event,
// so a listener reading text() sees the new value; an unchanged text raises nothing.
void InputField::Changed(bool notify) {
    std::string now = EncodeUtf8(chars_);
    const bool differs = now != text_;
    text_ = std::move(now);
    blinkStart_ = Time::unscaledTime;  // the caret shows at once after an edit
    Show();
    if (differs && notify) onValueChanged.Raise(text_);
}

void InputField::SetCaretPosition(size_t position) {
    caret_ = std::min(position, chars_.size());
    blinkStart_ = Time::unscaledTime;
    Show();
}

void InputField::ActivateInputField() {
    if (EventSystem* events = EventSystem::current()) events->SetSelectedGameObject(gameObject());
}

// The direct call to OnDeselect ends the edit even when there is no event system or something else
// is selected.
void InputField::DeactivateInputField() {
    EventSystem* events = EventSystem::current();
    if (events && events->currentSelectedGameObject() == gameObject())
        events->SetSelectedGameObject(nullptr);
    OnDeselect();  // nothing more when the event system has already ended the edit
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    // Authored text goes through the same filter and limit as typed text.
    const std::string authored = text_;
    text_.clear();
    Assign(authored, false);
}

void InputField::OnDisable() {
    DeactivateInputField();
    // Needed for a field that was not focused, where OnDeselect returns before reaching Show.
    if (Text* t = textComponent.get()) t->ShowCaret(std::nullopt, caretColor, caretWidth);
    Selectable::OnDisable();
}

void InputField::OnSelect() {
    if (!IsInteractable()) return;
    focused_ = true;
    caret_ = chars_.size();
    blinkStart_ = Time::unscaledTime;
    Show();
}

void InputField::OnDeselect() {
    if (!focused_) return;
    // Cleared before onEndEdit is raised, so a listener that deactivates the field again does not
    // raise it twice.
    focused_ = false;
    Show();
    onEndEdit.Raise(text_);
}

void InputField::OnTextInput(std::string_view utf8) {
    if (!focused_ || !IsInteractable()) return;
    if (Insert(DecodeUtf8(utf8))) Changed(true);
}

void InputField::OnKey(const KeyEvent& key) {
    if (!focused_ || !key.down) return;
    const std::string& k = key.key;
    if (k == "Backspace" && caret_ > 0) {
        chars_.erase(--caret_, 1);
        Changed(true);
    } else if (k == "Delete" && caret_ < chars_.size()) {
        chars_.erase(caret_, 1);
        Changed(true);
    } else if (k == "Left") {
        SetCaretPosition(caret_ > 0 ? caret_ - 1 : 0);
    } else if (k == "Right") {
        // May ask for one past the end; SetCaretPosition clamps it.
        SetCaretPosition(caret_ + 1);
    } else if (k == "Home") {
        SetCaretPosition(0);
    } else if (k == "End") {
        SetCaretPosition(chars_.size());
    } else if (k == "Return") {
        // Listeners get onSubmit first, then onEndEdit from the deactivation.
        onSubmit.Raise(text_);
        DeactivateInputField();
    } else if (k == "Escape") {
        DeactivateInputField();
    }
}

void InputField::Update() {
    Selectable::Update();
    Show();
}

void InputField::Show() {
    Text* t = textComponent.get();
    if (t) {
        // One star per code point, not per byte, so the caret index fits the stars too.
        t->text = contentType == ContentType::Password ? std::string(chars_.size(), '*') : text_;
        // At a rate of 0.53 the cycle lasts 1.06 seconds: 0.6 seconds after an edit the caret is
        // off, at 1.2 it is on again. A rate of 0 or less keeps it lit while focused and avoids a
        // zero divisor.
        const bool lit =
            focused_ && caretBlinkRate > 0
                ? std::fmod(Time::unscaledTime - blinkStart_, 2.0 * caretBlinkRate) < caretBlinkRate
                : focused_;
        t->ShowCaret(lit ? std::optional(caret_) : std::nullopt, caretColor, caretWidth);
    }
    // Focus hides the placeholder even while the field is still empty.
    if (Graphic* p = placeholder.get()) p->SetEnabled(chars_.empty() && !focused_);
}

}  // namespace br
