#pragma once
// Fades a whole subtree (alpha multiplies down the tree) and can make it
// inert to presses without hiding it.
#include "engine/core/Behaviour.h"

namespace engine {

class Node;

class CanvasGroup : public Behaviour {
public:
    float alpha = 1.f;
    bool interactable = true;     // false: controls below ignore presses (they still block them)
    bool blocksRaycasts = true;   // false: elements below are never hit

    static float AlphaOf(const Node& n);   // product of the enabled groups on n and its ancestors
    static bool InteractableAt(const Node& n);
    static bool BlocksRaycastsAt(const Node& n);
};

}   // namespace engine
