/*
 * Runs the garage as a row of five car models around currentIndex, with slot 2 in the middle. A
 * step slides the row and changes currentIndex at once, then a delayed UpdateCars rebuilds all
 * five around the new index; until then the arrows, the unlock control and drags are locked.
 * UpdateUnlockBtn decides what the control says for the middle car, and UnlockAction repeats the
 * decision when it is pressed. Cars are paid for with coins, a rank level or a video, and UseCar
 * makes the choice take effect.
 */
#include "ui/PickCarUI.h"

#include <algorithm>
#include <cmath>

#include "data/CarLevelItem.h"
#include "data/CarUnlockItem.h"
#include "data/SaveManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/gui/Button.h"
#include "engine/gui/Image.h"
#include "engine/gui/RectTransform.h"
#include "game/GameManager.h"
#include "ui/RewardedVideo.h"
#include "ui/UIManager.h"
#include "ui/UiText.h"

namespace tween = engine::tween;

namespace {

constexpr const char* kCoinIcon = "UI/Common/jinbi";
constexpr const char* kVideoIcon = "UI/Common/play_icon";
constexpr const char* kEnabledBackground = "UI/Common/common_btn_nor";
constexpr const char* kDisabledBackground = "UI/Common/common_btn_dis";
constexpr const char* kInner = "carInner";
constexpr const char* kGlow = "Car_body/Car_Glow";
constexpr const char* kParts[] = {"Car_body", "Car_Eyes", "Car_Tail"};
const glm::vec3 kFacingViewer{0.f, 180.f, 0.f};
const glm::vec3 kCarTilt{-33.f, 0.f, 0.f};
const glm::vec3 kCarouselRest{0.f, 50.f, -99.f};
const glm::vec2 kTextBesideIcon{20.f, 22.f};
const glm::vec2 kTextAlone{0.f, 22.f};

engine::Button* ButtonOf(const engine::NodeHandle& node) {
    return node ? node->GetComponent<engine::Button>() : nullptr;
}

void SetTextPosition(const engine::NodeHandle& text, const glm::vec2& p) {
    if (auto* rect = text ? text->GetComponent<engine::RectTransform>() : nullptr)
        rect->SetAnchoredPosition3D(glm::vec3(p, 0.f));
}

}   // namespace

// --- showing -------------------------------------------------------------------

void PickCarUI::OnEnable() {
    SaveManager* save = SaveManager::Instance;
    if (save) UpdateCoin(save->coinCount);
    // On later openings the list and its models are still there, so only the control is brought up
    // to date.
    if (carUnlockItems) {
        UpdateUnlockBtn();
        return;
    }
    if (!CarUnlockItem::items) return;   // no table yet: nothing to show, try again at the next opening
    carUnlockItems = *CarUnlockItem::items;
    // Cars with equal sort values keep the order they have in the table.
    std::stable_sort(carUnlockItems->begin(), carUnlockItems->end(),
                     [](const auto& a, const auto& b) { return SortCar(*a, *b) < 0; });
    const int playerCarID = save ? save->playerCarID : 0;
    for (size_t i = 0; i < carUnlockItems->size(); ++i)
        if ((*carUnlockItems)[i]->id == playerCarID) {
            // The garage opens on the car in use; if its id is not in the table, currentIndex
            // stays as it was.
            currentIndex = int(i);
            break;
        }
    UpdateCars();
}

void PickCarUI::Start() {
    if (SaveManager::Instance) UpdateCoin(SaveManager::Instance->coinCount);
}

void PickCarUI::Update() {
    engine::Button* left = ButtonOf(leftBtnObj);
    // The arrows are disabled during a slide, so this also stops the spin; Step has just turned
    // the car to face the viewer, and it should stay so while it leaves the middle.
    if (!left || !left->interactable) return;
    if (engine::Node* inner = Inner(2)) inner->Rotate({0.f, kSpinDegreesPerSecond * world().deltaTime(), 0.f});
}

void PickCarUI::UpdateCoin(int val) { ui_text::Set(playerCoinObj, std::to_string(val)); }

int PickCarUI::SortCar(const CarUnlockItem& a, const CarUnlockItem& b) {
    return a.sort < b.sort ? -1 : (a.sort > b.sort ? 1 : 0);
}

// --- the carousel -----------------------------------------------------------------

engine::Node* PickCarUI::Inner(size_t slot) const {
    // A slot is empty when its car model could not be loaded.
    if (slot >= cars.size() || !cars[slot]) return nullptr;
    return cars[slot]->Find(kInner);
}

void PickCarUI::UpdateCars() {
    for (auto& car : cars)
        if (car) {
            car->SetActive(false);   // gone from this frame's drawing, not only from the next
            world().Destroy(car.get());
        }
    cars.clear();
    engine::Node* content = carContentObj.get();
    if (!content || !carUnlockItems || carUnlockItems->empty()) return;

    const int n = int(carUnlockItems->size());
    const float w = Width();
    // A slide still running would go on moving the row after it has been put back.
    tween::Kill(*content);
    // The slide left the row a quarter of its width off. Putting it back while the cars move one
    // slot over leaves each car where the slide brought it.
    content->SetLocalPosition(kCarouselRest);
    for (int k = 0; k < 5; ++k) {
        // The remainder of a negative number is negative in C++, hence the added n: with eight
        // cars and currentIndex 0, slot 0 gives -2, then 6. A table shorter than five repeats
        // cars.
        const int index = ((currentIndex + k - 2) % n + n) % n;
        const CarUnlockItem& r = *(*carUnlockItems)[index];
        engine::TemplatePtr model = engine::Resources::LoadTemplate("Prefab/Game/CarModel_" + std::to_string(r.id));
        if (!model) {
            engine::Log::Error("[PickCarUI] no car model for car " + std::to_string(r.id));
            // The empty entry keeps slot numbers matched to places in the row, and Step needs
            // exactly five entries.
            cars.emplace_back();
            continue;
        }
        engine::Node* m = world().Instantiate(*model);
        // The parts move under an inner node so that the spin turns only that node, while the
        // outer one keeps tilt, scale and position.
        engine::Node* inner = m->CreateChild(kInner);
        inner->SetLocalPosition(glm::vec3(0.f));
        for (const char* part : kParts)
            if (engine::Node* p = m->Find(part)) p->SetParent(inner, true);
        inner->SetLocalEulerAngles(kFacingViewer);
        m->SetParent(content, true);
        // The outermost slots have scale zero; they are there so that a step has a car to grow in
        // from either side.
        const float scale = k == 2 ? carScale * carMidScale : (k == 0 || k == 4 ? 0.f : carScale);
        m->SetLocalScale(glm::vec3(scale));
        // For a width of 400 the slots stand at -200, -100, 0, 100 and 200.
        m->SetLocalPosition({w * (float(k) / 4.f - 0.5f), 0.f, 0.f});
        m->SetLocalEulerAngles(kCarTilt);
        // The glow is looked up under the inner node because Car_body has been moved there.
        if (engine::Node* glow = inner->Find(kGlow)) {
            glow->SetActive(k == 2);
            if (k == 2) glow->SetLocalScale(glm::vec3(0.6f));
        }
        cars.emplace_back(m);
    }
    // Lifts the locks that Step set; UpdateUnlockBtn then settles the unlock control for the new
    // middle car.
    SetButtonsEnabled(true);
    UpdateUnlockBtn();
    willDragScroll = false;
}

void PickCarUI::LeftAction() { Step(false); }
void PickCarUI::RightAction() { Step(true); }

void PickCarUI::Step(bool next) {
    if (cars.size() != 5 || !carUnlockItems || !carContentObj) return;
    // The middle car is about to become a side car, so it loses its spin angle and its glow.
    if (engine::Node* inner = Inner(2)) {
        tween::Kill(*inner);
        inner->SetLocalEulerAngles(kFacingViewer);
        if (engine::Node* glow = inner->Find(kGlow)) glow->SetActive(false);
    }
    const float w = Width();
    // A quarter of the width is the distance between two slots, so the neighbour lands exactly in
    // the middle.
    tween::LocalMoveX(*carContentObj, next ? -w / 4.f : w / 4.f, kStepSeconds);
    auto scaleTo = [this](size_t slot, float to) {
        if (cars[slot]) tween::Scale(*cars[slot], to, kStepSeconds);
    };
    const float mid = carScale * carMidScale;
    if (next) {
        // Going to the next car moves the row left: slot 3 grows into the middle, slot 4 appears,
        // slot 2 shrinks to side size and slot 1 vanishes. Slot 0 is already at zero.
        scaleTo(1, 0.f);
        scaleTo(2, carScale);
        scaleTo(3, mid);
        scaleTo(4, carScale);
    } else {
        scaleTo(3, 0.f);
        scaleTo(2, carScale);
        scaleTo(1, mid);
        scaleTo(0, carScale);
    }
    const int n = int(carUnlockItems->size());
    // The index wraps at both ends: with eight cars, next from 7 gives 0 and previous from 0 gives
    // 7.
    currentIndex =
        next ? (currentIndex + 1 == n ? 0 : currentIndex + 1) : (currentIndex - 1 < 0 ? n - 1 : currentIndex - 1);
    SetButtonsEnabled(false);
    // currentIndex already names the new car while the control still shows the old one, so a press
    // during the slide must not count.
    SetUnlockEnabled(false);
    willDragScroll = true;
    // A tween rather than a delayed call: a delayed call dies with the panel's
    // activation, and a garage closed during the slide would reopen frozen.
    engine::Handle<PickCarUI> self(this);
    tween::Delay(node(), kRebuildSeconds)->OnComplete([self] {
        if (PickCarUI* ui = self.get()) ui->UpdateCars();
    });
}

void PickCarUI::SetButtonsEnabled(bool enabled) {
    for (auto* b : {ButtonOf(leftBtnObj), ButtonOf(rightBtnObj)})
        if (b) b->interactable = enabled;
}

void PickCarUI::SetUnlockEnabled(bool enabled) {
    if (engine::Button* b = ButtonOf(unlockObj)) b->interactable = enabled;
}

// --- drags and presses ---------------------------------------------------------------

glm::vec3 PickCarUI::PositionWithEventData(const engine::PointerEventData& e) {
    // With nothing under the pointer, no rectangle on the node hit or a failed conversion, the
    // result is the origin.
    engine::Node* hit = e.pointerCurrentRaycast;
    auto* rect = hit ? hit->GetComponent<engine::RectTransform>() : nullptr;
    glm::vec3 world(0.f);
    if (!rect || !engine::ScreenPointToWorldPointInRectangle(*rect, e.position, e.pressEventCamera, world))
        return glm::vec3(0.f);
    return world;
}

void PickCarUI::OnBeginDrag(const engine::PointerEventData& e) {
    if (!willDragScroll) startPoint = PositionWithEventData(e);
}

void PickCarUI::OnDrag(const engine::PointerEventData& e) {
    // The flag stays set until UpdateCars has rebuilt the row, so one slide finishes before a drag
    // can start another.
    if (willDragScroll) return;
    const glm::vec3 p = PositionWithEventData(e);
    const glm::vec3 d = p - startPoint;
    // Both sides are squared distances, which saves a square root.
    if (glm::dot(d, d) <= kDragStepSquared) return;
    willDragScroll = true;
    // Dragging left pulls the row left and so brings in the next car.
    if (p.x < startPoint.x) RightAction();
    else LeftAction();
    // A drag that goes on after the rebuild is measured from here, so one long drag can step
    // several times.
    startPoint = p;
}

void PickCarUI::OnPointerDown(const engine::PointerEventData& e) {
    // Only the garage's own surface (the backdrop around the card) closes it;
    // presses on the card's plain parts bubble up here too and must not.
    if (e.pointerPressRaycast != &node()) return;
    if (UIManager::Instance) UIManager::Instance->TogglePickCarView();
}

// --- the unlock control ----------------------------------------------------------------

bool PickCarUI::IsListed(int carID) const {
    return SaveManager::Instance && SaveManager::IsUnlockedCar(SaveManager::Instance->playerUnlockCar, carID);
}

void PickCarUI::UpdateUnlockBtn() {
    SaveManager* save = SaveManager::Instance;
    if (!save || !carUnlockItems || currentIndex < 0 || currentIndex >= int(carUnlockItems->size())) return;
    const CarUnlockItem& r = *(*carUnlockItems)[currentIndex];
    // The enabled control with icon and statement is the starting look; the branches below change
    // only what differs.
    SetUnlockEnabled(true);
    SetTextPosition(unlockTextObj, kTextBesideIcon);
    ui_text::SetActive(unlockIconObj, true);
    ui_text::Set(detailObj, r.statement);

    const bool listed = IsListed(r.id);
    // Only type 2 has a rank level, for which the condition is the key to look up; for the other
    // types the pointer stays null.
    std::shared_ptr<CarLevelItem> level = r.unlocktype == 2 ? CarLevelItem::GetCarLevel(r.condition) : nullptr;
    // The car in use is tested first, so it reads "Selected" whatever its unlock type.
    if (r.id == save->playerCarID) {
        UpdateState2Useed();
        ui_text::Set(detailObj, "");
    } else if (r.unlocktype == 1 && !listed) {
        ui_text::Set(unlockTextObj, std::to_string(r.condition));
        ui_text::SetSprite(unlockIconObj.get(), engine::Resources::LoadSprite(kCoinIcon));
        // The exact price is enough: a car costing 500 is locked at 499 coins and open at 500.
        SetUnlockEnabled(save->coinCount >= r.condition);
    } else if (r.unlocktype == 2 && level && save->playerLevel < level->id) {
        // A player at level 5 looking at a car that needs level 8 sees that level's grade and icon
        // on a disabled control.
        ui_text::Set(unlockTextObj, level->grade);
        ui_text::SetSprite(unlockIconObj.get(),
                           engine::Resources::LoadSprite("UI/Wating/ranklevel_" + std::to_string(level->icon)));
        SetUnlockEnabled(false);
    } else if (listed || r.unlocktype != 3) {
        // Reached by listed cars of any type and by unlisted ones that need no video and were not
        // held back above, such as a car whose rank level has been reached.
        UpdateState2Use();
        ui_text::Set(detailObj, "");
    } else {
        ui_text::Set(unlockTextObj, "Free");
        ui_text::SetSprite(unlockIconObj.get(), engine::Resources::LoadSprite(kVideoIcon));
    }
    // The background is chosen from the button's final state, so it agrees with whichever branch
    // ran.
    engine::Button* button = ButtonOf(unlockObj);
    ui_text::SetSprite(unlockObj.get(), engine::Resources::LoadSprite(
                                            button && button->interactable ? kEnabledBackground : kDisabledBackground));
}

void PickCarUI::UpdateState2Use() {
    ui_text::Set(unlockTextObj, "Select");
    SetTextPosition(unlockTextObj, kTextAlone);
    ui_text::SetActive(unlockIconObj, false);
    ui_text::SetSprite(unlockObj.get(), engine::Resources::LoadSprite(kEnabledBackground));
}

void PickCarUI::UpdateState2Useed() {
    ui_text::Set(unlockTextObj, "Selected");
    SetTextPosition(unlockTextObj, kTextAlone);
    ui_text::SetActive(unlockIconObj, false);
    SetUnlockEnabled(false);
    ui_text::SetSprite(unlockObj.get(), engine::Resources::LoadSprite(kDisabledBackground));
}

void PickCarUI::AppendUnlocked(int carID) {
    // The save manager is used without a test here, so callers must have checked that it exists.
    SaveManager::Instance->SavePlayerUnlockCar(
        SaveManager::AddUnlockedCar(SaveManager::Instance->playerUnlockCar, carID));
}

void PickCarUI::UnlockAction() {
    SaveManager* save = SaveManager::Instance;
    if (!save || !carUnlockItems || currentIndex < 0 || currentIndex >= int(carUnlockItems->size())) return;
    const CarUnlockItem r = *(*carUnlockItems)[currentIndex];
    if (r.id == save->playerCarID) return;
    // A car already owned is put to use without further payment, and the garage closes.
    if (IsListed(r.id)) {
        UseCar(r.id);
        if (UIManager::Instance) UIManager::Instance->TogglePickCarView();
        return;
    }
    if (r.unlocktype == 3) return WatchVideoFor(r.id);
    if (r.unlocktype == 1) {
        // The balance can change while the garage is open (the debug panel
        // sets it), so the control's state is not proof enough of the price.
        if (save->coinCount < r.condition) {
            UpdateCoin(save->coinCount);   // the shown balance was the stale one that let the press through
            UpdateUnlockBtn();
            return;
        }
        save->BuyCar(r.id, r.condition);
        // Read after the purchase, so the count-down has to add the price back: 700 left after
        // paying 300 runs from 1000 to 700.
        const int balance = save->coinCount;
        engine::AudioSystem::Of(world()).Play("Sound/Purchase");
        if (!mScoreSequence) {
            mScoreSequence = tween::NewSequence(node());
            // The sequence is kept for later purchases, whose counts are appended to it, so it
            // must not be discarded once it has played.
            mScoreSequence->SetAutoKill(false);
        }
        engine::Handle<PickCarUI> self(this);
        mScoreSequence->Append(
            tween::Float(node(), float(balance + r.condition), float(balance), kCoinCountSeconds, [self](float v) {
                // The tween passes through fractions, and rounding down keeps the display in whole
                // coins.
                if (PickCarUI* ui = self.get()) ui->UpdateCoin(int(std::floor(v)));
            }));
        UseCar(r.id);
        // The garage stays open after a purchase, so the control has to change here.
        UpdateState2Useed();
        return;
    }
    // The remaining types involve neither coins nor a video, so the car is put to use directly.
    UseCar(r.id);
    if (UIManager::Instance) UIManager::Instance->TogglePickCarView();
}

void PickCarUI::UseCar(int carID) {
    // The id is saved before the model change is requested, so the new choice is already stored
    // when the game manager acts.
    if (SaveManager::Instance) SaveManager::Instance->SavePlayerCarID(carID);
    if (GameManager::Instance) GameManager::Instance->ChangePalyerCarModel();
}

void PickCarUI::WatchVideoFor(int carID) {
    // The panel can be destroyed while the video plays, so the callback looks it up through a
    // handle.
    engine::Handle<PickCarUI> self(this);
    rewarded_video::Play([self, carID] {
        PickCarUI* ui = self.get();
        // The reward is for the car shown when the video began: a garage that
        // moved on or closed meanwhile unlocks nothing.
        if (!ui || !ui->node().activeInHierarchy() || !ui->carUnlockItems) return;
        // The index is read when the video ends, and the id behind it must still be the one the
        // video was started for.
        const int i = ui->currentIndex;
        if (i >= 0 && i < int(ui->carUnlockItems->size()) && (*ui->carUnlockItems)[i]->id == carID) ui->RewardUnlock();
    });
}

void PickCarUI::RewardUnlock() {
    if (!SaveManager::Instance || !carUnlockItems || currentIndex < 0 || currentIndex >= int(carUnlockItems->size()))
        return;
    const int id = (*carUnlockItems)[currentIndex]->id;
    // The unlock entry and the choice belong together: a video car chosen without its entry would
    // ask for a video again once another car had been picked.
    SaveManager::SaveTogether([&] {
        AppendUnlocked(id);
        SaveManager::Instance->SavePlayerCarID(id);
    });
    // This stores the same id once more; it is called for the model change that comes with it.
    UseCar(id);
    UpdateState2Useed();
}
