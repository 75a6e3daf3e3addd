/*
 * Checks the text, level and destination of lines logged through Debuger and DebugerExtension, and
 * the placeholder rules of LogText. The fixture registers a callback with engine::Log, so lines
 * that reach the platform log land in a vector to be compared with expected text, while saved
 * lines are read back from files under the test world's data directory. Debuger's switches,
 * folder, file name and writer are static, so a test changes them in place and the fixture's
 * destructor must put them back. Expected times follow from the world's clock, which the tests
 * advance by hand.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/Debuger.h"
#include "data/DebugerExtension.h"
#include "engine/core/Log.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;

struct Line {
    engine::LogLevel level;
    std::string text;
};

struct DebugerTest : ::testing::Test {
    testing_support::TestWorld tw;   // clock at 2024-05-01 09:05:07.000, fresh data directory
    std::vector<Line> lines;
    int callback = 0;

    DebugerTest() {
        engine::Log::SetEchoToStderr(false);
        // The callback captures this fixture, so its id is kept to unregister it before the
        // fixture's vector goes away.
        callback =
            engine::Log::AddCallback([this](const std::string& text, const std::string&, engine::LogLevel level) {
                lines.push_back({level, text});
            });
    }
    ~DebugerTest() override {
        engine::Log::RemoveCallback(callback);
        engine::Log::SetEchoToStderr(true);
        Debuger::EnableLog = true;
        Debuger::EnableTime = true;
        Debuger::EnableSave = false;
        Debuger::EnableStack = false;
        // The first saved line fills in the folder and file name from this test's data directory.
        // They are emptied so that the next test gets names of its own.
        Debuger::LogFileDir.clear();
        Debuger::LogFileName.clear();
        Debuger::Prefix = "-> ";
        // An open writer would keep sending the next test's lines to this test's file.
        Debuger::LogFileWriter.reset();
        Debuger::UsePlatformLog = true;
    }

    static std::vector<std::string> ReadLines(const fs::path& file) {
        std::ifstream in(file);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
    // Log lines of the file, each with whether a stack trace follows it.
    static std::vector<std::pair<std::string, bool>> FileEntries(const fs::path& file) {
        std::vector<std::pair<std::string, bool>> entries;
        for (const auto& line : ReadLines(file)) {
            // A log line starts with a one-letter mark such as "[I]", so the closing bracket is at
            // index 2, and at least one more character must follow. Other lines count as the stack
            // trace of the entry above them; those before the first entry are ignored.
            if (line.rfind("[", 0) == 0 && line.size() > 3 && line[2] == ']') entries.push_back({line, false});
            else if (!entries.empty()) entries.back().second = true;
        }
        return entries;
    }
};

struct GameCamera {};
namespace garage {
struct PaintShop {};
}   // namespace garage
struct Tagged {
    static constexpr const char* LOG_TAG = "Shop";
};
struct TaggedByMember {
    std::string LOG_TAG = "Member";
};
// The virtual destructor makes the type polymorphic, so the object's real class can be found
// through a pointer to Vehicle.
struct Vehicle {
    virtual ~Vehicle() = default;
};
struct Truck : Vehicle {};

TEST_F(DebugerTest, LinesCarryPrefixTimeAndTagAtTheirLevel) {
    tw.clock.Advance(250);
    Debuger::Log("x");
    Debuger::Log("Net", "loaded");
    Debuger::Log("Net", "{0} of {1}", 3, 5);
    Debuger::LogWarning("Net", "slow");
    Debuger::LogError(std::string("broken"));
    // A null text is logged as an empty one: prefix and time still appear, with the space after
    // the time at the end.
    Debuger::LogError(static_cast<const char*>(nullptr));
    Debuger::EnableTime = false;
    Debuger::Log("Net", "loaded");
    Debuger::LogWarning("plain", static_cast<const engine::Object*>(nullptr));
    using L = engine::LogLevel;
    const std::vector<std::pair<L, std::string>> expected{
        {L::Info, "-> 09:05:07.250 x"},
        {L::Info, "-> 09:05:07.250 Net::loaded"},
        {L::Info, "-> 09:05:07.250 Net::3 of 5"},
        {L::Warning, "-> 09:05:07.250 Net::slow"},
        {L::Error, "-> 09:05:07.250 broken"},
        {L::Error, "-> 09:05:07.250 "},
        {L::Info, "-> Net::loaded"},
        {L::Warning, "-> plain"},
    };
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(lines[i].level, expected[i].first) << i;
        EXPECT_EQ(lines[i].text, expected[i].second);
    }
    EXPECT_FALSE(fs::exists(tw.dataDir / "DebugerLog")) << "no file unless saving is switched on";
}

TEST_F(DebugerTest, DisabledLogDropsOnlyInformationLines) {
    // The switch covers the plain, tagged, formatted and extension forms of Log. Of the seven
    // calls below, just the warning and the error get through.
    Debuger::EnableLog = false;
    Debuger::EnableTime = false;
    GameCamera camera;
    Debuger::Log("x");
    Debuger::Log("Net", "loaded");
    Debuger::Log("Net", "{0}", 1);
    DebugerExtension::Log(camera, "moved");
    DebugerExtension::Log(camera, "{0}", 2);
    Debuger::LogWarning("w");
    DebugerExtension::LogError(camera, "e");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "-> w");
    EXPECT_EQ(lines[1].text, "-> GameCamera::e");
}

TEST_F(DebugerTest, ObjectsAreTaggedByTheirLogTagOrSimpleClassName) {
    Debuger::EnableTime = false;
    Truck truck;
    const Vehicle* vehicle = &truck;
    // The tag is a static member of the pointer's type, so it is available without an object to
    // read it from.
    const Tagged* nobody = nullptr;
    DebugerExtension::Log(GameCamera{}, "a");
    DebugerExtension::Log(garage::PaintShop{}, "b");
    DebugerExtension::Log(Tagged{}, "c");
    DebugerExtension::Log(TaggedByMember{}, "d");
    // The pointer's declared type is Vehicle, yet the expected tag is Truck, the class of the
    // object it points at.
    DebugerExtension::LogWarning(vehicle, "{0} km/h {1}", 42, "fast");
    DebugerExtension::Log(nobody, 7);
    const std::vector<std::string> expected{"-> GameCamera::a", "-> PaintShop::b",        "-> Shop::c",
                                            "-> Member::d",     "-> Truck::42 km/h fast", "-> Shop::7"};
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i].text, expected[i]);
}

TEST_F(DebugerTest, SavingWritesMarkedLinesToOneFileNamedByTheFirstLine) {
    Debuger::EnableSave = true;
    tw.clock.Advance(250);
    Debuger::Log("Net", "loaded");
    // The file is named by the second of the first saved line, 09:05:07.250 giving 09_05_07. This
    // line falls at 09:05:08.250, so naming the file anew for each line would make a second one.
    tw.clock.Advance(1000);   // later lines go to the same file
    Debuger::LogWarning("w");
    Debuger::LogError("Net", "lost");
    // The error above is expected to have a trace although this switch was still off; with it on,
    // an information line gets one too.
    Debuger::EnableStack = true;
    Debuger::Log("i");

    const fs::path file = tw.dataDir / "DebugerLog" / "2024_05_01T09_05_07.log";
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
    EXPECT_EQ(Debuger::LogFileDir, (tw.dataDir / "DebugerLog").string() + "/");
    EXPECT_EQ(Debuger::LogFileName, "2024_05_01T09_05_07.log");
    const std::vector<std::pair<std::string, bool>> expected{
        {"[I]09:05:07.250 Net::loaded", false},
        {"[W]09:05:08.250 w", false},
        {"[E]09:05:08.250 Net::lost", true},
        {"[I]09:05:08.250 i", true},
    };
    EXPECT_EQ(FileEntries(file), expected);
}

TEST_F(DebugerTest, StandardOutputModeWritesNoStackTraces) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the browser build's runtime cannot redirect standard output to read it back";
#endif
    // With the platform log off, tagged and error lines go to standard output and skip the
    // callback. The Log that takes a single text still goes to the platform log, so the callback
    // sees exactly one line.
    Debuger::UsePlatformLog = false;
    Debuger::EnableSave = true;
    Debuger::EnableStack = true;
    Debuger::EnableTime = false;
    Debuger::LogFileDir = (tw.dataDir / "logs").string() + "/";
    testing::internal::CaptureStdout();
    Debuger::Log("Net", "loaded");
    Debuger::LogError("bad");
    Debuger::Log("always the platform log");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "-> Net::loaded\n-> bad\n");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "-> always the platform log");
    const std::vector<std::pair<std::string, bool>> expected{
        {"[I]Net::loaded", false}, {"[E]bad", false}, {"[I]always the platform log", false}};
    EXPECT_EQ(FileEntries(tw.dataDir / "logs" / "2024_05_01T09_05_07.log"), expected);
}

TEST_F(DebugerTest, AFolderThatCannotBeMadeIsReportedAndRetriedLater) {
    Debuger::EnableSave = true;
    Debuger::EnableTime = false;
    const fs::path blocker = tw.dataDir / "blocker";
    // A regular file in the middle of the path makes creating the folder fail whatever the user's
    // permissions are.
    std::ofstream(blocker) << "a file where the folder should be";
    Debuger::LogFileDir = (blocker / "DebugerLog").string() + "/";

    Debuger::Log("first");
    // One line for the message and one for the failure: reporting the error must not start another
    // attempt that fails and reports again.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "-> first");
    EXPECT_EQ(lines[1].level, engine::LogLevel::Error);
    EXPECT_EQ(lines[1].text.rfind("LogToCache() ", 0), 0u) << lines[1].text;
    // The writer stays null after a failure, and the next line tries again to make the folder and
    // file.
    EXPECT_EQ(Debuger::LogFileWriter, nullptr);

    fs::remove(blocker);
    Debuger::Log("second");
    ASSERT_EQ(lines.size(), 3u);
    // The line logged while the folder could not be made is not held back for later, so the file
    // begins with the second one.
    EXPECT_EQ(ReadLines(blocker / "DebugerLog" / "2024_05_01T09_05_07.log"), std::vector<std::string>{"[I]second"});
}

TEST(LogTextFormat, PlaceholdersBracesAndMistakes) {
    const std::vector<std::string> args{"7", "cars"};
    // A number after the comma is a width: 3 pads "7" on the left, -3 on the right. Doubled braces
    // give literal ones, and "F2" changes nothing because the arguments are already text. An index
    // past the last argument, a name instead of a number and an unclosed brace are left as
    // written.
    const std::pair<const char*, const char*> cases[] = {
        {"{0} {1}", "7 cars"},    {"{1}{1}", "carscars"}, {"{{0}} {0}", "{0} 7"},
        {"[{0,3}]", "[  7]"},     {"[{0,-3}]", "[7  ]"},  {"{0:F2}", "7"},
        {"{2} left", "{2} left"}, {"{x} {0", "{x} {0"},   {"no placeholders", "no placeholders"},
    };
    for (const auto& [format, text] : cases) EXPECT_EQ(LogText::Format(format, args), text) << format;
}

}   // namespace
