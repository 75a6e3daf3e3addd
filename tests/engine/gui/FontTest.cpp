#include <gtest/gtest.h>

#include <imgui.h>

#include "engine/gui/Font.h"

using namespace engine;

TEST(Font, BakesTheCharactersItIsAskedForAtEverySizeAndMeasuresThemSharp) {
    Font& font = Font::Default();
    ASSERT_TRUE(font.loaded()) << font.error();
    font.Require("帧率 Debug（打印日志）");
    font.Build();
    for (char32_t c : {U'A', U'~', U'帧', U'（', U'日'}) EXPECT_TRUE(font.Has(c)) << int(c);
    EXPECT_FALSE(font.Has(U'龘'));   // never asked for, never baked

    // Size doubles, width doubles: each size is drawn from a baked step, not blurred up.
    float w30 = font.Measure("Ranking 帧", 30.f).x, w60 = font.Measure("Ranking 帧", 60.f).x;
    EXPECT_NEAR(w60 / w30, 2.f, 0.1f);
    EXPECT_GE(font.FontFor(30.f)->FontSize, 30.f);
    EXPECT_GT(font.Measure("a b c d", 30.f, 40.f).y, font.Measure("a b c d", 30.f).y);   // wraps at 40 px
}

TEST(Font, TheAtlasStaysSmallWithTheGamesChineseTexts) {
    Font& font = Font::Default();
    ASSERT_TRUE(font.loaded()) << font.error();
    font.Require(
        "地图编号(0~14) 清空打印信息. 关闭打印面板. 隐藏重复信息. Stack开关 帧率 青铜 白银 黄金 铂金 钻石 星耀 王者");
    font.Build();
    glm::ivec2 size = font.atlasSize();
    EXPECT_LE(size_t(size.x) * size_t(size.y) * 4, size_t(8) << 20) << size.x << " x " << size.y;
}

TEST(Font, WithoutTheFontFileItSaysWhichPackageToInstallAndTheGameGoesOn) {
    Font font({"/nonexistent/wqy-microhei.ttc"});
    EXPECT_FALSE(font.loaded());
    EXPECT_NE(font.error().find(Font::kPackage), std::string::npos) << font.error();
    EXPECT_GT(font.Measure("abc", 20.f).x, 0.f);   // layout still has sizes to work with
    EXPECT_TRUE(font.Build());                     // the immediate-mode windows get a built-in face
    EXPECT_EQ(font.FontFor(20.f), nullptr);        // and the canvases draw no text
}
