/*
 * Builds the node tree of the testing panel and wires its controls to DebugGMUI. Build lays out a
 * corner toggle, a message strip and a centred box of rows, and stores the nodes the component
 * works with in its fields as it goes. A click handler holds a Handle to the component and a
 * pointer to one of its methods, so a click does nothing once the handle no longer resolves. The
 * strip and the box start inactive, which leaves the toggle as the visible part.
 */
#include "content/DebugPanel.h"

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Handle.h"
#include "engine/core/Node.h"
#include "engine/core/Resources.h"
#include "engine/gui/Button.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/Image.h"
#include "engine/gui/InputField.h"
#include "engine/gui/PanelKit.h"
#include "engine/gui/RectTransform.h"
#include "engine/gui/Text.h"
#include "ui/DebugGMUI.h"

namespace content {
namespace {
using engine::Node;
using namespace engine::kit;

const glm::vec4 kPanelColour{0.08f, 0.1f, 0.16f, 0.94f};
const glm::vec4 kFieldColour{0.95f, 0.95f, 0.97f, 1.f};
const glm::vec4 kButtonColour{0.2f, 0.55f, 0.9f, 1.f};
const glm::vec4 kDangerColour{0.85f, 0.25f, 0.25f, 1.f};

constexpr float kItemsWidth = 660.f;
constexpr float kRowHeight = 76.f;
constexpr float kRowGap = 18.f;

// The messages and tips are of any length: they wrap.
engine::Text* Wrapping(engine::Text* t) {
    t->wrap = true;
    return t;
}

// Places the button by its offset from the parent's centre. A caller that wants another anchor
// must reset the rectangle afterwards, as Build does for the toggle.
Node* ActionButton(Node& parent, const std::string& action, const std::string& caption, glm::vec2 size, glm::vec2 at,
                   glm::vec4 colour, std::function<void()> onClick) {
    Node* n = Place(parent, action, kCentre, at, size);
    n->AddComponent<engine::Image>()->color = colour;
    n->AddComponent<engine::Button>()->onClick.AddListener(std::move(onClick));
    Caption(*n, caption, 30, kWhite, false);
    return n;
}

Node* Field(Node& parent, const std::string& name, const std::string& hint, glm::vec2 size, glm::vec2 at) {
    Node* n = Place(parent, name, kCentre, at, size);
    n->AddComponent<engine::Image>()->color = kFieldColour;
    auto* field = n->AddComponent<engine::InputField>();
    // Both labels are 24 units narrower than the field, so a field 400 wide gives its text 376.
    const glm::vec2 inner{size.x - 24.f, size.y};
    field->textComponent =
        Wrapping(TextBox(*n, "Text", "", 32, inner, {0.f, 0.f}, kInk, engine::TextAnchor::MiddleLeft));
    field->placeholder = Wrapping(TextBox(*n, "Placeholder", hint, 28, inner, {0.f, 0.f}, {0.5f, 0.5f, 0.55f, 1.f},
                                          engine::TextAnchor::MiddleLeft));
    return n;
}

// One row: an input and the control that confirms it.
void InputRow(Node& items, DebugGMUI& panel, engine::NodeHandle& field, const std::string& fieldName,
              const std::string& hint, const std::string& action, const std::string& caption, float y,
              void (DebugGMUI::*call)()) {
    // Written through the reference, so the panel's own member now refers to this input; the click
    // passes no text along. The field spans -300 to 100 and the button 110 to 310, inside the
    // box's 330 on either side.
    field = Field(items, fieldName, hint, {400.f, kRowHeight}, {-100.f, y});
    engine::Handle<DebugGMUI> owner(&panel);
    ActionButton(items, action, caption, {200.f, kRowHeight}, {210.f, y}, kButtonColour, [owner, call] {
        if (DebugGMUI* p = owner.get()) (p->*call)();
    });
}

void Build(Node& root) {
    root.AddComponent<engine::Canvas>()->sortingOrder = kDebugPanelSortingOrder;
    engine::Rect(root);
    auto* panel = root.AddComponent<DebugGMUI>();
    engine::Handle<DebugGMUI> owner(panel);
    // Turns a panel method without arguments into a click handler. The inner lambda copies the
    // handle and the method pointer, because Build's locals are gone by the time anyone clicks.
    auto act = [owner](void (DebugGMUI::*call)()) {
        return [owner, call] {
            if (DebugGMUI* p = owner.get()) (p->*call)();
        };
    };

    // Small and faint in the corner: testers know where it is, players pass it by.
    Node* toggle = ActionButton(root, "OpenDebug", "GM", {64.f, 64.f}, {12.f, 12.f}, {0.f, 0.f, 0.f, 0.22f},
                                act(&DebugGMUI::OpenDebug));
    engine::RectTransform& t = engine::Rect(*toggle);
    // ActionButton has centred the node, so anchors, pivot and position are all set again to
    // measure from the lower left corner.
    t.SetAnchors({0.f, 0.f}, {0.f, 0.f});
    t.SetPivot({0.f, 0.f});
    t.SetAnchoredPosition({12.f, 12.f});
    toggle->Find("Text")->GetComponent<engine::Text>()->color = {1.f, 1.f, 1.f, 0.45f};

    Node* message = Place(root, "messageObj", kCentre, {0.f, 0.f}, {620.f, 72.f});
    engine::RectTransform& m = engine::Rect(*message);
    // Moved to the same corner: the toggle ends at 12 + 64 = 76, so a left edge at 86 leaves a gap
    // of 10.
    m.SetAnchors({0.f, 0.f}, {0.f, 0.f});
    m.SetPivot({0.f, 0.f});
    m.SetAnchoredPosition({86.f, 8.f});
    message->AddComponent<engine::Image>()->color = {0.3f, 0.05f, 0.05f, 0.85f};
    Wrapping(TextBox(*message, "Text", "", 26, {600.f, 72.f}, {0.f, 0.f}, kWhite));
    message->GetComponent<engine::Image>()->raycastTarget = false;
    message->SetActive(false);
    panel->messageObj = message;

    // Six rows, five gaps and 30 of padding at top and bottom: 456 + 90 + 60 = 606. A further row
    // needs both counts raised.
    const float height = 6 * kRowHeight + 5 * kRowGap + 60.f;
    Node* items = Place(root, "itemsObj", kCentre, {0.f, 0.f}, {kItemsWidth, height});
    items->AddComponent<engine::Image>()->color = kPanelColour;
    panel->itemsObj = items;

    // Centre of the top row, measured from the middle of the box: 303 - 30 - 38 = 235. Each next()
    // goes down 94, which puts the sixth row at -235.
    float y = height * 0.5f - 30.f - kRowHeight * 0.5f;
    auto next = [&y] { y -= kRowHeight + kRowGap; };
    panel->levelTipObj =
        &Wrapping(TextBox(*items, "levelTipObj", "", 32, {kItemsWidth - 40.f, kRowHeight}, {0.f, y}, kWhite))->node();
    next();
    InputRow(*items, *panel, panel->levelObj, "levelObj", "arena", "LevelChangeAction", "Set arena", y,
             &DebugGMUI::LevelChangeAction);
    next();
    InputRow(*items, *panel, panel->playerLevelObj, "playerLevelObj", "level 1~35", "PlayerLevelChangeAction",
             "Set level", y, &DebugGMUI::PlayerLevelChangeAction);
    next();
    InputRow(*items, *panel, panel->coinObj, "coinObj", "coins", "PlayerCoinAction", "Set coins", y,
             &DebugGMUI::PlayerCoinAction);
    next();
    InputRow(*items, *panel, panel->proxyObj, "proxyObj", "proxy host:port", "SetProxyAddress", "Set proxy", y,
             &DebugGMUI::SetProxyAddress);
    next();
    ActionButton(*items, "VictoryAction", "Win round", {300.f, kRowHeight}, {-160.f, y}, kButtonColour,
                 act(&DebugGMUI::VictoryAction));
    ActionButton(*items, "DeleteAllData", "Erase all data", {300.f, kRowHeight}, {160.f, y}, kDangerColour,
                 act(&DebugGMUI::DeleteAllData));
    items->SetActive(false);
}
}   // namespace

// Keeps no static copy, so each call makes another template from Build.
engine::TemplatePtr DebugPanelTemplate() { return engine::MakeTemplate("DebugGMUI", Build); }

void RegisterDebugPanel() { engine::Resources::RegisterTemplate(kDebugPanelPath, DebugPanelTemplate()); }

}   // namespace content
