#pragma once
// The real screens over the round loop of the game tests' small arena, with
// a finger to play through them.
#include <functional>
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/UiPanels.h"
#include "engine/gui/Finger.h"
#include "engine/gui/Text.h"
#include "game/GameFixture.h"   // tests/game
#include "game/GameManager.h"
#include "ui/UIManager.h"

namespace ui_test {

struct ScreensOverRounds {
    explicit ScreensOverRounds(const std::vector<game_test::ArenaShape>& arenas) : f(arenas) {
        content::RegisterAll();
        content::SetUpScreenManager(*f.ui, *f.mainScene);
        f.ui->UpdateGameState(GameStateWaiting);   // the fixture's loop entered the lobby before the panels existed
        f.Frame();
    }
    engine::Node* Shown(const std::string& name) { return engine::Finger::FindUINode(f.world, name); }
    std::string Text(const std::string& name) {
        engine::Node* n = Shown(name);
        auto* t = n ? n->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : "<not shown: " + name + ">";
    }
    bool Tap(const std::string& name) { return finger.Tap(name); }
    bool RunUntil(const std::function<bool()>& done, double seconds) { return f.RunUntil(done, seconds); }

    game_test::GameFixture f;
    engine::Finger finger{f.world, f.runner};
};

}   // namespace ui_test
