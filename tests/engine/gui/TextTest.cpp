#include <gtest/gtest.h>

#include "engine/gui/Text.h"

using namespace engine;

TEST(RichText, SizeAndColourTagsCutTheTextIntoRuns) {
    auto runs = Text::ParseRichText("<size=30>Error</size> at <color=#ff000080>line</color>", 14.f, glm::vec4(1.f));
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, "Error");
    EXPECT_EQ(runs[0].fontSize, 30.f);
    EXPECT_EQ(runs[1].text, " at ");
    EXPECT_EQ(runs[1].fontSize, 14.f);
    EXPECT_EQ(runs[2].color, glm::vec4(1.f, 0.f, 0.f, 128.f / 255.f));
}

TEST(RichText, BrokenOrUnknownTagsStayText) {
    for (const char* s : {"a<b", "<size=x>a", "<size=>a", "</size>a", "<u>a</u>", "x > y < z"}) {
        auto runs = Text::ParseRichText(s, 14.f, glm::vec4(1.f));
        std::string joined;
        for (auto& r : runs) joined += r.text;
        EXPECT_EQ(joined, s) << s;
    }
}
