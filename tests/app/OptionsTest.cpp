// The command line: every value is read as a whole token within its range,
// and whatever is wrong stops the game with status 2 and one line naming it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/Options.h"

namespace {

// What one ParseCommandLine call left behind: its outcome, the options it filled in and the text
// it wrote to each stream. Parse fills all four, so a test can check a value and the message that
// goes with it from a single run.
struct Parsed {
    app::ParseOutcome outcome;
    app::Options options;
    std::string out, err;
};

// Takes over the stream: it rewinds first, because writing left the position at the end, reads
// until fread returns 0, then closes it. A stream can therefore be passed here only once.
std::string ReadAll(std::FILE* f) {
    std::rewind(f);
    std::string text;
    char buffer[512];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, f)) text.append(buffer, n);
    std::fclose(f);
    return text;
}

Parsed Parse(std::vector<const char*> args) {
    // The parser is handed an argv with the program name first, so {"--seed", "abc"} arrives as
    // three arguments.
    args.insert(args.begin(), "splashderby");
    Parsed run;
    // Two separate temporary files keep normal output and error text apart, so a test can tell
    // which of them a message went to.
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    run.outcome = app::ParseCommandLine(int(args.size()), args.data(), run.options, out, err);
    run.out = ReadAll(out);
    run.err = ReadAll(err);
    return run;
}

}   // namespace

TEST(CommandLine, BadValuesStopWithStatusTwoAndOneLineNamingTheOption) {
    // Some values sit just past a limit: 18446744073709551616 is 2^64, one more than 64 unsigned
    // bits hold, and 4294967297 is 2^32 + 1, which would pass as 1 if it were cut to 32 bits. The
    // last case gives an option with no value after it.
    const std::vector<std::vector<const char*>> cases = {
        {"--seed", "abc"},
        {"--seed", "-1"},
        {"--seed", "+3"},
        {"--seed", "18446744073709551616"},
        {"--seconds", "nan"},
        {"--seconds", "inf"},
        {"--seconds", "-2"},
        {"--seconds", "1e9"},
        {"--rounds", "1.5"},
        {"--rounds", "2x"},
        {"--rounds", "4294967297"},
        {"--rounds", "0"},
        {"--rounds", " 3"},
        {"--frames", "0"},
        {"--mode", "race"},
        {"--script", ""},
        {"--data-dir", ""},
        {"--screenshot", ""},
        {"--rounds"},
    };
    for (const auto& args : cases) {
        const Parsed run = Parse(args);
        SCOPED_TRACE(std::string(args[0]) + " " + (args.size() > 1 ? args[1] : "(nothing)"));
        EXPECT_FALSE(run.outcome.run);
        EXPECT_EQ(run.outcome.status, 2);
        EXPECT_NE(run.err.find(args[0]), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("--help"), std::string::npos) << run.err;
        // The first newline must also be the last character. On empty text both sides would be
        // equal too, npos against 0 - 1, but the two searches above already fail then.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
    }
}

TEST(CommandLine, GoodValuesAreReadWhole) {
    // The seed here is 2^64 - 1, the largest accepted value, one below the refused seed in the
    // bad-value cases.
    const Parsed run = Parse({"--seed", "18446744073709551615", "--seconds", "2.5", "--rounds", "41", "--mode", "mixed",
                              "--headless", "--autoplay", "--fast", "--data-dir", "d", "--frames", "7"});
    ASSERT_TRUE(run.outcome.run) << run.err;
    EXPECT_EQ(run.options.seed, 18446744073709551615ull);
    EXPECT_TRUE(run.options.seeded);
    EXPECT_DOUBLE_EQ(run.options.seconds, 2.5);
    EXPECT_TRUE(run.options.secondsGiven);
    EXPECT_EQ(run.options.play.rounds, 41);
    EXPECT_EQ(run.options.play.mode, app::AutoplayMode::Mixed);
    EXPECT_TRUE(run.options.headless && run.options.autoplay && run.options.fast);
    EXPECT_EQ(run.options.dataDir, "d");
    EXPECT_EQ(run.options.frames, 7);
}

TEST(CommandLine, AnUnknownOptionIsNamedOnOneLineAndALongOneIsCut) {
    const std::string huge(100000, 'x');
    for (const std::string& arg : {std::string("--fly"), "--" + huge}) {
        const Parsed run = Parse({arg.c_str()});
        EXPECT_EQ(run.outcome.status, 2);
        // For "--fly" the substring is the whole argument; for the long one it is the two dashes
        // and 18 of the x characters, so a shortened message still has to keep at least that much.
        EXPECT_NE(run.err.find("unknown option " + arg.substr(0, 20)), std::string::npos);
        EXPECT_LT(run.err.size(), 200u);
    }
}

TEST(CommandLine, HelpListsEveryOptionInGroupsWithDefaultsAndVersionNamesTheRelease) {
    const Parsed help = Parse({"--help"});
    EXPECT_FALSE(help.outcome.run);
    EXPECT_EQ(help.outcome.status, 0);
    for (const char* text : {"Playing:", "Testing:", "Automation:", "--seed N", "--rounds N", "(default: 3)",
                             "--mode MODE", "--script FILE", "--version"})
        EXPECT_NE(help.out.find(text), std::string::npos) << text;

    const Parsed version = Parse({"--version"});
    EXPECT_EQ(version.outcome.status, 0);
    // Calling rfind with position 0 can match only at the start, so this is a prefix test that
    // leaves the rest of the version number free.
    EXPECT_EQ(version.out.rfind("splashderby 1.", 0), 0u) << version.out;
}
