// The overlay: loading, success and failure marks, and the alert card.
#include "content/PanelParts.h"

#include "engine/core/Node.h"
#include "ui/HUDUI.h"

namespace content::panels {

// Builds the overlay's node tree under the given root: a backdrop that shows whenever the root
// does, and four nodes over it that start inactive. HUDUI is added early because the OK button
// needs its pointer for the click, and its node fields are filled last, once the nodes exist.
void BuildHud(Node& root, Node& eventSystemNode) {
    CanvasRoot(root, 100);
    auto* hud = root.AddComponent<HUDUI>();
    Img(*Stretch(root, "Backdrop"), nullptr, kDim);

    Node* waiting = Place(root, "waitingObj", {0.5f, 0.5f}, {0.f, 0.f}, {200.f, 200.f});
    Node* spinner = Place(*waiting, "progressObj", {0.5f, 0.5f}, {0.f, 0.f}, {140.f, 140.f});
    Img(*spinner, kSpinner);
    Node* success = Place(root, "successObj", {0.5f, 0.5f}, {0.f, 0.f}, {200.f, 200.f});
    Img(*success, kCheck);
    Node* fail = Place(root, "failObj", {0.5f, 0.5f}, {0.f, 0.f}, {200.f, 200.f});
    Img(*fail, kCross);

    Node* alert = Place(root, "alertObj", {0.5f, 0.5f}, {0.f, 0.f}, {600.f, 440.f});
    Img(*alert, kCard);
    Node* content = Place(*alert, "alertContentObj", {0.5f, 1.f}, {0.f, -150.f}, {540.f, 220.f});
    auto* text = Label(*content, "", 44, kInk, TextAnchor::MiddleCenter, false);
    // A message wider than the 540 units of its box breaks into lines instead of running off the
    // card.
    text->wrap = true;
    OnClick(Btn(*alert, "AlertOKAction", {0.5f, 0.f}, {0.f, 90.f}, {300.f, 120.f}, kGreen, "OK", 60), hud,
            &HUDUI::AlertOKAction);

    for (Node* n : {waiting, success, fail, alert}) n->SetActive(false);
    hud->progressObj = spinner;
    // This node belongs to the caller, and only its address is kept, so it must outlive the
    // HUDUI's use of it.
    hud->eventsystem = &eventSystemNode;
    hud->waitingObj = waiting;
    hud->successObj = success;
    hud->failObj = fail;
    hud->alertObj = alert;
    hud->alertContentObj = content;
}

}   // namespace content::panels
