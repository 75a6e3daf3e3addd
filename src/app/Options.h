#pragma once
// The command line. Every option is one row of a table in Options.cpp: the
// parser, `--help` and the man page's list all come from that table, so an
// option cannot exist without its line of help.
#include <cstdio>
#include <string>
#include <string_view>

#include "app/Autoplay.h"

namespace app {

struct Options {
    bool headless = false;
    double seconds = 3.0;
    bool secondsGiven = false;   // a window runs until closed unless told otherwise
    std::string screenshot;
    int frames = 30;
    unsigned long long seed = 0;
    bool seeded = false;
    std::string dataDir;
    bool debugPanel = false;   // the testers' panel, opened by its corner control
    bool autoplay = false;
    AutoplayOptions play;
    bool fast = false;   // frames back to back; the wall clock follows simulated time
    std::string script;
    int windowWidth = 0;   // --window; 0: portrait, fitted to the display
    int windowHeight = 0;
    bool fullscreen = false;
    bool mute = false;          // sound and music off for this run; the saved switches stay
    std::string renderSounds;   // a folder: write every sound as WAV there and stop
    bool startupTime = false;   // report the time to the first frame shown
};

// What main does after parsing: run the game, or stop with a status because
// the parser has already printed the help, the version or an error.
struct ParseOutcome {
    bool run = true;
    int status = 0;
};

// Reads argv into options. `--help` and `--version` print to out and stop
// with status 0; a bad option or value prints one line to err, naming the
// option and pointing at `--help`, and stops with status 2.
ParseOutcome ParseCommandLine(int argc, const char* const* argv, Options& options, std::FILE* out, std::FILE* err);

void PrintUsage(std::FILE* out);
void PrintManOptions(std::FILE* out);   // the same list as manual page markup, one section a group

// "splashderby 1.0.0 (commit abc1234)", or without the commit outside a checkout.
std::string VersionText();

// Strict readers of one whole token: no sign where none belongs, no trailing
// characters, within the range. Exposed for the tests.
bool ParseWhole(std::string_view text, unsigned long long min, unsigned long long max, unsigned long long& value);
bool ParseSeconds(std::string_view text, double& value);

}   // namespace app
