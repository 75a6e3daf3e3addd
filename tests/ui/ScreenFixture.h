#pragma once
// A main scene reduced to what the screens talk to: saved progress, the
// screen manager with the real panel templates, the overlay and the steering
// surface, and a round manager that stays idle (no round loop), so a test
// puts the game into the state it needs and drives the screens with a finger.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "data/CarInfoItem.h"
#include "engine/core/Node.h"
#include "engine/core/World.h"
#include "engine/gui/Finger.h"
#include "support/TestWorld.h"

class GameManager;
class SaveManager;
class UIManager;

namespace engine {
class Text;
class Image;
}   // namespace engine

class ScreenFixture : public ::testing::Test {
protected:
    ScreenFixture();
    ~ScreenFixture() override;

    engine::Node* Top(const std::string& name) const;     // a top-level node, active or not
    engine::Node* Shown(const std::string& name) const;   // an active UI node anywhere, or nullptr
    engine::Node* Under(const std::string& top, const std::string& name) const;   // by name below a top-level node
    std::string TextAt(const std::string& top, const std::string& name) const;
    engine::Text* TextNode(const std::string& top, const std::string& name) const;
    int CountTop(const std::string& name) const;
    void Tap(const std::string& name);   // fails the test when nothing of that name is shown

    // The round's score records, as the cars controller would hold them.
    std::shared_ptr<CarInfoItem> AddCar(const std::string& name, int killed, int killedAtSecond, bool isPlayer = false);
    std::vector<std::shared_ptr<CarInfoItem>>& Report() const;

    testing_support::TestWorld tw;
    engine::World& world = tw.world;
    engine::Finger finger{tw.world, tw.runner};
    engine::Node* scene = nullptr;
    SaveManager* save = nullptr;
    GameManager* game = nullptr;
    UIManager* ui = nullptr;
};
