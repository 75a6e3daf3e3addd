/*
 * Drives the message overlay on a fresh UIFixture per test and judges it by which of its nodes are
 * active. Alert, loading and success displays share one hud node, so the tests pin down which of
 * them replaces, queues behind or outlasts another. The event system is off while loading blocks
 * input and on while an alert waits for its OK.
 */
#include <gtest/gtest.h>

#include "UIFixture.h"
#include "engine/gui/Button.h"
#include "engine/gui/Finger.h"

using ui_test::UIFixture;

namespace {
std::string AlertText(const UIFixture& f) { return f.hud->alertContentObj->GetComponent<engine::Text>()->text; }
}   // namespace

TEST(HUDUI, AlertsQueueAndEachOKShowsTheNext) {
    UIFixture f;
    f.ui->ShowAlert("one");
    f.ui->ShowAlert("two");
    f.ui->ToggleLoading(true);   // while an alert is up, a loading request only queues an empty alert
    EXPECT_TRUE(f.hud->node().activeSelf());
    EXPECT_TRUE(f.hud->alertObj->activeSelf());
    EXPECT_FALSE(f.hud->waitingObj->activeSelf());
    EXPECT_EQ(AlertText(f), "one");
    EXPECT_TRUE(f.eventSystem->activeSelf());   // the OK control can be pressed
    // The queue now holds "two" and the empty text from the loading request, so two presses show
    // them in that order. The third press, after the loop, finds nothing left and switches the
    // whole hud off.
    for (const char* next : {"two", ""}) {
        f.hud->AlertOKAction();
        EXPECT_EQ(AlertText(f), next);
    }
    f.hud->AlertOKAction();
    EXPECT_FALSE(f.hud->node().activeSelf());
}

TEST(HUDUI, ASuccessMarkBlocksTouchesAndHidesItselfAfterOnePointTwoSeconds) {
    UIFixture f;
    engine::Finger finger(f.tw.world, f.tw.runner);
    engine::Node* canvas = f.tw.world.CreateNode("Lobby");
    canvas->AddComponent<engine::Canvas>();
    engine::Node* btn = canvas->CreateChild("playBtn");
    btn->AddComponent<engine::Image>();
    int clicks = 0;
    btn->AddComponent<engine::Button>()->onClick.AddListener([&] { ++clicks; });

    f.ui->ShowHud(HUDCategorySuccess);
    EXPECT_TRUE(f.hud->successObj->activeSelf());
    finger.Tap("playBtn");
    EXPECT_EQ(clicks, 0);
    // After 1.0 s the 1.2 s mark must still be up, and 0.3 s more carries the clock past its end.
    // The final tap then lands, which proves that the earlier count of 0 came from the mark and
    // not from a button the finger could not reach.
    f.tw.Seconds(1.0);
    EXPECT_TRUE(f.hud->node().activeSelf());
    f.tw.Seconds(0.3);
    EXPECT_FALSE(f.hud->node().activeSelf());
    finger.Tap("playBtn");
    EXPECT_EQ(clicks, 1);
}

TEST(HUDUI, AnAlertReplacesTheLoadingOverlayAndUnblocksInput) {
    UIFixture f;
    f.ui->ToggleLoading(true);
    EXPECT_FALSE(f.eventSystem->activeSelf());
    f.ui->ShowAlert("Level up");
    EXPECT_FALSE(f.hud->waitingObj->activeSelf());
    EXPECT_TRUE(f.hud->alertObj->activeSelf());
    EXPECT_TRUE(f.eventSystem->activeSelf());
    f.tw.Seconds(0.5);   // the pop effect settles at full size
    EXPECT_NEAR(f.hud->alertObj->localScale().x, 1.f, 1e-5f);
}
