/*
 * Tests the garage screen by tapping and dragging through its row of cars and checking the unlock
 * control, the saved purchase data and the car models on show. The row has five slots with the
 * current car in the middle; a step changes the current index at once, slides the models, and only
 * later rebuilds the row. Helpers therefore wait past the rebuild time before reading car ids or
 * tapping again. Price, level and video cars share one control, whose text, icon, background and
 * enabled state are read together to tell which case applies.
 */
#include <string>
#include <vector>

#include "HouseVideo.h"
#include "ScreenFixture.h"
#include "content/CarModels.h"
#include "content/GaragePanel.h"
#include "data/CarUnlockItem.h"
#include "data/SaveManager.h"
#include "engine/gui/Button.h"
#include "engine/gui/Image.h"
#include "ui/PickCarUI.h"
#include "ui/UIManager.h"

namespace {

// Car ids in the order the arrows visit them, which is not numeric. The list is circular: left of
// car 1 comes 17, then 22, so the row centred on car 1 is 22, 17, 1, 11, 12.
const std::vector<int> kGarageOrder = {1,  11, 12, 13, 2,  5,  9,  3,  6,  8,  7, 4,
                                       10, 21, 14, 16, 20, 15, 19, 23, 18, 22, 17};

class GarageTest : public ScreenFixture {
protected:
    // Unlock data, car models and the panel are registered before the garage is set up. Opening
    // and closing only switch the garage node's active flag, so the two pointers kept here stay
    // usable for the whole test.
    GarageTest() {
        CarUnlockItem::LoadJson();
        content::RegisterCarModels();
        content::RegisterGaragePanel();
        garage = content::SetUpGarage(*ui, *scene);
        pick = garage->GetComponent<PickCarUI>();
    }

    void OpenLobby() {
        ui->UpdateGameState(GameStateWaiting);
        tw.Frames(1);
    }
    // Goes through a freshly built lobby because the control that opens the garage belongs to it.
    // Tests that reopen the garage tap PickCar alone and keep the existing lobby.
    void OpenGarage() {
        OpenLobby();
        Tap("PickCar");
        tw.Frames(1);
    }
    void CloseByBackdrop() {
        finger.Tap(glm::vec2(8.f, 40.f));   // outside the card
        tw.Frames(1);
    }
    // The wait runs slightly past the rebuild. Until then the slots still hold the old row and the
    // arrows are locked, so a following tap would be lost.
    void Step(const char* arrow) {
        Tap(arrow);
        tw.Seconds(PickCarUI::kRebuildSeconds + 0.05);
    }
    // Moves only to the right, at most once round the list, so an unknown id ends in a failed
    // check and not an endless loop. From car 1 to car 5 takes five steps: 11, 12, 13, 2, 5. The
    // ASSERT leaves this helper only, not the calling test.
    void GoTo(int id) {
        for (size_t i = 0; i < kGarageOrder.size() && CurrentId() != id; ++i) Step("rightBtnObj");
        ASSERT_EQ(CurrentId(), id);
    }

    // Reads the ids back from the model names, so "CarModel_12" gives 12 and an empty slot gives
    // -1. A name without a number after the prefix would make stoi throw.
    std::vector<int> SlotIds() const {
        std::vector<int> ids;
        for (const auto& car : pick->carsForTests())
            ids.push_back(car ? std::stoi(car->name().substr(std::string("CarModel_").size())) : -1);
        return ids;
    }
    // Slot 2 is the middle of the five; at() throws if the row is shorter than that.
    int CurrentId() const { return SlotIds().at(2); }
    engine::Node* Slot(size_t k) const { return pick->carsForTests().at(k).get(); }

    engine::Button* Unlock() const { return Under("PickCarUI", "unlockObj")->GetComponent<engine::Button>(); }
    std::string UnlockText() const { return TextAt("PickCarUI", "unlockTextObj"); }
    std::string Background() const {
        return Under("PickCarUI", "unlockObj")->GetComponent<engine::Image>()->sprite->path;
    }
    engine::Node* Icon() const { return Under("PickCarUI", "unlockIconObj"); }
    // A hidden icon gives a marker that is no sprite path, so one comparison covers both
    // visibility and picture.
    std::string IconSprite() const {
        return Icon()->activeSelf() ? Icon()->GetComponent<engine::Image>()->sprite->path : "<hidden>";
    }
    std::string Coins() const { return TextAt("PickCarUI", "playerCoinObj"); }
    std::string Detail() const { return TextAt("PickCarUI", "detailObj"); }
    bool Open() const { return garage->activeSelf(); }

    engine::Node* garage = nullptr;
    PickCarUI* pick = nullptr;
};

TEST_F(GarageTest, FirstOpeningCentresThePlayersCarWithWrappedNeighbours) {
    save->SaveCoinCount(750);
    OpenGarage();
    ASSERT_TRUE(Open());
    EXPECT_FALSE(Top("WaitingUI")->activeSelf());
    EXPECT_FALSE(scene->Find("playerEventObj")->activeSelf());

    EXPECT_EQ(SlotIds(), (std::vector<int>{22, 17, 1, 11, 12}));
    EXPECT_EQ(UnlockText(), "Selected");
    EXPECT_FALSE(Unlock()->interactable);
    EXPECT_EQ(Background(), "UI/Common/common_btn_dis");
    EXPECT_EQ(IconSprite(), "<hidden>");
    EXPECT_EQ(Detail(), "");
    EXPECT_EQ(Coins(), "750");

    // The rest layout: the middle car larger and glowing, the outer two hidden at scale 0.
    const float scales[] = {0.f, 40.f, 60.f, 40.f, 0.f};
    const float xs[] = {-380.f, -190.f, 0.f, 190.f, 380.f};
    for (size_t k = 0; k < 5; ++k) {
        engine::Node* car = Slot(k);
        EXPECT_FLOAT_EQ(car->localScale().x, scales[k]) << k;
        EXPECT_FLOAT_EQ(car->localPosition().x, xs[k]) << k;
        engine::Node* inner = car->Find("carInner");
        ASSERT_NE(inner, nullptr);
        for (const char* part : {"Car_body", "Car_Eyes", "Car_Tail"}) EXPECT_NE(inner->Find(part), nullptr) << part;
        engine::Node* glow = inner->Find("Car_body/Car_Glow");
        ASSERT_NE(glow, nullptr);
        EXPECT_EQ(glow->activeSelf(), k == 2) << k;
    }
    EXPECT_FLOAT_EQ(Slot(2)->Find("carInner/Car_body/Car_Glow")->localScale().x, 0.6f);

    // The middle car spins while idle.
    const glm::quat before = Slot(2)->Find("carInner")->localRotation();
    tw.Frames(3);
    // The dot product of two unit quaternions is 1 or -1 when they describe the same rotation,
    // hence the absolute value. Falling below 0.99999 takes a turn of roughly half a degree.
    EXPECT_LT(std::abs(glm::dot(before, Slot(2)->Find("carInner")->localRotation())), 0.99999f);
}

TEST_F(GarageTest, ArrowsBrowseEveryCarInGarageOrderAndWrapBothWays) {
    OpenGarage();
    std::vector<int> seen;
    // The id is read before each step, so the loop records every car once and its last step wraps
    // from 17 back to 1.
    for (size_t i = 0; i < kGarageOrder.size(); ++i) {
        seen.push_back(CurrentId());
        Step("rightBtnObj");
    }
    EXPECT_EQ(seen, kGarageOrder);
    EXPECT_EQ(CurrentId(), 1);   // right from the last car
    Step("leftBtnObj");
    EXPECT_EQ(CurrentId(), 17);   // left from the first car
    EXPECT_EQ(SlotIds(), (std::vector<int>{18, 22, 17, 1, 11}));
    // Never more than five models, the old rows destroyed.
    EXPECT_EQ(garage->FindInDescendants("carContentObj")->childCount(), 5u);
}

TEST_F(GarageTest, SlideEndsExactlyOnTheRebuiltRowAndLocksTheControlsMeanwhile) {
    OpenGarage();
    // Car 11, right of the middle, is the one that will slide into the centre. The pointer is good
    // only until the row is rebuilt with new models.
    engine::Node* next = Slot(3);
    Tap("rightBtnObj");
    EXPECT_TRUE(pick->willDragScrollForTests());
    for (const char* name : {"leftBtnObj", "rightBtnObj", "unlockObj"})
        EXPECT_FALSE(Under("PickCarUI", name)->GetComponent<engine::Button>()->interactable) << name;
    // The index moves on when the slide starts, ahead of the slots, which still show the old row.
    EXPECT_EQ(pick->currentIndexForTests(), 1);
    Tap("rightBtnObj");   // ignored: the arrows are locked
    // Lands between the end of the slide and the rebuild. Position and scale are copied here
    // because the sliding model is destroyed when the row is replaced.
    tw.Seconds(PickCarUI::kStepSeconds + 0.02);
    const glm::vec3 slidPosition = next->position();
    const float slidScale = next->lossyScale().x;

    tw.Seconds(0.1);
    EXPECT_FALSE(pick->willDragScrollForTests());
    // Car 11 in the middle, and not 12, also shows that the second tap was dropped rather than
    // queued.
    EXPECT_EQ(SlotIds(), (std::vector<int>{17, 1, 11, 12, 13}));
    // The rebuilt middle car must stand where the slid one stopped, to within a thousandth, or the
    // player would see a jump as the models are swapped.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(Slot(2)->position()[i], slidPosition[i], 1e-3f) << i;
    EXPECT_NEAR(Slot(2)->lossyScale().x, slidScale, 1e-3f);
    EXPECT_TRUE(Under("PickCarUI", "rightBtnObj")->GetComponent<engine::Button>()->interactable);
    EXPECT_EQ(UnlockText(), "Select");
}

class CoinCarTest : public GarageTest, public ::testing::WithParamInterface<int> {};

// The parameter is how many coins are missing: 1 gives a balance of 999 and a disabled control, 0
// gives exactly 1000 and an enabled one. The price text and icon are the same in both cases.
TEST_P(CoinCarTest, ControlIsEnabledOnlyWhenTheBalanceCoversThePrice) {
    const int shortBy = GetParam();
    save->SaveCoinCount(1000 - shortBy);   // car 5 costs 1000
    OpenGarage();
    GoTo(5);
    EXPECT_EQ(UnlockText(), "1000");
    EXPECT_EQ(IconSprite(), "UI/Common/jinbi");
    EXPECT_EQ(Detail(), "1000 Coins to Unlock");
    EXPECT_EQ(Unlock()->interactable, shortBy == 0);
    EXPECT_EQ(Background(), shortBy == 0 ? "UI/Common/common_btn_nor" : "UI/Common/common_btn_dis");
}
INSTANTIATE_TEST_SUITE_P(BelowAndAtPrice, CoinCarTest, ::testing::Values(1, 0));

TEST_F(GarageTest, PurchaseSpendsThePriceCountsDownAndKeepsTheGarageOpen) {
    save->SaveCoinCount(1000);
    OpenGarage();
    GoTo(5);
    Tap("unlockObj");
    EXPECT_EQ(save->coinCount, 0);
    // Each purchase appends a comma and the id, so the list starts with an empty entry: "" becomes
    // ",5" and later ",5,8".
    EXPECT_EQ(save->playerUnlockCar, ",5");
    EXPECT_EQ(save->playerCarID, 5);
    EXPECT_EQ(UnlockText(), "Selected");
    EXPECT_FALSE(Unlock()->interactable);
    EXPECT_TRUE(Open());

    // The saved balance is already 0; only the label counts down. After 0.3 seconds it must be
    // strictly between 0 and 1000, and after 0.7 it must have arrived.
    tw.Seconds(0.3);
    const int midway = std::stoi(Coins());
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 1000);
    tw.Seconds(0.4);
    EXPECT_EQ(Coins(), "0");

    // A second purchase appends to the list and plays its own count.
    save->SaveCoinCount(2000);
    GoTo(8);
    Tap("unlockObj");
    EXPECT_EQ(save->playerUnlockCar, ",5,8");
    EXPECT_EQ(save->coinCount, 0);
    tw.Seconds(0.3);
    EXPECT_NE(Coins(), "0");
    tw.Seconds(0.4);
    EXPECT_EQ(Coins(), "0");
}

TEST_F(GarageTest, PurchaseIsRefusedWhenTheBalanceDroppedWhileTheGarageWasOpen) {
    save->SaveCoinCount(1000);
    OpenGarage();
    GoTo(5);
    ASSERT_TRUE(Unlock()->interactable);
    save->SaveCoinCount(999);   // as the debug panel would, behind the garage's back
    // The control was enabled for the old balance and still looks so, which means the press itself
    // has to compare the price again. A refusal also refreshes the control and the coin label to
    // the real 999.
    Tap("unlockObj");
    EXPECT_EQ(save->coinCount, 999);
    EXPECT_EQ(save->playerUnlockCar, "");
    EXPECT_EQ(save->playerCarID, 1);
    EXPECT_EQ(UnlockText(), "1000");
    EXPECT_FALSE(Unlock()->interactable);
    EXPECT_EQ(Background(), "UI/Common/common_btn_dis");
    EXPECT_EQ(Coins(), "999");
    EXPECT_TRUE(Open());
}

TEST_F(GarageTest, RankingCarWaitsForItsLevelAndIsSelectedWithoutBeingListed) {
    // One level short of what car 3 needs: 13 shows the rank to reach, 14 makes the car
    // selectable.
    save->SavePlayerLevel(13);
    OpenGarage();
    GoTo(3);
    EXPECT_EQ(UnlockText(), "Gold 2");
    EXPECT_EQ(IconSprite(), "UI/Wating/ranklevel_3");
    EXPECT_FALSE(Unlock()->interactable);
    EXPECT_EQ(Detail(), "Reach Ranking Gold 2 to Unlock");

    // Reopened on the same car, with the state worked out again for the new level.
    CloseByBackdrop();
    ASSERT_FALSE(Open());
    EXPECT_TRUE(Top("WaitingUI")->activeSelf());
    save->SavePlayerLevel(14);
    Tap("PickCar");
    EXPECT_EQ(CurrentId(), 3);
    EXPECT_EQ(UnlockText(), "Select");
    EXPECT_EQ(IconSprite(), "<hidden>");
    EXPECT_TRUE(Unlock()->interactable);

    Tap("unlockObj");
    EXPECT_EQ(save->playerCarID, 3);
    // A ranking car is earned by level alone, so selecting it leaves the unlock list empty. Unlike
    // a purchase, a selection closes the garage.
    EXPECT_EQ(save->playerUnlockCar, "");
    EXPECT_FALSE(Open());
    EXPECT_TRUE(Top("WaitingUI")->activeSelf());
    EXPECT_TRUE(scene->Find("playerEventObj")->activeSelf());
}

TEST_F(GarageTest, VideoCarIsFreeButOnlyAListedOneCanBeSelected) {
    OpenGarage();
    GoTo(2);
    EXPECT_EQ(UnlockText(), "Free");
    EXPECT_EQ(IconSprite(), "UI/Common/play_icon");
    EXPECT_EQ(Detail(), "Watch a Video to Unlock");
    EXPECT_TRUE(Unlock()->interactable);
    EXPECT_EQ(Background(), "UI/Common/common_btn_nor");
    Tap("unlockObj");   // no ad service, no video: the player is told, and nothing changes
    EXPECT_EQ(TextAt("hud", "alertContentObj"), "No video right now");
    EXPECT_EQ(save->playerCarID, 1);
    EXPECT_EQ(save->playerUnlockCar, "");
    EXPECT_TRUE(Open());
    Tap("AlertOKAction");

    Tap("TogglePickCarView");
    // The list is changed while the garage is closed, since the control's state is worked out
    // again on opening. Being listed turns the car from "Free" into one that can be selected.
    save->SavePlayerUnlockCar(",2");
    Tap("PickCar");
    EXPECT_EQ(UnlockText(), "Select");
    EXPECT_EQ(IconSprite(), "<hidden>");
    EXPECT_EQ(Detail(), "");
    Tap("unlockObj");
    EXPECT_EQ(save->playerCarID, 2);
    EXPECT_FALSE(Open());
    EXPECT_EQ(save->playerUnlockCar, ",2");
}

TEST_F(GarageTest, VideoCarIsUnlockedByAVideoWatchedWhileItIsStillShown) {
    LocalAdClient& ads = ui_test::AddAdService(world, tw.runner, *scene);
    OpenGarage();
    GoTo(2);
    Tap("unlockObj");
    ASSERT_TRUE(ads.isVideoShowing());
    // Called directly, not tapped, to move the row from car 2 to car 5 while the video is still
    // showing.
    pick->RightAction();   // the garage moved on while the video played
    tw.Seconds(PickCarUI::kRebuildSeconds + 0.05);
    ASSERT_TRUE(ui_test::WatchToTheEnd(ads, tw.runner, finger));
    // The video was watched to its end, yet neither car is unlocked, because the car it was
    // started for is no longer the current one.
    EXPECT_EQ(save->playerUnlockCar, "");
    EXPECT_EQ(save->playerCarID, 1);

    Step("leftBtnObj");
    ASSERT_EQ(CurrentId(), 2);
    tw.Seconds(ads.options().videoLoadSeconds);   // the next video loads after the last one closed
    Tap("unlockObj");
    ASSERT_TRUE(ui_test::WatchToTheEnd(ads, tw.runner, finger));
    EXPECT_EQ(save->playerUnlockCar, ",2");   // listed as the first entry, after the empty one
    EXPECT_EQ(save->playerCarID, 2);
    EXPECT_EQ(UnlockText(), "Selected");
    EXPECT_TRUE(Open());
}

TEST_F(GarageTest, ClosingControlAndCardPresses) {
    OpenGarage();
    Tap("title");   // the card's plain surface does not close the garage
    EXPECT_TRUE(Open());
    Tap("TogglePickCarView");
    EXPECT_FALSE(Open());
    Tap("PickCar");
    EXPECT_TRUE(Open());
    CloseByBackdrop();
    EXPECT_FALSE(Open());
    EXPECT_TRUE(Top("WaitingUI")->activeSelf());
}

TEST_F(GarageTest, DragStepsOncePastTheThresholdAndIgnoresMovesDuringAStep) {
    OpenGarage();
    // The optional is dereferenced unchecked, so the garage has to be open with its stage on
    // screen before this line.
    const glm::vec2 start = *finger.ScreenPointOf("carStage");
    const float beyondPress = 12.f;   // past the event system's drag threshold: the drag starts here
    struct Case {
        float move;   // further left after the drag started
        int currentAfter;
    };
    // 1.2² = 1.44 stays within 1.5; 1.3² = 1.69 passes it and brings the next car.
    for (const Case& c : {Case{1.2f, 1}, Case{1.3f, 11}}) {
        SCOPED_TRACE(c.move);
        finger.Down(start);
        // This move only starts the drag and brings no step; the next one supplies the distance
        // under test. The case that stays within the limit runs first, so both cases begin at car
        // 1.
        finger.MoveTo(start - glm::vec2(beyondPress, 0.f));
        finger.MoveTo(start - glm::vec2(beyondPress + c.move, 0.f));
        EXPECT_EQ(pick->willDragScrollForTests(), c.currentAfter != 1);
        finger.Up();
        tw.Seconds(PickCarUI::kRebuildSeconds + 0.05);
        EXPECT_EQ(CurrentId(), c.currentAfter);
    }

    // A long drag to the right: one step back, further moves ignored until the
    // rebuild, then one more step at its next move.
    finger.Down(start);
    // Begins at car 11, index 1. The first move starts the drag, the second steps back to index 0,
    // and the other eight fall within that step and are ignored.
    for (int i = 1; i <= 10; ++i) finger.MoveTo(start + glm::vec2(12.f * float(i), 0.f));
    EXPECT_EQ(pick->currentIndexForTests(), 0);
    tw.Seconds(PickCarUI::kRebuildSeconds + 0.05);
    EXPECT_EQ(CurrentId(), 1);
    // The finger was at 120 and moves by just 1, which alone would stay within 1.5. The step to
    // car 17 therefore relies on distance dragged while moves were being ignored.
    finger.MoveTo(start + glm::vec2(121.f, 0.f));
    finger.Up();
    tw.Seconds(PickCarUI::kRebuildSeconds + 0.05);
    EXPECT_EQ(CurrentId(), 17);
}

TEST_F(GarageTest, ReopeningShowsTheCarCurrentAtClosingEvenWhenClosedMidSlide) {
    OpenGarage();
    Step("rightBtnObj");
    CloseByBackdrop();
    Tap("PickCar");
    EXPECT_EQ(SlotIds(), (std::vector<int>{17, 1, 11, 12, 13}));

    Tap("rightBtnObj");
    CloseByBackdrop();   // before the row is rebuilt
    // Lets the time of the interrupted slide pass while the garage is closed, so reopening cannot
    // depend on a rebuild still to come.
    tw.Seconds(1.0);
    Tap("PickCar");
    tw.Frames(1);
    // The tap had already made car 12 current, so it is in the middle although its slide never
    // finished.
    EXPECT_EQ(SlotIds(), (std::vector<int>{1, 11, 12, 13, 2}));
    // The slide locked the arrows and was cut off before its rebuild; if the lock outlived the
    // closing, the reopened garage could not be browsed.
    EXPECT_TRUE(Under("PickCarUI", "leftBtnObj")->GetComponent<engine::Button>()->interactable);
    Step("rightBtnObj");
    EXPECT_EQ(CurrentId(), 13);
}

}   // namespace
