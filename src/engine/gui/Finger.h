#pragma once
// Drives the UI from a test exactly as a finger would: it pushes pointer
// events into engine::Input and runs one frame per event, so every press goes
// through hit-testing, filters and routing like a real touch. Screen points
// are pixels with the origin top-left, as everywhere.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/Input.h"

namespace engine {

class Node;
class World;
class WorldRunner;

class Finger {
public:
    Finger(World& world, WorldRunner& runner, int pointerId = 1) : world_(world), runner_(runner), id_(pointerId) {}

    // Centre of the first active node of that name under a canvas, or nothing;
    // "scope/name" takes only a node with an ancestor called scope.
    std::optional<glm::vec2> ScreenPointOf(std::string_view nodeName) const;
    static Node* FindUINode(World& world, std::string_view nodeName);
    // The root canvas of every shown screen that holds such a node, in drawing order.
    static std::vector<Node*> ScreensWith(World& world, std::string_view nodeName);

    bool Tap(std::string_view nodeName);   // false when no such element is shown
    void Tap(const glm::vec2& screenPoint);
    void Down(const glm::vec2& screenPoint);
    void MoveTo(const glm::vec2& screenPoint);
    void Up();
    // From the element's centre by offset, in steps moves, then release.
    bool Drag(std::string_view nodeName, const glm::vec2& offset, int steps = 5);
    void Drag(const glm::vec2& from, const glm::vec2& to, int steps = 5);

    void Type(const std::string& utf8);      // committed text, one frame
    void Compose(const std::string& utf8);   // an input method's composition, one frame
    void PressKey(Key key);                  // down and up, one frame

    glm::vec2 position() const { return position_; }

private:
    void Frame();

    World& world_;
    WorldRunner& runner_;
    int id_;
    glm::vec2 position_{0.f};
};

}   // namespace engine
