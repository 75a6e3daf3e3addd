/*
 * Edits one line of text stored as UTF-8 with a caret counted in code points, so each edit decodes
 * the string, changes the array and encodes it again. Activation snapshots the text, turns
 * platform text input on and takes the selection; ProcessEvents then applies text events before
 * keys, and EndEdit gives input and selection back. Those calls can lead back into the field, and
 * focused_ is the guard that stops an edit from starting or ending twice.
 */
#include "engine/gui/InputField.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "engine/core/Utf8.h"
#include "engine/core/World.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "engine/input/Input.h"
#include "engine/render/FontAtlas.h"

namespace engine {

std::vector<char32_t> DecodeUtf8(const std::string& s) {
    std::vector<std::uint32_t> cps;
    DecodeUtf8(std::string_view(s), cps);   // engine/core/Utf8: one reading of UTF-8 in the engine
    return {cps.begin(), cps.end()};
}

std::string EncodeUtf8(const std::vector<char32_t>& cps) {
    std::string out;
    for (char32_t cp : cps) AppendUtf8(out, cp);
    return out;
}

void InputField::SetText(std::string text) {
    text_ = ToValidUtf8(text);
    // The limit cuts by code points, not bytes: with a limit of 3, "añbc" becomes "añb", which is
    // four bytes long.
    if (characterLimit > 0) {
        auto cps = DecodeUtf8(text_);
        if (int(cps.size()) > characterLimit) {
            cps.resize(size_t(characterLimit));
            text_ = EncodeUtf8(cps);
        }
    }
    // textAtFocus_ is left alone, so Escape after a call made during an edit still returns to the
    // text from activation.
    caret_ = int(DecodeUtf8(text_).size());
    Refresh();
}

std::string InputField::DisplayText() const {
    if (composition_.empty()) return text_;
    auto cps = DecodeUtf8(text_);
    auto comp = DecodeUtf8(composition_);
    // With text "abcd", the caret at 2 and composition "xy", the result is "abxycd"; text_ itself
    // does not change.
    cps.insert(cps.begin() + std::min<size_t>(size_t(caret_), cps.size()), comp.begin(), comp.end());
    return EncodeUtf8(cps);
}

void InputField::ActivateInputField() {
    if (focused_ || !interactable || !isActiveAndEnabled()) return;
    focused_ = true;
    textAtFocus_ = text_;
    caret_ = int(DecodeUtf8(text_).size());
    Input& input = Input::Of(world());
    input.SetTextInputActive(true);
    const UIRect r = Rect(node()).WorldRect();
    // UI space has y up, so the top edge is r.y + r.height before the flip: on a 1000 pixel high
    // screen, y 100 and height 50 give a screen top of 850.
    const glm::vec2 topLeft = UISpaceToScreen({r.x, r.y + r.height});
    input.SetTextInputRect({topLeft.x, topLeft.y, r.width, r.height});
    EventSystem& es = EventSystem::Of(world());
    if (es.currentSelected() != &node()) es.SetSelected(&node());
    Refresh();
}

void InputField::DeactivateInputField() {
    if (focused_) EndEdit(false);
}

void InputField::OnDisable() {
    if (focused_) EndEdit(false);
}

void InputField::OnPointerDown(const PointerEventData&) { ActivateInputField(); }

void InputField::EndEdit(bool restore) {
    // Cleared before anything else: dropping the selection below can reach OnDeselect, and with
    // the flag still set that would end the edit again and raise onEndEdit twice.
    focused_ = false;
    composition_.clear();
    if (restore && text_ != textAtFocus_) {
        text_ = textAtFocus_;
        caret_ = std::min(caret_, int(DecodeUtf8(text_).size()));   // the restored text may be shorter
        onValueChanged.Invoke(text_);
    }
    // Outside a world there is no Input or EventSystem to hand back, but listeners still learn
    // that the edit ended.
    if (node().world()) {
        Input::Of(world()).SetTextInputActive(false);
        EventSystem& es = EventSystem::Of(world());
        if (es.currentSelected() == &node()) es.SetSelected(nullptr);
    }
    Refresh();
    std::string copy = text_;   // a listener may change the field
    onEndEdit.Invoke(copy);
}

void InputField::Insert(const std::string& utf8) {
    auto cps = DecodeUtf8(text_);
    std::vector<char32_t> add;
    for (char32_t c : DecodeUtf8(utf8))
        if (c >= 0x20 && c != 0x7F) add.push_back(c);   // one line: no control characters, no line breaks
    // Only the room left is filled: a limit of 10 with 8 in the text keeps 2 of 5 new code points.
    // The max covers a limit lowered below the current length, which leaves no room.
    if (characterLimit > 0) add.resize(std::min(add.size(), size_t(std::max(0, characterLimit - int(cps.size())))));
    if (add.empty()) return;
    // There is no clamp here, so whatever changes text_ must also leave caret_ between 0 and the
    // new length.
    cps.insert(cps.begin() + caret_, add.begin(), add.end());
    caret_ += int(add.size());
    text_ = EncodeUtf8(cps);
    onValueChanged.Invoke(text_);
}

void InputField::ProcessEvents(const std::vector<KeyEvent>& keys, const std::vector<TextEvent>& texts) {
    if (!focused_) return;
    for (const TextEvent& t : texts) {
        // Insert raises onValueChanged, and a listener may end the edit in the middle of the
        // batch.
        if (!focused_) return;
        if (t.type == TextEvent::Composition) {
            composition_ = t.text;
        } else {
            composition_.clear();
            Insert(t.text);
        }
    }
    for (const KeyEvent& k : keys) {
        if (!focused_ || !k.down) continue;
        // Measured again for each key, because an earlier key or a listener may have changed the
        // text.
        int length = int(DecodeUtf8(text_).size());
        switch (k.key) {
        // Keys after Return or Escape in the same batch are dropped, and EndEdit has already
        // refreshed the display.
        case Key::Return: EndEdit(false); return;
        case Key::Escape: EndEdit(true); return;
        case Key::Left: caret_ = std::max(0, caret_ - 1); break;
        case Key::Right: caret_ = std::min(length, caret_ + 1); break;
        case Key::Home: caret_ = 0; break;
        case Key::End: caret_ = length; break;
        case Key::Backspace:
        case Key::Delete: {
            if (!composition_.empty()) break;   // the input method edits its own composition
            auto cps = DecodeUtf8(text_);
            // In "abc" with the caret at 2, Backspace removes index 1 and the caret moves to 1,
            // while Delete removes index 2 and the caret stays.
            int at = k.key == Key::Backspace ? caret_ - 1 : caret_;
            if (at < 0 || at >= int(cps.size())) break;
            cps.erase(cps.begin() + at);
            caret_ = at;
            text_ = EncodeUtf8(cps);
            onValueChanged.Invoke(text_);
            break;
        }
        default: break;
        }
    }
    Refresh();
}

void InputField::Refresh() {
    if (Text* t = textComponent.get()) {
        t->richText = false;   // a typed "<" is text, never a tag
        t->text = DisplayText();
    }
    if (Text* p = placeholder.get()) p->node().SetActive(text_.empty() && composition_.empty() && !focused_);
}

}   // namespace engine
