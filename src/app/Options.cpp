/*
 * Turns the command line into an Options object by way of one table, whose rows pair an option's
 * texts with the function that reads its value. Parsing, the help screen and the manual page walk
 * that same table, so a new row reaches them all without further code. Parsing looks each argument
 * up by exact name, fetches a value if the row wants one and lets the row store it. The first bad
 * argument ends parsing, while whatever earlier arguments stored stays in the object.
 */
#include "app/Options.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "app/Version.h"
#include "engine/core/Decimal.h"

namespace app {

namespace {

// What a row does besides reading its value.
enum class Action { Set, Help, Version };

// Rows of one group must stand together in the table, because both printers begin a heading
// whenever the group differs from the row before. A row may leave apply null only if its action is
// Help or Version, which are dealt with before apply is called.
struct Option {
    const char* group;   // "playing", "testing" or "automation"
    const char* name;
    const char* value;   // the value's placeholder, or nullptr for a switch
    // Only printed, never parsed: changing a default means changing this text as well as the value
    // behind it. An empty text drops the "(default: ...)" part.
    const char* defaultText;
    // Written in lower case without a full stop, since the manual page adds the capital and the
    // stop.
    const char* help;
    // Reads the value into the options; on a bad value returns what was expected.
    const char* (*apply)(Options& o, std::string_view value);
    Action action = Action::Set;
};

// The bounds must not be negative: a negative min would turn into a huge unsigned number and every
// text would be refused. As max is an int, the cast back loses nothing.
bool ParseInt(std::string_view text, int min, int max, int& out) {
    unsigned long long v = 0;
    if (!ParseWhole(text, static_cast<unsigned long long>(min), static_cast<unsigned long long>(max), v)) return false;
    out = static_cast<int>(v);
    return true;
}

bool ParseMode(std::string_view text, AutoplayMode& mode) {
    if (text == "normal") mode = AutoplayMode::Normal;
    else if (text == "arena") mode = AutoplayMode::Arena;
    else if (text == "mixed") mode = AutoplayMode::Mixed;
    else return false;
    return true;
}

// clang-format off
constexpr Option kOptions[] = {
    {"playing", "--data-dir", "DIR", "$XDG_DATA_HOME/splashderby", "keep saved progress in DIR",
     [](Options& o, std::string_view v) -> const char* {
         if (v.empty()) return "a folder, not an empty text";
         o.dataDir = std::string(v);
         return nullptr;
     }},
    {"playing", "--seed", "N", "random", "seed the game's chance, so that a run can be replayed",
     [](Options& o, std::string_view v) -> const char* {
         if (!ParseWhole(v, 0, std::numeric_limits<unsigned long long>::max(), o.seed))
             return "a whole number from 0 to 18446744073709551615";
         // Since 0 is a valid seed, this flag and not the number tells that a seed was given.
         o.seeded = true;
         return nullptr;
     }},
    {"playing", "--window", "WxH", "portrait, 90 % of the display's height", "open the window W by H points (say 1280x720)",
     [](Options& o, std::string_view v) -> const char* {
         // The split is at the first x, so "1280x720x2" leaves "720x2" as the height, which
         // ParseWhole refuses for its trailing characters.
         const size_t x = v.find('x');
         constexpr const char* kExpected = "a size WxH, each a whole number from 100 to 16384";
         if (x == std::string_view::npos) return kExpected;
         // Both sides are read into locals first, so a good width with a bad height changes
         // neither option.
         unsigned long long w = 0, h = 0;
         if (!ParseWhole(v.substr(0, x), 100, 16384, w) || !ParseWhole(v.substr(x + 1), 100, 16384, h)) return kExpected;
         o.windowWidth = int(w);
         o.windowHeight = int(h);
         return nullptr;
     }},
    {"playing", "--fullscreen", nullptr, "off", "start in full screen (F11 switches at any time)",
     [](Options& o, std::string_view) -> const char* { o.fullscreen = true; return nullptr; }},
    {"playing", "--mute", nullptr, "off", "start with sound and music off for this run; the saved settings stay as they are",
     [](Options& o, std::string_view) -> const char* { o.mute = true; return nullptr; }},
    {"playing", "--help", nullptr, "", "print this help and stop", nullptr, Action::Help},
    {"playing", "--version", nullptr, "", "print the version and stop", nullptr, Action::Version},

    {"testing", "--debug-panel", nullptr, "off", "add the testers' panel, opened by the faint \"GM\" corner control",
     [](Options& o, std::string_view) -> const char* { o.debugPanel = true; return nullptr; }},
    {"testing", "--render-sounds", "DIR", "none", "write every sound and tune of the game as a WAV file into DIR, then stop",
     [](Options& o, std::string_view v) -> const char* {
         if (v.empty()) return "a folder, not an empty text";
         o.renderSounds = std::string(v);
         return nullptr;
     }},
    {"testing", "--seconds", "S", "3 headless, until closed in a window", "stop after S seconds of game time",
     [](Options& o, std::string_view v) -> const char* {
         if (!ParseSeconds(v, o.seconds)) return "a number of seconds from 0 to 1000000";
         // 0 seconds is a valid value too, so a flag records that the option was used.
         o.secondsGiven = true;
         return nullptr;
     }},
    {"testing", "--startup-time", nullptr, "off", "print the milliseconds from start to the first frame shown",
     [](Options& o, std::string_view) -> const char* { o.startupTime = true; return nullptr; }},
    {"testing", "--screenshot", "FILE.png", "none", "draw a number of frames in a window, write the last one to FILE.png",
     [](Options& o, std::string_view v) -> const char* {
         if (v.empty()) return "a file name, not an empty text";
         o.screenshot = std::string(v);
         return nullptr;
     }},
    {"testing", "--frames", "N", "30", "frames to draw before --screenshot writes",
     [](Options& o, std::string_view v) -> const char* {
         return ParseInt(v, 1, 1000000, o.frames) ? nullptr : "a whole number from 1 to 1000000";
     }},

    {"automation", "--headless", nullptr, "off", "run with no window (the play script chooses it when there is no display)",
     [](Options& o, std::string_view) -> const char* { o.headless = true; return nullptr; }},
    {"automation", "--autoplay", nullptr, "off", "let the built-in player play; one JSON line a finished round",
     [](Options& o, std::string_view) -> const char* { o.autoplay = true; return nullptr; }},
    {"automation", "--rounds", "N", "3", "rounds the built-in player plays",
     [](Options& o, std::string_view v) -> const char* {
         return ParseInt(v, 1, 1000000, o.play.rounds) ? nullptr : "a whole number from 1 to 1000000";
     }},
    {"automation", "--mode", "MODE", "normal", "what the built-in player plays: normal, arena or mixed",
     [](Options& o, std::string_view v) -> const char* {
         return ParseMode(v, o.play.mode) ? nullptr : "normal, arena or mixed";
     }},
    {"automation", "--fast", nullptr, "off", "run frames back to back, the clock following game time (repeatable runs)",
     [](Options& o, std::string_view) -> const char* { o.fast = true; return nullptr; }},
    {"automation", "--script", "FILE", "none", "run the automation script FILE, one command a line",
     [](Options& o, std::string_view v) -> const char* {
         if (v.empty()) return "a file name, not an empty text";
         o.script = std::string(v);
         return nullptr;
     }},
};
// clang-format on

const Option* Find(std::string_view name) {
    // The one short form. It has no row of its own, so the help does not list it.
    if (name == "-h") name = "--help";
    // Names must match whole: "--seed=5" or a shortened "--see" finds no row and counts as
    // unknown.
    for (const Option& option : kOptions)
        if (name == option.name) return &option;
    return nullptr;
}

// Long texts from the command line are cut in messages: one line stays one line.
std::string Shown(std::string_view text) {
    constexpr size_t kMax = 60;
    if (text.size() <= kMax) return std::string(text);
    return std::string(text.substr(0, kMax)) + "...";
}

}   // namespace

// Both bounds are inclusive, and value is written only on success.
bool ParseWhole(std::string_view text, unsigned long long min, unsigned long long max, unsigned long long& value) {
    if (text.empty() || text.front() < '0' || text.front() > '9') return false;   // no sign, no space
    unsigned long long v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // Reading stops at the first character that is no digit, so "12x" ends early and is refused. A
    // number too large for the type sets ec instead of wrapping round.
    if (ec != std::errc() || end != text.data() + text.size() || v < min || v > max) return false;
    value = v;
    return true;
}

bool ParseSeconds(std::string_view text, double& value) {
    // A leading point is let through, so ".5" can be read, while "-1", "inf" and "nan" stop here.
    if (text.empty() || ((text.front() < '0' || text.front() > '9') && text.front() != '.')) return false;
    double v = 0.0;
    const auto [end, ec] = engine::ReadDecimal(text, v);
    // The finite test is needed beside the range, as both comparisons are false for a NaN.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v) || v < 0.0 || v > 1e6) return false;
    value = v;
    return true;
}

std::string VersionText() {
    std::string text = std::string("splashderby ") + SD_VERSION;
    if (std::strlen(SD_GIT_COMMIT) > 0) text += std::string(" (commit ") + SD_GIT_COMMIT + ")";
    return text;
}

void PrintUsage(std::FILE* out) {
    std::fprintf(out,
                 "usage: splashderby [OPTION]...\n"
                 "A small-car arena game: bump the other cars off a shrinking island.\n");
    const char* group = "";
    for (const Option& option : kOptions) {
        if (std::strcmp(group, option.group) != 0) {
            group = option.group;
            // The capital comes from ASCII arithmetic, so group names must start with a lowercase
            // letter: 'p' is 112 - 97 + 65 = 80, 'P', followed by "laying".
            std::fprintf(out, "\n%c%s:\n", group[0] - 'a' + 'A', group + 1);
        }
        std::string left = option.name;
        if (option.value) left += std::string(" ") + option.value;
        // The longest left side, "--screenshot FILE.png", has 21 characters and fits the 22 wide
        // column; a longer one would push its help text out of line.
        std::fprintf(out, "  %-22s %s", left.c_str(), option.help);
        // Table texts go through %s because they may hold a percent sign, as the window's "90 %"
        // does.
        if (*option.defaultText) std::fprintf(out, " (default: %s)", option.defaultText);
        std::fputc('\n', out);
    }
}

// Manual page markup: a hyphen is written \- so that it stays a hyphen, and
// the help's phrase becomes a sentence.
static std::string Roff(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '-') out += "\\-";
        else if (c == '\\') out += "\\e";
        else out += c;
    }
    return out;
}

void PrintManOptions(std::FILE* out) {
    const char* group = "";
    for (const Option& option : kOptions) {
        if (std::strcmp(group, option.group) != 0) {
            group = option.group;
            std::fprintf(out, ".SS %c%s\n", group[0] - 'a' + 'A', group + 1);
        }
        // After .TP, roff takes the next line as the tag and what follows as the indented body, so
        // name and placeholder share one line and the help starts another.
        std::fprintf(out, ".TP\n\\fB%s\\fR", Roff(option.name).c_str());
        if (option.value) std::fprintf(out, " \\fI%s\\fR", Roff(option.value).c_str());
        std::string help = Roff(option.help);
        // The cast keeps toupper defined where char is signed.
        help[0] = char(std::toupper(static_cast<unsigned char>(help[0])));
        std::fprintf(out, "\n%s", help.c_str());
        if (*option.defaultText) std::fprintf(out, " (default: %s)", Roff(option.defaultText).c_str());
        std::fprintf(out, ".\n");
    }
}

// Errors go to err with code 2, requested text to out with code 0. Order counts: "--help --bogus"
// prints the help, "--bogus --help" fails. A repeated option overwrites, so "--frames 5 --frames
// 9" leaves 9.
ParseOutcome ParseCommandLine(int argc, const char* const* argv, Options& options, std::FILE* out, std::FILE* err) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const Option* option = Find(arg);
        if (!option) {
            std::fprintf(err, "splashderby: unknown option %s (see splashderby --help)\n", Shown(arg).c_str());
            return {false, 2};
        }
        if (option->action == Action::Help) {
            PrintUsage(out);
            return {false, 0};
        }
        if (option->action == Action::Version) {
            std::fprintf(out, "%s\n", VersionText().c_str());
            return {false, 0};
        }
        std::string_view value;
        if (option->value) {
            if (i + 1 >= argc) {
                std::fprintf(err, "splashderby: %s needs %s (see splashderby --help)\n", option->name, option->value);
                return {false, 2};
            }
            // The next argument is taken whatever it looks like, so a file name may begin with a
            // hyphen; advancing i keeps it from being looked up as an option.
            value = argv[++i];
        }
        // A non-null result is the phrase that completes the message: "--frames 0" yields
        // "--frames takes a whole number from 1 to 1000000, not "0"".
        if (const char* expected = option->apply(options, value)) {
            std::fprintf(err, "splashderby: %s takes %s, not \"%s\" (see splashderby --help)\n", option->name, expected,
                         Shown(value).c_str());
            return {false, 2};
        }
    }
    return {};
}

}   // namespace app
