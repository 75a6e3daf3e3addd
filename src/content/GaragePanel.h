#pragma once
// The garage as a scene editor would have laid it out: a node of the main
// scene, hidden until the lobby's garage control shows it in place.
class UIManager;

namespace engine {
class Node;
}

namespace content {

void RegisterGaragePanel();   // the garage's own sprites

// Builds the garage (hidden) under parent and hands it to the screen manager
// as the node it shows and hides.
engine::Node* SetUpGarage(UIManager& ui, engine::Node& parent);

}   // namespace content
