// The name field under any sequence of edits: typed and composed text, caret
// keys, deletions, Escape and Return, a character limit. The text stays valid
// UTF-8 within the limit and the caret within the text.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/core/Node.h"
#include "engine/core/Utf8.h"
#include "engine/core/World.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/InputField.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "engine/input/Input.h"

namespace {

// Run after the first SetText and after each edit. The limit counts code points, not bytes, so the
// text is decoded before its length is compared; a limit of 0 skips that check.
void CheckField(const engine::InputField& field, int limit) {
    const std::string& text = field.text();
    FUZZ_CHECK(engine::IsValidUtf8(text));
    std::vector<std::uint32_t> cps;
    engine::DecodeUtf8(text, cps);
    if (limit > 0) FUZZ_CHECK(int(cps.size()) <= limit);
    // The caret is an index in code points and may equal their count, which puts it behind the
    // last character.
    FUZZ_CHECK(field.caretPosition() >= 0 && field.caretPosition() <= int(cps.size()));
    FUZZ_CHECK(engine::IsValidUtf8(field.DisplayText()));
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::QuietLog();
    fuzz::Bytes in(data, size);
    engine::World world;
    engine::Node* canvas = world.CreateNode("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::Node* node = canvas->CreateChild("nameInput");
    engine::Rect(*node).SetSizeDelta({300, 60});
    auto* field = node->AddComponent<engine::InputField>();
    field->textComponent = node->CreateChild("Text")->AddComponent<engine::Text>();
    // The remainder gives 0 to 11, so short limits meet texts that are often longer.
    const int limit = in.Byte() % 12;   // 0: none
    field->characterLimit = limit;
    field->SetText(in.Text(24));
    CheckField(*field, limit);
    static const engine::Key keys[] = {engine::Key::Left,   engine::Key::Right,     engine::Key::Home,
                                       engine::Key::End,    engine::Key::Backspace, engine::Key::Delete,
                                       engine::Key::Escape, engine::Key::Return};
    while (!in.empty()) {
        const std::uint8_t op = in.Byte();
        std::vector<engine::KeyEvent> k;
        std::vector<engine::TextEvent> t;
        switch (op % 6) {
        case 0: field->ActivateInputField(); break;
        case 1: t.push_back({engine::TextEvent::Commit, in.Text(16)}); break;
        case 2: t.push_back({engine::TextEvent::Composition, in.Text(16)}); break;
        // The rest of the op byte picks the key: op 27 has 27 % 6 = 3 and 27 / 6 = 4, which is
        // Backspace. The 8 must match the length of keys, or the index could run past it.
        case 3: k.push_back({keys[(op / 6) % 8], true}); break;
        case 4: field->SetText(in.Text(24)); break;
        default: field->DeactivateInputField(); break;
        }
        // Runs with empty lists too, so activating, deactivating or SetText is also followed by a
        // pass without events.
        field->ProcessEvents(k, t);
        CheckField(*field, limit);
    }
    return 0;
}
