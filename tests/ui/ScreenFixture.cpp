/*
 * Builds the small main scene for the screen tests and finds its nodes by name. The constructor
 * loads the data tables and registers sprites and panel templates before it adds the managers and
 * sets up the screens. TextAt relies on TextNode, which relies on Under and that on Top, and a
 * missing node travels up as a null pointer until TextAt turns it into a marker text. AddCar and
 * Report work on the list held by GameManager::Instance.
 */
#include "ScreenFixture.h"

#include <chrono>

#include "content/Sprites.h"
#include "content/UiPanels.h"
#include "data/CarLevelItem.h"
#include "data/SaveManager.h"
#include "engine/core/Resources.h"
#include "engine/gui/Text.h"
#include "game/GameManager.h"
#include "ui/UIManager.h"

ScreenFixture::ScreenFixture() {
    CarLevelItem::LoadJson();
    CarInfoItem::LoadJson();
    // Flags, badges and the row backgrounds, drawn once per run; no arenas or cars are needed.
    if (!engine::Resources::LoadSprite("UI/Common/round_bg1")) content::RegisterSprites();
    content::RegisterUiPanels();
    scene = world.CreateNode("Main");
    save = scene->AddComponent<SaveManager>();
    // Awake makes it the round manager; disabled, it never starts the round loop.
    game = scene->AddComponent<GameManager>();
    game->SetEnabled(false);
    ui = scene->AddComponent<UIManager>();
    content::SetUpScreenManager(*ui, *scene);
    // Has to follow the creation of the GameManager, because Report goes through its Instance.
    Report().clear();
}

// Runs before the members are destroyed, so the manager in the world can still be reached.
ScreenFixture::~ScreenFixture() { Report().clear(); }

engine::Node* ScreenFixture::Top(const std::string& name) const {
    for (const auto& root : world.roots())
        if (root->name() == name) return root.get();
    return scene->Find(name);
}

engine::Node* ScreenFixture::Shown(const std::string& name) const { return engine::Finger::FindUINode(world, name); }

engine::Node* ScreenFixture::Under(const std::string& top, const std::string& name) const {
    engine::Node* t = Top(top);
    if (!t) return nullptr;
    // A name with a slash, such as top1Obj/Name, is a path from the top node; a plain name is
    // searched for at any depth.
    return name.find('/') == std::string::npos ? t->FindInDescendants(name) : t->Find(name);
}

engine::Text* ScreenFixture::TextNode(const std::string& top, const std::string& name) const {
    engine::Node* n = Under(top, name);
    return n ? n->GetComponent<engine::Text>() : nullptr;
}

std::string ScreenFixture::TextAt(const std::string& top, const std::string& name) const {
    engine::Text* t = TextNode(top, name);
    // The marker makes a failed comparison name the node that was not found.
    return t ? t->text : "<missing " + top + "/" + name + ">";
}

int ScreenFixture::CountTop(const std::string& name) const {
    int n = 0;
    for (const auto& root : world.roots())
        if (root->name() == name) ++n;
    return n;
}

void ScreenFixture::Tap(const std::string& name) {
    ASSERT_TRUE(finger.Tap(name)) << "nothing named " << name << " is shown";
}

std::shared_ptr<CarInfoItem> ScreenFixture::AddCar(const std::string& name, int killed, int killedAtSecond,
                                                   bool isPlayer) {
    auto car = std::make_shared<CarInfoItem>();
    car->Name = name;
    car->Country = 86;
    car->isPlayer = isPlayer;
    car->SetKilled(killed);
    car->lastUpdateKillTime = CarInfoItem::LocalTime(std::chrono::seconds(killedAtSecond));
    Report().push_back(car);
    return car;
}

std::vector<std::shared_ptr<CarInfoItem>>& ScreenFixture::Report() const {
    return GameManager::Instance->GetReportInfo();
}
