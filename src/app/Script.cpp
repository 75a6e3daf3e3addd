#include "app/Script.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include "data/SaveManager.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/core/WorldRunner.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/Finger.h"
#include "engine/gui/Text.h"
#include "engine/render/Input.h"
#include "engine/render/Screen.h"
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
    if (!control || !point) return nullptr;
    const engine::Node* top = engine::EventSystem::Of(world).RaycastTop(world, *point);
    if (!top || Within(top, control) || Within(control, top)) return nullptr;
    return top;
}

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
    for (GameState s : {GameStateWaiting, GameStateReadying, GameStatePlaying, GameStateVictory, GameStateResult})
        if (text == StateName(s) || text == StateName(s) + 9) {   // "GameStateResult" or "Result"
            out = s;
            return true;
        }
    return false;
}

std::string Quote(const std::string& s) {
    std::string q = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') q += '\\';
        if (c == '\n') { q += "\\n"; continue; }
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
        {"backquote", engine::Key::BackQuote}, {"`", engine::Key::BackQuote}, {"return", engine::Key::Return},
        {"enter", engine::Key::Return},        {"escape", engine::Key::Escape}, {"back", engine::Key::AppBack},
        {"space", engine::Key::Space},         {"backspace", engine::Key::Backspace}, {"tab", engine::Key::Tab},
        {"left", engine::Key::Left},           {"right", engine::Key::Right}, {"up", engine::Key::Up},
        {"down", engine::Key::Down},
    };
    for (auto& [n, k] : keys)
        if (name == n) { key = k; return true; }
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') {
        key = engine::Key(int(engine::Key::A) + (name[0] - 'a'));
        return true;
    }
    return false;
}

}  // namespace

std::string DescribeState(engine::World& world) {
    std::ostringstream o;
    GameManager* gm = GameManager::Instance;
    UIManager* ui = UIManager::Instance;
    SaveManager* save = SaveManager::Instance;
    o << "{\"state\":" << Quote(gm ? StateName(gm->gameState) : "none");
    o << ",\"mode\":" << Quote(gm && gm->gameMode == GameModeArena1 ? "arena" : "normal");
    o << ",\"panels\":[";
    if (ui) {
        bool first = true;
        for (const engine::NodeHandle& h : ui->activeUIListForTests())
            if (h) { o << (first ? "" : ",") << Quote(h->name()); first = false; }
    }
    o << "]";
    o << ",\"arenaList\":" << (ui && ui->arenaListObjForTests() && ui->arenaListObjForTests()->activeInHierarchy() ? "true" : "false");
    o << ",\"reward\":" << (ui && ui->arenaRewardObjForTests() ? "true" : "false");
    o << ",\"reviveTime\":" << (Shown(world, "timeObj") ? "true" : "false");
    o << ",\"garage\":" << (ui && ui->pickCarObj && ui->pickCarObj->activeInHierarchy() ? "true" : "false");
    const bool alert = Shown(world, "alertObj");
    o << ",\"alert\":" << (alert ? Quote(TextOf(engine::Finger::FindUINode(world, "alertContentObj"))) : "null");
    o << ",\"settings\":" << (Shown(world, "ChangeShakeAction") ? "true" : "false");
    if (save) {
        o << ",\"level\":" << save->playerLevel << ",\"coins\":" << save->coinCount << ",\"killCount\":" << save->killCount
          << ",\"scenesIndex\":" << save->scenesIndex << ",\"playerCarID\":" << save->playerCarID
          << ",\"playerName\":" << Quote(save->playerName);
    }
    if (gm) {
        o << ",\"leftTime\":" << gm->leftTime << ",\"kills\":" << gm->GetKillNum();
        if (CarsController* c = gm->carsControllerForTests()) {
            o << ",\"cars\":" << c->cars.size() << ",\"liveCars\":" << c->LiveCarCount();
            if (engine::Node* p = c->playerCar.get()) {
                const glm::vec3 at = p->position();
                char buf[160];
                std::snprintf(buf, sizeof buf, ",\"player\":{\"x\":%.2f,\"y\":%.2f,\"z\":%.2f,\"heading\":%.1f,\"lives\":%d}",
                              at.x, at.y, at.z, p->eulerAngles().y, c->PlayerLeftLife());
                o << buf;
            } else {
                o << ",\"player\":null";
            }
        }
    }
    o << "}";
    return o.str();
}

bool RunScript(const std::string& path, engine::World& world, engine::WorldRunner& runner, const ScriptHooks& hooks,
               std::FILE* out) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "script: cannot read %s\n", path.c_str());
        return false;
    }
    engine::Finger finger(world, runner);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& why) {
        std::fprintf(stderr, "script %s, line %d: %s\n", path.c_str(), number, why.c_str());
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        std::istringstream words(line);
        std::string command;
        if (!(words >> command) || command[0] == '#') continue;
        if (command == "tap") {
            std::string name;
            if (!(words >> name)) return fail("tap needs the name of a control");
            // A screen that is about to open gets a moment, as a person would give it.
            runner.RunUntil([&] { return Shown(world, name.c_str()); }, 1.0);
            if (const engine::Node* cover = CoveringNode(world, finger, name))
                return fail("the control '" + name + "' is covered by '" + cover->name() + "'");
            if (!finger.Tap(name)) return fail("no control named '" + name + "' is shown");
        } else if (command == "drag") {
            float dx, dy, seconds = 0.2f;
            if (!(words >> dx >> dy)) return fail("drag needs DX DY in screen pixels");
            words >> seconds;
            const int steps = std::max(2, int(std::lround(seconds * 60.f)));
            if (!finger.Drag("playerEventObj", {dx, dy}, steps)) return fail("the steering surface is not shown");
        } else if (command == "type") {
            std::string text;
            std::getline(words >> std::ws, text);
            finger.Type(text);
            finger.PressKey(engine::Key::Return);
        } else if (command == "key") {
            std::string name;
            engine::Key key;
            if (!(words >> name) || !ParseKey(name, key)) return fail("unknown key '" + name + "'");
            finger.PressKey(key);
        } else if (command == "wait") {
            double seconds;
            if (!(words >> seconds) || seconds < 0) return fail("wait needs a number of seconds");
            runner.RunSeconds(seconds);
        } else if (command == "waitstate") {
            std::string name;
            double timeout = 120.0;
            GameState state;
            if (!(words >> name) || !ParseState(name, state)) return fail("unknown game state '" + name + "'");
            words >> timeout;
            if (!runner.RunUntil([&] { return GameManager::Instance && GameManager::Instance->gameState == state; }, timeout))
                return fail("the game did not reach " + name + " within " + std::to_string(int(timeout)) + " s");
        } else if (command == "state") {
            std::fprintf(out, "%s\n", DescribeState(world).c_str());
            std::fflush(out);
        } else if (command == "screenshot") {
            std::string file;
            if (!(words >> file)) return fail("screenshot needs a file name");
            if (!hooks.screenshot) return fail("screenshots need a window (run without --headless under a display)");
            if (!hooks.screenshot(file)) return fail("could not write " + file);
        } else {
            return fail("unknown command '" + command + "'");
        }
    }
    return true;
}

}  // namespace app
