/*
 * Plays a text script against the running game and reports the game's state as one line of JSON. A
 * script is parsed in full into a list of commands, each carrying its line number, and then run in
 * order until one fails, with the failure printed to stderr under that number. Presses, drags and
 * keys go through a finger built on the given world and runner, while waits drive the runner
 * directly. What is reported comes from the game's global instances, which may be null and are
 * tested before use.
 */
#include "app/Script.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "ads/MyAppStart.h"
#include "data/SaveManager.h"
#include "engine/core/Node.h"
#include "engine/core/Utf8.h"
#include "engine/core/World.h"
#include "engine/core/WorldRunner.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/Finger.h"
#include "engine/gui/InputField.h"
#include "engine/gui/Text.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "game/Car.h"
#include "game/CarsController.h"
#include "game/GameManager.h"
#include "ui/UIManager.h"

namespace app {
namespace {

bool Within(const engine::Node* n, const engine::Node* root) {
    for (; n; n = n->parent())
        if (n == root) return true;
    return false;
}

// What would take a press at the control's centre instead of the control: an
// open panel over it, say. A person would see the panel; a script that went
// on would fail lines later, far from the cause. Nothing, when the press
// reaches the control, a child of it or the panel it sits on.
const engine::Node* CoveringNode(engine::World& world, const engine::Finger& finger, const std::string& name) {
    const engine::Node* control = engine::Finger::FindUINode(world, name);
    const auto point = finger.ScreenPointOf(name);
    // Null also stands for a control that is not there; RunScriptText leaves that case to
    // finger.Tap, whose failure has its own message.
    if (!control || !point) return nullptr;
    const engine::Node* top = engine::EventSystem::Of(world).RaycastTop(world, *point);
    if (!top || Within(top, control) || Within(control, top)) return nullptr;
    return top;
}

// Each state's name must begin with the nine letters "GameState", because ParseState skips that
// many to get the short form.
const char* StateName(GameState s) {
    switch (s) {
    case GameStateWaiting: return "GameStateWaiting";
    case GameStateReadying: return "GameStateReadying";
    case GameStatePlaying: return "GameStatePlaying";
    case GameStateVictory: return "GameStateVictory";
    case GameStateResult: return "GameStateResult";
    }
    return "unknown";
}

bool ParseState(const std::string& text, GameState& out) {
    // A new state belongs both here and in StateName. Listed here alone it would be called
    // "unknown", which has seven letters, and + 9 would point past its end.
    for (GameState s : {GameStateWaiting, GameStateReadying, GameStatePlaying, GameStateVictory, GameStateResult})
        if (text == StateName(s) || text == StateName(s) + 9) {   // "GameStateResult" or "Result"
            out = s;
            return true;
        }
    return false;
}

std::string Quote(const std::string& text) {
    const std::string s = engine::ToValidUtf8(text);   // a JSON line is UTF-8 or nothing
    std::string q = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') q += '\\';
        if (c == '\n') {
            q += "\\n";
            continue;
        }
        // Other control characters are dropped, since JSON does not allow them raw in a string: a
        // tab between a and b leaves "ab". Without the cast, bytes from 0x80 up would be negative
        // where char is signed, and accented letters would vanish.
        if (static_cast<unsigned char>(c) < 0x20) continue;
        q += c;
    }
    return q + "\"";
}

bool Shown(engine::World& world, const char* name) { return engine::Finger::FindUINode(world, name) != nullptr; }

std::string TextOf(engine::Node* n) {
    if (!n) return "";
    auto* t = n->GetComponentInChildren<engine::Text>();
    return t ? t->text : "";
}

bool ParseKey(const std::string& name, engine::Key& key) {
    static const std::pair<const char*, engine::Key> keys[] = {
        {"backquote", engine::Key::BackQuote}, {"`", engine::Key::BackQuote},         {"return", engine::Key::Return},
        {"enter", engine::Key::Return},        {"escape", engine::Key::Escape},       {"back", engine::Key::AppBack},
        {"space", engine::Key::Space},         {"backspace", engine::Key::Backspace}, {"tab", engine::Key::Tab},
        {"left", engine::Key::Left},           {"right", engine::Key::Right},         {"up", engine::Key::Up},
        {"down", engine::Key::Down},
    };
    for (auto& [n, k] : keys)
        if (name == n) {
            key = k;
            return true;
        }
    // Letters are reached by their distance from Key::A, so "d" is A plus 3; this needs the keys A
    // to Z to be consecutive in the enum. Capitals and digits are refused.
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {
        key = engine::Key(int(engine::Key::A) + (name[0] - 'a'));
        return true;
    }
    return false;
}

}   // namespace

// Builds the JSON by hand, so each piece brings its own leading comma and free text has to pass
// through Quote. Without a GameManager the state reads "none", yet the mode still reads "normal".
std::string DescribeState(engine::World& world) {
    std::ostringstream o;
    GameManager* gm = GameManager::Instance;
    UIManager* ui = UIManager::Instance;
    SaveManager* save = SaveManager::Instance;
    o << "{\"state\":" << Quote(gm ? StateName(gm->gameState) : "none");
    o << ",\"paused\":" << (gm && gm->roundPaused() ? "true" : "false");
    o << ",\"mode\":" << Quote(gm && gm->gameMode == GameModeArena1 ? "arena" : "normal");
    o << ",\"panels\":[";
    if (ui) {
        // Handles that test false are skipped, so the comma depends on what has been written and
        // not on the position in the list.
        bool first = true;
        for (const engine::NodeHandle& h : ui->activeUIListForTests())
            if (h) {
                o << (first ? "" : ",") << Quote(h->name());
                first = false;
            }
    }
    o << "]";
    o << ",\"arenaList\":"
      << (ui && ui->arenaListObjForTests() && ui->arenaListObjForTests()->activeInHierarchy() ? "true" : "false");
    o << ",\"reward\":" << (ui && ui->arenaRewardObjForTests() ? "true" : "false");
    // The arena scoreboard's clock is a "timeObj" too: only the revive countdown's counts.
    o << ",\"reviveTime\":" << (Shown(world, "ReviveTime/timeObj") ? "true" : "false");
    o << ",\"garage\":" << (ui && ui->pickCarObj && ui->pickCarObj->activeInHierarchy() ? "true" : "false");
    const bool alert = Shown(world, "alertObj");
    o << ",\"alert\":" << (alert ? Quote(TextOf(engine::Finger::FindUINode(world, "alertContentObj"))) : "null");
    o << ",\"settings\":" << (Shown(world, "ChangeShakeAction") ? "true" : "false");
    // The reward controls on screen now, and whether pressing one would find a video.
    const bool garage = ui && ui->pickCarObj && ui->pickCarObj->activeInHierarchy();
    // videoUnlock is true only when the garage is open and its unlock label reads exactly "Free",
    // so a change to that label changes this field.
    o << ",\"rewards\":{\"bonus\":" << (Shown(world, "rewardAdBtn") ? "true" : "false")
      << ",\"moreLives\":" << (Shown(world, "watchBtn") ? "true" : "false") << ",\"videoUnlock\":"
      << (garage && TextOf(engine::Finger::FindUINode(world, "unlockTextObj")) == "Free" ? "true" : "false")
      << ",\"videoReady\":" << (MyAppStart::Instance && MyAppStart::Instance->IsRewardedVideoReady() ? "true" : "false")
      << "}";
    // Without a save manager these keys are absent, not null, and the same goes for the round's
    // keys below without a GameManager. A reader of the line has to allow for both.
    if (save) {
        o << ",\"level\":" << save->playerLevel << ",\"coins\":" << save->coinCount
          << ",\"killCount\":" << save->killCount << ",\"scenesIndex\":" << save->scenesIndex
          << ",\"playerCarID\":" << save->playerCarID << ",\"unlockedCars\":" << Quote(save->playerUnlockCar)
          << ",\"playerName\":" << Quote(save->playerName);
    }
    if (gm) {
        o << ",\"leftTime\":" << gm->leftTime << ",\"kills\":" << gm->GetKillNum();
        if (CarsController* c = gm->carsControllerForTests()) {
            o << ",\"cars\":" << c->cars.size() << ",\"liveCars\":" << c->LiveCarCount();
            // "player" is null when there is no car to ask, and is left out along with the car
            // counts when there is no CarsController.
            if (engine::Node* p = c->playerCar.get()) {
                const glm::vec3 at = p->position();
                char buf[160];
                std::snprintf(buf, sizeof buf,
                              ",\"player\":{\"x\":%.2f,\"y\":%.2f,\"z\":%.2f,\"heading\":%.1f,\"lives\":%d}", at.x,
                              at.y, at.z, p->eulerAngles().y, c->PlayerLeftLife());
                o << buf;
            } else {
                o << ",\"player\":null";
            }
        }
    }
    o << "}";
    return o.str();
}

namespace {

// A new command needs an entry here, a branch in ParseLine and a case in RunScriptText.
enum class Op { Tap, Drag, Type, Key, Wait, WaitState, State, Screenshot };

struct Command {
    Op op;
    int line = 0;
    std::string text;   // control name, typed text or file name
    float dx = 0.f, dy = 0.f;
    double seconds = 0.0;   // drag length, wait, or waitstate timeout
    GameState state = GameStateWaiting;
    engine::Key key = engine::Key::Unknown;
};

// A whole token that is a finite number, within [low, high].
bool ParseNumber(const std::string& token, double low, double high, double& out) {
    // strtod reads an empty text as 0 with end at the terminator, which the test below would let
    // through.
    if (token.empty()) return false;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it, so an old ERANGE would refuse a
    // good number.
    errno = 0;
    const double v = std::strtod(token.c_str(), &end);
    // The end test refuses "5s", ERANGE refuses "1e999", and isfinite refuses "inf" and "nan",
    // which strtod accepts as words.
    if (errno == ERANGE || *end != '\0' || !std::isfinite(v) || v < low || v > high) return false;
    out = v;
    return true;
}

// Adds at most one command. Blank lines and lines whose first word starts with # return true and
// add nothing, and error is set whenever the result is false.
bool ParseLine(std::string line, int number, std::vector<Command>& commands, std::string& error) {
    if (!line.empty() && line.back() == '\r') line.pop_back();   // a script saved with CRLF line ends
    std::istringstream words(line);
    std::string name;
    if (!(words >> name) || name[0] == '#') return true;
    Command c{};
    c.line = number;
    std::vector<std::string> args;
    std::string rest;   // for type: the line after the command word, as written
    // Drops the spaces before the text but keeps those inside and after it, which matters for
    // type. The args are split from the same text, so the other commands do not care about
    // spacing.
    std::getline(words >> std::ws, rest);
    {
        std::istringstream more(rest);
        for (std::string w; more >> w;) args.push_back(w);
    }
    // Each command takes between min and max words; more is an error, since
    // "wait 0.1 junk" most likely means something other than what it does.
    auto arity = [&](size_t min, size_t max, const char* usage) {
        if (args.size() >= min && args.size() <= max) return true;
        // Too few words give the usage alone. Too many name the first extra one, args[max]: for
        // "wait 0.1 junk" max is 1 and args[1] is "junk".
        error = args.size() < min ? std::string(usage)
                                  : std::string(usage) + ", not '" + ShortForMessage(args[max]) + "' after it";
        return false;
    };
    // Also keeps a timeout within int, which RunScriptText casts it to for its message.
    constexpr double kMaxSeconds = 1e9;
    if (name == "tap") {
        if (!arity(1, 1, "tap needs the name of a control")) return false;
        c.op = Op::Tap;
        c.text = args[0];
    } else if (name == "drag") {
        if (!arity(2, 3, "drag needs DX DY [SECONDS] in screen pixels")) return false;
        double dx, dy, seconds = 0.2;
        if (!ParseNumber(args[0], -1e6, 1e6, dx) || !ParseNumber(args[1], -1e6, 1e6, dy) ||
            (args.size() == 3 && !ParseNumber(args[2], 0.0, kMaxSeconds, seconds))) {
            error = "drag needs DX DY [SECONDS] in screen pixels";
            return false;
        }
        c.op = Op::Drag;
        c.dx = float(dx);
        c.dy = float(dy);
        c.seconds = seconds;
    } else if (name == "type") {
        c.op = Op::Type;
        c.text = rest;
    } else if (name == "key") {
        if (!arity(1, 1, "key needs the name of a key")) return false;
        if (!ParseKey(args[0], c.key)) {
            error = "unknown key '" + ShortForMessage(args[0]) + "'";
            return false;
        }
        c.op = Op::Key;
    } else if (name == "wait") {
        if (!arity(1, 1, "wait needs a number of seconds")) return false;
        if (!ParseNumber(args[0], 0.0, kMaxSeconds, c.seconds)) {
            error = "wait needs a number of seconds, not '" + ShortForMessage(args[0]) + "'";
            return false;
        }
        c.op = Op::Wait;
    } else if (name == "waitstate") {
        if (!arity(1, 2, "waitstate needs a game state [and a timeout]")) return false;
        if (!ParseState(args[0], c.state)) {
            error = "unknown game state '" + ShortForMessage(args[0]) + "'";
            return false;
        }
        c.text = args[0];
        // Set before the optional timeout is read, so it stands when only the state is given.
        c.seconds = 120.0;
        if (args.size() == 2 && !ParseNumber(args[1], 0.0, kMaxSeconds, c.seconds)) {
            error = "waitstate needs a timeout in seconds, not '" + ShortForMessage(args[1]) + "'";
            return false;
        }
        c.op = Op::WaitState;
    } else if (name == "state") {
        if (!arity(0, 0, "state takes nothing")) return false;
        c.op = Op::State;
    } else if (name == "screenshot") {
        if (!arity(1, 1, "screenshot needs a file name")) return false;
        c.op = Op::Screenshot;
        c.text = args[0];
    } else {
        error = "unknown command '" + ShortForMessage(name) + "'";
        return false;
    }
    commands.push_back(std::move(c));
    return true;
}

// What a script file may be: a regular file of bounded size. A folder would
// read as empty and run nothing; /dev/zero or a pipe would never end.
bool ReadScriptFile(const std::string& path, std::string& text, std::string& error) {
    std::error_code ec;
    // Taking ec makes a failure come back as a value instead of an exception. status follows
    // symbolic links, so a link to a regular file is accepted.
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        error = "cannot read " + ShortForMessage(path) + ": no such file";
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        error = ShortForMessage(path) + " is not a regular file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + ShortForMessage(path);
        return false;
    }
    // One byte more than allowed is asked for: a file of exactly kMaxScriptBytes leaves that byte
    // unused, while a larger one fills it and is refused below without reading the rest.
    text.assign(kMaxScriptBytes + 1, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    text.resize(size_t(in.gcount()));
    // Reaching the end of a shorter file sets the fail bit as well, so bad() is the test for a
    // real read error; gcount has already given the true length.
    if (in.bad()) {
        error = "cannot read " + ShortForMessage(path);
        return false;
    }
    if (text.size() > kMaxScriptBytes) {
        error = ShortForMessage(path) + " is larger than " + std::to_string(kMaxScriptBytes / 1024) + " KiB";
        return false;
    }
    return true;
}

// number counts lines from 1 and stays at the failing one. An empty text is a valid script of no
// commands and leaves it at 0.
bool ParseAll(const std::string& text, std::vector<Command>& commands, int& number, std::string& why) {
    number = 0;
    // A final newline opens no further line: "a\nb\n" has two. The test is < because after a last
    // line without a newline, at ends one past the size.
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        ++number;
        if (end - at > kMaxScriptLineBytes) {
            why = "the line is longer than " + std::to_string(kMaxScriptLineBytes) + " bytes";
            return false;
        }
        if (!ParseLine(text.substr(at, end - at), number, commands, why)) return false;
        at = end + 1;
    }
    return true;
}

}   // namespace

std::string ShortForMessage(const std::string& text) {
    constexpr size_t kShown = 60;
    std::string valid = engine::ToValidUtf8(text);   // each malformed byte grows to three
    // The limit applies to the repaired text, but the size in the message is that of the original:
    // 30 malformed bytes grow to 90, are cut to fit 60 and are reported as 30 bytes.
    if (valid.size() <= kShown) return valid;
    return engine::TruncateUtf8(valid, kShown) + "\xE2\x80\xA6 (" + std::to_string(text.size()) + " bytes)";
}

// Runs the parser alone and throws the commands away, so no world is needed. line is the failing
// line on false, or the number of lines on true.
bool CheckScript(const std::string& text, int& line, std::string& error) {
    std::vector<Command> commands;
    return ParseAll(text, commands, line, error);
}

bool RunScript(const std::string& path, engine::World& world, engine::WorldRunner& runner, const ScriptHooks& hooks,
               std::FILE* out) {
    std::string text, why;
    if (!ReadScriptFile(path, text, why)) {
        std::fprintf(stderr, "script: %s\n", why.c_str());
        return false;
    }
    return RunScriptText(text, path, world, runner, hooks, out);
}

bool RunScriptText(const std::string& text, const std::string& name, engine::World& world, engine::WorldRunner& runner,
                   const ScriptHooks& hooks, std::FILE* out) {
    const std::string shownName = ShortForMessage(name);
    // Shared with fail by reference: ParseAll leaves the faulty line here, and later each command
    // sets its own before it runs.
    int number = 0;
    auto fail = [&](const std::string& why) {
        std::fprintf(stderr, "script %s, line %d: %s\n", shownName.c_str(), number, why.c_str());
        return false;
    };
    // The whole script is read before anything runs: a typo on the last line
    // is reported before the first has played a round.
    std::vector<Command> commands;
    if (std::string why; !ParseAll(text, commands, number, why)) return fail(why);
    engine::Finger finger(world, runner);
    for (const Command& c : commands) {
        number = c.line;
        switch (c.op) {
        case Op::Tap: {
            // For messages only; the lookups use c.text, so a long name is still searched in full.
            const std::string name = ShortForMessage(c.text);
            // A screen that is about to open gets a moment, as a person would give it.
            runner.RunUntil([&] { return Shown(world, c.text.c_str()); }, 1.0);
            // Picking one of two would press whichever screen happens to come first.
            if (auto screens = engine::Finger::ScreensWith(world, c.text); screens.size() > 1)
                return fail("'" + name + "' is shown on two screens, '" + screens[0]->name() + "' and '" +
                            screens[1]->name() + "': write " + screens[0]->name() + "/" + name + " or " +
                            screens[1]->name() + "/" + name);
            if (const engine::Node* cover = CoveringNode(world, finger, c.text))
                return fail("the control '" + name + "' is covered by '" + ShortForMessage(cover->name()) + "'");
            // The wait's result is not looked at, so a control that did not appear in time gets
            // this far and fails here.
            if (!finger.Tap(c.text)) return fail("no control named '" + name + "' is shown");
            break;
        }
        case Op::Drag: {
            // 60 steps a second and at least 2: 0.2 s makes 12, 0 s makes 2. The cap comes before
            // the cast because 1e9 s would be 6e10 steps, more than an int holds.
            const int steps = std::max(2, int(std::min(1e6, std::round(c.seconds * 60.0))));
            if (!finger.Drag("playerEventObj", {c.dx, c.dy}, steps)) return fail("the steering surface is not shown");
            break;
        }
        case Op::Type: {
            // Typing with nothing focused would go nowhere, and the lines after
            // it would fail far from the cause.
            engine::Node* selected = engine::EventSystem::Of(world).currentSelected();
            auto* field = selected ? selected->GetComponent<engine::InputField>() : nullptr;
            if (!field || !field->isFocused()) return fail("type needs a focused text field (tap one first)");
            finger.Type(c.text);
            finger.PressKey(engine::Key::Return);
            break;
        }
        case Op::Key: finger.PressKey(c.key); break;
        case Op::Wait: runner.RunSeconds(c.seconds); break;
        case Op::WaitState:
            if (!runner.RunUntil([&] { return GameManager::Instance && GameManager::Instance->gameState == c.state; },
                                 c.seconds))
                return fail("the game did not reach " + c.text + " within " + std::to_string(int(c.seconds)) + " s");
            break;
        case Op::State:
            // Flushing each line lets a program reading the output act on it before the script
            // goes on, and brings a write error to light at the state command itself.
            if (std::fprintf(out, "%s\n", DescribeState(world).c_str()) < 0 || std::fflush(out) != 0)
                return fail(std::string("cannot write the state line: ") + std::strerror(errno));
            break;
        case Op::Screenshot:
            // The hook is optional: without one the script stops here rather than skipping the
            // picture.
            if (!hooks.screenshot) return fail("screenshots need a window (run without --headless under a display)");
            if (!hooks.screenshot(c.text)) return fail("could not write " + ShortForMessage(c.text));
            break;
        }
    }
    return true;
}

}   // namespace app
