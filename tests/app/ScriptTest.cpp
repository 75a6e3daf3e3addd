// Automation scripts against the real main scene, headless.
#include <fstream>
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "ads/LocalAdClient.h"
#include "app/Script.h"
#include "content/Content.h"
#include "engine/core/PreferenceStore.h"
#include "engine/core/Resources.h"
#include "engine/core/Utf8.h"
#include "support/TestWorld.h"
#include "ui/UIManager.h"

namespace {

// A TestWorld with the main scene already in it. The content is registered before the template is
// loaded, and two frames run before a script gets its first command.
struct ScriptFixture : testing_support::TestWorld {
    ScriptFixture() {
        content::RegisterAll();
        world.Instantiate(*engine::Resources::LoadTemplate("Scene/Main"));
        Frames(2);
    }
    bool Run(const std::string& text, std::string& err, std::string& out) {
        const auto path = dataDir / "test.script";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before RunFile opens it by path.
        std::ofstream(path) << text;
        return RunFile(path.string(), err, out);
    }
    // Runs a script file with both standard streams captured. State lines go to the stdout passed
    // in and end up in out, messages end up in err. Both captures are closed before returning,
    // since googletest allows only one capture of a stream at a time.
    bool RunFile(const std::string& path, std::string& err, std::string& out) {
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        const bool ok = app::RunScript(path, world, runner, {}, stdout);
        out = testing::internal::GetCapturedStdout();
        err = testing::internal::GetCapturedStderr();
        return ok;
    }
};

TEST(Script, BadLinesStopTheScriptNamingTheLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    for (const Case k :
         {Case{"wait 0.1\n# a comment\n\nfly away\n", "line 4: unknown command 'fly'"},
          Case{"tap noSuchControl\n", "line 1: no control named 'noSuchControl' is shown"},
          Case{"waitstate GameStateSleeping\n", "line 1: unknown game state"},
          Case{"tap setBtn\nwait 0.5\ntap ArenaPlayAction\n", "line 3: the control 'ArenaPlayAction' is covered by"},
          Case{"screenshot a.png\n", "line 1: screenshots need a window"},
          Case{"wait 0.1 junk\n", "line 1: wait needs a number of seconds, not 'junk' after it"},
          Case{"wait 1e999\n", "line 1: wait needs a number of seconds, not '1e999'"},
          Case{"drag 10 nan\n", "line 1: drag needs DX DY"}, Case{"state now\n", "line 1: state takes nothing"},
          Case{"type Bob\n", "line 1: type needs a focused text field"},
          Case{"tap setBtn\nwait 0.5\ntap Text\n",
               "line 3: 'Text' is shown on two screens, 'WaitingUI' and 'SettingUI'"}}) {
        // Each case gets its own scene, so a dialog opened by one script, such as the one behind
        // setBtn, cannot cover controls in the next.
        ScriptFixture f;
        std::string err, out;
        EXPECT_FALSE(f.Run(k.text, err, out)) << k.text;
        EXPECT_NE(err.find(k.message), std::string::npos) << err;
    }
}

// The whole script is read first: nothing runs when a later line is bad, a
// line or a script past its cap is refused, and outside text in a message is
// cut short.
TEST(Script, ABadScriptRunsNothingAndLongTextIsCutInMessages) {
    struct Case {
        std::string text;
        const char* message;
    };
    // 3000 characters stay under the 4096-byte line cap, so this name gets as far as the control
    // lookup and tests how the message is shortened.
    const std::string longName(3000, 'x');
    // The first two cases put a good state command ahead of the bad line; had the script been run
    // line by line, that command would have printed. In the second, 5000 spaces and "state" make a
    // line of 5005 bytes.
    for (const Case& k :
         {Case{"state\nstate\nfly\n", "line 3: unknown command 'fly'"},
          Case{"state\n" + std::string(5000, ' ') + "state\n", "line 2: the line is longer than 4096 bytes"},
          Case{"tap " + longName + "\n", "line 1: no control named 'xxxxxxxxxx"}}) {
        ScriptFixture f;
        std::string err, out;
        EXPECT_FALSE(f.Run(k.text, err, out));
        EXPECT_NE(err.find(k.message), std::string::npos) << err.substr(0, 300);
        EXPECT_EQ(out, "") << "a script that does not parse runs nothing";
        EXPECT_LT(err.size(), 400u) << "outside text is cut short";
    }
    ScriptFixture f;
    std::string err, out;
    const auto big = f.dataDir / "big.script";
    // One byte over the cap, and nothing but newlines, so that size is the only ground for
    // refusing it.
    std::ofstream(big) << std::string(app::kMaxScriptBytes + 1, '\n');
    // A directory and a device exist but are not regular files; /dev/zero would never reach an end
    // if it were read.
    for (const auto& [path, message] :
         {std::pair<std::string, const char*>{f.dataDir.string(), "is not a regular file"},
          {"/dev/zero", "/dev/zero is not a regular file"},
          {(f.dataDir / "none").string(), "no such file"},
          {big.string(), "is larger than 1024 KiB"}}) {
        EXPECT_FALSE(f.RunFile(path, err, out)) << path;
        EXPECT_NE(err.find(message), std::string::npos) << err;
    }
}

// Malformed bytes typed into the name field reach neither the store nor the
// state line as they came.
TEST(Script, TheNameFieldStoresAndPrintsOnlyValidText) {
    ScriptFixture f;
    std::string err, out;
    // The bytes between A and Z are three kinds of malformed UTF-8: an encoded surrogate (ED A0
    // 80), an overlong slash (C0 AF) and a code point above U+10FFFF (F4 90 80 80). The valid
    // letters on both sides must survive.
    ASSERT_TRUE(f.Run("wait 0.5\ntap nameInput\ntype A\xED\xA0\x80\xC0\xAF\xF4\x90\x80\x80Z\nstate\n", err, out))
        << err;
    const std::string stored = engine::PreferenceStore::Shared().GetString("playerName");
    EXPECT_TRUE(engine::IsValidUtf8(stored)) << stored;
    EXPECT_EQ(stored.front(), 'A');
    EXPECT_EQ(stored.back(), 'Z');
    EXPECT_TRUE(engine::IsValidUtf8(out));
    EXPECT_NE(out.find("\"playerName\":\"" + stored + "\""), std::string::npos) << out;
}

// A state line that cannot be written fails the script.
TEST(Script, AStateLineThatCannotBeWrittenFailsTheScript) {
    ScriptFixture f;
    // On Linux this device opens normally but refuses writes as if the disk were full. A short
    // line first sits in the stdio buffer, so the error may appear only when it is flushed.
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(app::RunScriptText("state\n", "full.script", f.world, f.runner, {}, full));
    const std::string err = testing::internal::GetCapturedStderr();
    std::fclose(full);
    EXPECT_NE(err.find("line 1: cannot write the state line"), std::string::npos) << err;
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

TEST(Script, StateShowsTheRewardControlsAndWhetherAVideoIsReady) {
    ScriptFixture f;
    std::string err, out;
    ASSERT_TRUE(f.Run("wait 1\nstate\ntap ArenaPlayAction\ntap ArenaTimeLimitAction\nstate\n", err, out)) << err;
    // The expected flag follows the ad client's default options, so the test holds whichever way
    // houseVideo is set.
    const std::string ready = LocalAdClient::Options().houseVideo ? "true" : "false";
    // Start of the second state line: the first is everything before it. Searching from here on
    // keeps the first line from satisfying the moreLives check below.
    const size_t second = out.find('\n') + 1;
    EXPECT_NE(out.substr(0, second).find("\"rewards\":{\"bonus\":false,\"moreLives\":false,\"videoUnlock\":false,"
                                         "\"videoReady\":" +
                                         ready + "}"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("\"moreLives\":true", second), std::string::npos) << out;
}

TEST(Script, TheArenaClockIsNotTakenForTheReviveCountdown) {
    ScriptFixture f;
    std::string err, out;
    ASSERT_TRUE(f.Run(
        "tap ArenaPlayAction\ntap ArenaTimeLimitAction\ntap NoAction\nwaitstate Playing 10\nwait 1\nstate\n", err, out))
        << err;
    // Seeing the arena mode first shows that the script really got into an arena round, without
    // which a false reviveTime would prove little.
    EXPECT_NE(out.find("\"mode\":\"arena\""), std::string::npos) << out;
    EXPECT_NE(out.find("\"reviveTime\":false"), std::string::npos) << out;
}

}   // namespace

namespace {

// Escape and the phone's back close the topmost dialog, one at a time, and pause a round.
TEST(Script, EscapeClosesEachDialogInTurnAndPausesARound) {
    ScriptFixture f;
    UIManager::Instance->ShowAlert("first");
    UIManager::Instance->ShowAlert("second");
    std::string err, out;
    // Each state command prints one line, eleven in all, and the checks below refer to them by
    // index, counted from 0. Adding or removing a state command shifts every later index.
    ASSERT_TRUE(f.Run(
        "key escape\nstate\nkey back\nstate\n"
        "tap setBtn\nkey escape\nstate\n"
        "tap ArenaPlayAction\ntap ArenaTimeLimitAction\nstate\nkey escape\nstate\nkey escape\nstate\n"
        "tap PickCar\nstate\nkey escape\nstate\n"
        "tap playBtn\nwaitstate Readying 5\nkey escape\nstate\nwait 5\nstate\nkey back\nwaitstate Playing 5\nstate\n",
        err, out))
        << err;
    std::vector<std::string> lines;
    // Each pass appends an empty string and reads into it, so the read that fails at the end
    // leaves one extra entry, which is popped next.
    for (std::istringstream in(out); std::getline(in, lines.emplace_back());) {}
    lines.pop_back();
    // A fatal check, because has indexes into lines without testing the bounds.
    ASSERT_EQ(lines.size(), 11u) << out;
    auto has = [&](size_t i, const char* text) {
        EXPECT_NE(lines[i].find(text), std::string::npos) << "line " << i << " lacks " << text << ": " << lines[i];
    };
    has(0, "\"alert\":\"second\"");   // an alert closes as its OK would: the next one shows
    has(1, "\"alert\":null");
    has(2, "\"settings\":false");
    has(3, "\"reward\":true");
    has(4, "\"reward\":false"), has(4, "\"arenaList\":true");
    has(5, "\"arenaList\":false"), has(5, "\"state\":\"GameStateWaiting\"");
    has(6, "\"garage\":true");
    has(7, "\"garage\":false");
    has(8, "\"paused\":true"), has(8, "\"state\":\"GameStateReadying\"");
    has(9, "\"paused\":true"), has(9, "\"state\":\"GameStateReadying\"");   // the countdown holds
    has(10, "\"paused\":false"), has(10, "\"state\":\"GameStatePlaying\"");
}

}   // namespace
