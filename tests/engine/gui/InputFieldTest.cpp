#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITestSupport.h"
#include "engine/core/Utf8.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/Finger.h"
#include "engine/gui/InputField.h"
#include "engine/gui/Text.h"
#include "support/TestWorld.h"

using namespace engine;
using gui_test::MakeCanvas;
using gui_test::MakeElement;

namespace {
struct Field {
    // Outlives the world: a field still focused when the world goes ends its edit then.
    std::vector<std::string> ended;
    testing_support::TestWorld tw;
    Finger finger{tw.world, tw.runner};
    Node* canvas = MakeCanvas(tw.world);
    Node* node = MakeElement(*canvas, "nameInput", {300, 60}, {0, 200});
    InputField* field = node->AddComponent<InputField>();
    Text* label = MakeElement(*node, "Text", {300, 60}, {0, 0}, false)->AddComponent<Text>();

    Field() {
        field->textComponent = label;
        field->SetText("Bob");
        field->onEndEdit.AddListener([this](const std::string& t) { ended.push_back(t); });
    }
};
}   // namespace

TEST(InputField, TypingAndReturnEndTheEditOnceWithTheText) {
    Field f;
    ASSERT_TRUE(f.finger.Tap("nameInput"));
    EXPECT_TRUE(f.field->isFocused());
    EXPECT_TRUE(Input::Of(f.tw.world).textInputActive());
    f.finger.PressKey(Key::Backspace);
    f.finger.Type("by 王");
    EXPECT_EQ(f.label->text, "Boby 王");
    f.finger.PressKey(Key::Return);
    EXPECT_EQ(f.ended, std::vector<std::string>{"Boby 王"});
    EXPECT_FALSE(f.field->isFocused());
    EXPECT_FALSE(Input::Of(f.tw.world).textInputActive());
    // Pressing elsewhere afterwards does not end the finished edit again.
    f.finger.Tap({10, 10});
    EXPECT_EQ(f.ended.size(), 1u);
}

// The window tells the input method where the field is, so its candidate
// list opens beside it.
TEST(InputField, FocusedItTellsTheInputMethodWhereItIsOnScreen) {
    Field f;
    f.finger.Tap("nameInput");
    const ScreenRect r = Input::Of(f.tw.world).textInputRect();
    // 300 x 60 at 200 above the centre of the 720 x 1280 screen.
    EXPECT_NEAR(r.x, 210.f, 0.5f);
    EXPECT_NEAR(r.y, 410.f, 0.5f);
    EXPECT_NEAR(r.width, 300.f, 0.5f);
    EXPECT_NEAR(r.height, 60.f, 0.5f);
}

TEST(InputField, APressElsewhereEndsTheEditAndAnEmptyTextIsATextToo) {
    Field f;
    f.finger.Tap("nameInput");
    for (int i = 0; i < 5; ++i) f.finger.PressKey(Key::Backspace);   // more presses than letters
    f.finger.Tap({10, 10});
    EXPECT_EQ(f.ended, std::vector<std::string>{""});
    EXPECT_EQ(f.field->text(), "");
}

TEST(InputField, ACompositionShowsAtTheCaretUntilCommitted) {
    Field f;
    f.finger.Tap("nameInput");
    f.finger.PressKey(Key::Home);
    f.finger.Compose("wang");
    EXPECT_EQ(f.label->text, "wangBob");
    EXPECT_EQ(f.field->text(), "Bob");
    f.finger.Type("王");
    EXPECT_EQ(f.field->text(), "王Bob");
    EXPECT_EQ(f.field->caretPosition(), 1);
    f.finger.PressKey(Key::Escape);   // gives back the text the edit began with
    EXPECT_EQ(f.ended, std::vector<std::string>{"Bob"});
}

TEST(InputField, TheCharacterLimitCountsLettersNotBytes) {
    Field f;
    f.field->characterLimit = 4;
    f.finger.Tap("nameInput");
    f.finger.Type("王李张");
    EXPECT_EQ(f.field->text(), "Bob王");
    f.finger.Type("<b>");
    EXPECT_EQ(f.field->text(), "Bob王");
    f.field->characterLimit = 0;
    f.finger.Type("<b>");
    EXPECT_EQ(f.label->text, "Bob王<b>");
    EXPECT_FALSE(f.label->richText);
}

TEST(InputField, EscapeRestoresTheTextAndKeepsTheCaretInsideIt) {
    Field f;
    f.finger.Tap("nameInput");
    f.finger.Type("bybyby");
    ASSERT_EQ(f.field->caretPosition(), 9);
    f.finger.PressKey(Key::Escape);
    EXPECT_EQ(f.field->text(), "Bob");
    EXPECT_EQ(f.field->caretPosition(), 3);
}

// Malformed text from an input method or a store never reaches the field as
// it came: each malformed part is one replacement mark.
TEST(InputField, MalformedUtf8BecomesReplacementMarksTypedOrSet) {
    Field f;
    f.finger.Tap("nameInput");
    f.finger.Type(
        "\xED\xA0\x80"
        "a"
        "\xC0\xAF"
        "\xF4\x90\x80\x80");   // surrogate, overlong '/', past U+10FFFF
    EXPECT_EQ(f.field->text(),
              "Bob"
              "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
              "a"
              "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_TRUE(IsValidUtf8(f.field->text()));
    f.field->SetText("x\xFFy");
    EXPECT_EQ(f.field->text(), "x\xEF\xBF\xBDy");
}
