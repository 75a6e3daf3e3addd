#pragma once
// A one-line text field. A press focuses it (the platform is asked for text
// input, which shows a phone's keyboard); typed and composed text goes in at
// the caret; Return, a press elsewhere or deactivation ends the edit and
// raises onEndEdit once with the text. Escape ends it too, restoring the text
// the edit began with. A composition from an input method is shown at the
// caret but is not part of the text until committed.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/gui/PointerEvents.h"
#include "engine/gui/UIEvent.h"

namespace engine {

class Text;
struct KeyEvent;
struct TextEvent;

class InputField : public Behaviour, public IPointerDownHandler, public ISelectHandler, public IDeselectHandler {
public:
    Handle<Text> textComponent;   // shows the text (and the composition)
    Handle<Text> placeholder;     // shown while the text is empty and the field unfocused
    int characterLimit = 0;       // in code points; 0: none
    bool interactable = true;
    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    void SetText(std::string text);   // from code: no events; the caret moves to the end
    bool isFocused() const { return focused_; }
    int caretPosition() const { return caret_; }   // in code points
    const std::string& composition() const { return composition_; }
    std::string DisplayText() const;   // the text with the composition at the caret

    void ActivateInputField();
    void DeactivateInputField();   // ends the edit (raises onEndEdit) when focused

    void ProcessEvents(const std::vector<KeyEvent>& keys, const std::vector<TextEvent>& texts);
    void OnPointerDown(const PointerEventData& e) override;
    void OnSelect() override {}
    void OnDeselect() override { DeactivateInputField(); }
    void OnEnable() override { Refresh(); }
    void OnDisable() override;

private:
    void Insert(const std::string& utf8);
    void EndEdit(bool restore);
    void Refresh();

    std::string text_;
    std::string composition_;
    std::string textAtFocus_;
    int caret_ = 0;
    bool focused_ = false;
};

// UTF-8 helpers shared by the field and the font.
std::vector<char32_t> DecodeUtf8(const std::string& s);
std::string EncodeUtf8(const std::vector<char32_t>& cps);

}   // namespace engine
