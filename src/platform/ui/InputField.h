#pragma once
// A line of text the player types: a press focuses it (the caret shows and blinks), typed text
// goes in at the caret up to characterLimit code points (0: no limit), filtered by contentType;
// Backspace, Delete, Left, Right, Home and End edit, Return submits, Escape or a press elsewhere
// ends the edit. The text shows in textComponent (as stars for a password) and the placeholder
// shows while it is empty.

#include <array>
#include <string>

#include "platform/event/Event.h"
#include "platform/ui/Selectable.h"

namespace br {

class Text;

class InputField final : public Selectable,
                         public ISelectHandler,
                         public IDeselectHandler,
                         public ITextInputHandler {
    BR_TYPE(InputField)

public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Name, Password };

    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    int characterLimit = 0;
    ContentType contentType = ContentType::Standard;
    Color caretColor{0.15f, 0.15f, 0.2f, 1};
    float caretWidth = 3;
    float caretBlinkRate = 0.53f;  // seconds on, then as long off
    Event<std::string> onValueChanged;
    Event<std::string> onEndEdit;
    Event<std::string> onSubmit;

    const std::string& text() const { return text_; }
    // Set from code: filtered and cut to the limit like typed text.
    void SetText(const std::string& text);
    void SetTextWithoutNotify(const std::string& text);
    bool isFocused() const { return focused_; }
    size_t caretPosition() const { return caret_; }
    void SetCaretPosition(size_t position);
    void ActivateInputField();
    void DeactivateInputField();

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnTextInput(std::string_view utf8) override;
    void OnKey(const KeyEvent& key) override;

private:
    bool Accepts(char32_t c, size_t at) const;
    // Puts text in at the caret as far as the filter and the limit allow; true if any went in.
    bool Insert(std::u32string_view typed);
    void Assign(const std::string& text, bool notify);
    void Changed(bool notify);
    void Show();

    std::string text_;
    std::u32string chars_;
    size_t caret_ = 0;
    bool focused_ = false;
    double blinkStart_ = 0;
};

template <>
struct EnumNames<InputField::ContentType> {
    static constexpr std::array names{"standard",     "integerNumber", "decimalNumber",
                                      "alphanumeric", "name",          "password"};
};

}  // namespace br
