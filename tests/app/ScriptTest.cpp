// Automation scripts against the real main scene, headless.
#include <fstream>

#include <gtest/gtest.h>

#include "app/Script.h"
#include "content/Content.h"
#include "engine/core/Resources.h"
#include "support/TestWorld.h"

namespace {

struct ScriptFixture : testing_support::TestWorld {
    ScriptFixture() {
        content::RegisterAll();
        world.Instantiate(*engine::Resources::LoadTemplate("Scene/Main"));
        Frames(2);
    }
    bool Run(const std::string& text, std::string& err, std::string& out) {
        const auto path = dataDir / "test.script";
        std::ofstream(path) << text;
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        const bool ok = app::RunScript(path.string(), world, runner, {}, stdout);
        out = testing::internal::GetCapturedStdout();
        err = testing::internal::GetCapturedStderr();
        return ok;
    }
};

TEST(Script, BadLinesStopTheScriptNamingTheLine) {
    struct Case { const char* text; const char* message; };
    for (const Case k : {Case{"wait 0.1\n# a comment\n\nfly away\n", "line 4: unknown command 'fly'"},
                         Case{"tap noSuchControl\n", "line 1: no control named 'noSuchControl' is shown"},
                         Case{"waitstate GameStateSleeping\n", "line 1: unknown game state"},
                         Case{"tap setBtn\nwait 0.5\ntap ArenaPlayAction\n", "line 3: the control 'ArenaPlayAction' is covered by"},
                         Case{"screenshot a.png\n", "line 1: screenshots need a window"}}) {
        ScriptFixture f;
        std::string err, out;
        EXPECT_FALSE(f.Run(k.text, err, out)) << k.text;
        EXPECT_NE(err.find(k.message), std::string::npos) << err;
    }
}

TEST(Script, StatePrintsOneJsonLineOfWhatIsShown) {
    ScriptFixture f;
    std::string err, out;
    ASSERT_TRUE(f.Run("wait 0.5\nstate\n", err, out)) << err;
    EXPECT_EQ(out.find("{\"state\":\"GameStateWaiting\""), 0u) << out;
    EXPECT_NE(out.find("\"level\":1"), std::string::npos);
    EXPECT_NE(out.find("\"player\":{"), std::string::npos);
    EXPECT_EQ(out.back(), '\n');
    EXPECT_EQ(out.find('\n'), out.size() - 1) << "one line";
}

}  // namespace
