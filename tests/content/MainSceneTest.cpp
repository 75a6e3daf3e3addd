#include <string>

#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/MainScene.h"
#include "data/SaveManager.h"
#include "engine/core/Node.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "support/TestWorld.h"

namespace {

TEST(MainScene, LocaleCountryGivesOneOfTheDriversCallingCodes) {
    struct Case { const char* locale; int code; };
    for (const Case& c : {Case{"en_GB.UTF-8", 44}, Case{"pt_BR", 55}, Case{"de_DE@euro", 49}, Case{"ja_jp.eucJP", 81},
                          Case{"es_MX.UTF-8", 52}, Case{"en_US", 1}, Case{"sv_SE.UTF-8", 1}, Case{"C", 1},
                          Case{"POSIX", 1}, Case{"fr", 1}, Case{"", 1}, Case{"x_", 1}})
        EXPECT_EQ(content::CallingCodeForLocale(c.locale), c.code) << '"' << c.locale << '"';
}

TEST(MainScene, StartsWithItsManagersCameraAndLights) {
    testing_support::TestWorld tw;
    content::RegisterAll();
    auto scene = engine::Resources::LoadTemplate("Scene/Main");
    ASSERT_NE(scene, nullptr);
    engine::Node* root = tw.world.Instantiate(*scene);
    tw.Frames(3);
    for (const char* n : {"GameManager", "UIManager", "SaveManager", "MyAppStart", "FrameController", "Console",
                          "Main Camera", "Directional Light", "Ambient Light", "VictoryCamera"})
        EXPECT_NE(root->Find(n), nullptr) << n;
    EXPECT_NE(SaveManager::Instance, nullptr);
    ASSERT_NE(engine::Camera::main(), nullptr);
    EXPECT_EQ(&engine::Camera::main()->node(), root->Find("Main Camera"));
    EXPECT_FALSE(root->Find("VictoryCamera")->activeSelf());
    tw.world.DestroyImmediate(root);
    engine::Resources::Clear();
}

}  // namespace
