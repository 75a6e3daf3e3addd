#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UITestSupport.h"
#include "engine/gui/Button.h"
#include "engine/gui/CanvasGroup.h"
#include "engine/gui/EventSystem.h"
#include "engine/gui/Finger.h"
#include "engine/gui/PointerEvents.h"
#include "support/TestWorld.h"

using namespace engine;
using gui_test::MakeCanvas;
using gui_test::MakeElement;

namespace {

class NeverHit : public Behaviour, public HitTestFilter {
public:
    bool IsRaycastLocationValid(const glm::vec2&, const Camera*) const override { return false; }
};

// Records what reaches it, with the drag positions projected onto its plane
// the way the steering surface reads them.
class DragProbe : public Behaviour,
                  public IPointerDownHandler,
                  public IPointerUpHandler,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IEndDragHandler {
public:
    std::vector<std::string> log;
    std::vector<glm::vec3> points;
    std::vector<Node*> under;

    void OnPointerDown(const PointerEventData&) override { log.push_back("down"); }
    void OnPointerUp(const PointerEventData&) override { log.push_back("up"); }
    void OnBeginDrag(const PointerEventData& e) override { Record("begin", e); }
    void OnDrag(const PointerEventData& e) override { Record("drag", e); }
    void OnEndDrag(const PointerEventData& e) override { Record("end", e); }

private:
    void Record(const char* what, const PointerEventData& e) {
        log.push_back(what);
        glm::vec3 p(0.f);
        if (e.pointerCurrentRaycast)
            if (auto* rt = e.pointerCurrentRaycast->GetComponent<RectTransform>())
                ScreenPointToWorldPointInRectangle(*rt, e.position, e.pressEventCamera, p);
        points.push_back(p);
        under.push_back(e.pointerCurrentRaycast);
    }
};

struct Scene {
    testing_support::TestWorld tw;
    Finger finger{tw.world, tw.runner};
    Node* canvas = MakeCanvas(tw.world);
    Node* buttonNode = MakeElement(*canvas, "playBtn", {200, 100});
    Button* button = buttonNode->AddComponent<Button>();
    int clicks = 0;

    Scene() {
        button->onClick.AddListener([this] { ++clicks; });
    }
};

}   // namespace

TEST(EventSystem, APressOnAButtonClicksItOnce) {
    Scene s;
    ASSERT_TRUE(s.finger.Tap("playBtn"));
    EXPECT_EQ(s.clicks, 1);
    // Pressing beside it, or pressing and releasing somewhere else, is no click.
    s.finger.Tap({20, 20});
    s.finger.Down(*s.finger.ScreenPointOf("playBtn"));
    s.finger.MoveTo({20, 20});
    s.finger.Up();
    EXPECT_EQ(s.clicks, 1);
    EXPECT_FALSE(s.finger.Tap("noSuchButton"));
}

TEST(EventSystem, APanelOnTopTakesThePressUnlessItsHitTestFilterLetsItThrough) {
    Scene s;
    Node* cover = MakeElement(*s.canvas, "cover", {400, 400});   // later sibling: drawn over the button
    s.finger.Tap("playBtn");
    EXPECT_EQ(s.clicks, 0);

    cover->AddComponent<NeverHit>();
    s.finger.Tap("playBtn");
    EXPECT_EQ(s.clicks, 1);

    // A later canvas lies over the first one, whatever the tree order inside.
    Node* overlay = MakeCanvas(s.tw.world, "Overlay");
    MakeElement(*overlay, "blocker", {720, 1280});
    s.finger.Tap("playBtn");
    EXPECT_EQ(s.clicks, 1);
    overlay->GetComponent<Canvas>()->sortingOrder = -1;   // now behind
    s.finger.Tap("playBtn");
    EXPECT_EQ(s.clicks, 2);
}

// A press in the frame that removes a panel goes to what lies under it: the
// panel is due to go, though it lives until the end of that frame.
TEST(EventSystem, APanelOnItsWayOutTakesNoPress) {
    Scene s;
    Node* cover = MakeElement(*s.canvas, "cover", {400, 400});
    Node* overlay = MakeCanvas(s.tw.world, "Overlay");
    Node* blocker = MakeElement(*overlay, "blocker", {720, 1280});
    const glm::vec2 at = *s.finger.ScreenPointOf("playBtn");
    EventSystem& events = EventSystem::Of(s.tw.world);
    EXPECT_EQ(events.RaycastTop(s.tw.world, at), blocker);
    s.tw.world.Destroy(overlay);   // a whole canvas
    EXPECT_EQ(events.RaycastTop(s.tw.world, at), cover);
    s.tw.world.Destroy(cover);   // an element of a canvas that stays
    EXPECT_EQ(events.RaycastTop(s.tw.world, at), s.buttonNode);
    const NodeHandle stillThere = cover;
    ASSERT_NE(stillThere, nullptr);
    s.finger.Tap(at);
    EXPECT_EQ(s.clicks, 1);
    EXPECT_EQ(stillThere, nullptr);
}

TEST(EventSystem, SwitchedOffNothingIsPressedAndBackOnItWorksAgain) {
    Scene s;
    Node* esNode = s.tw.world.CreateNode("EventSystem");
    esNode->AddComponent<EventSystemNode>();
    esNode->SetActive(false);
    s.finger.Tap("playBtn");
    EXPECT_EQ(s.clicks, 0);
    EXPECT_FALSE(s.button->isPressed());
    esNode->SetActive(true);
    s.finger.Tap("playBtn");
    EXPECT_EQ(s.clicks, 1);
}

TEST(EventSystem, ButtonsThatAreNotInteractableSwallowThePressWithoutClicking) {
    Scene s;
    Node* under = MakeElement(*s.canvas, "under", {600, 600});
    s.buttonNode->SetParent(MakeElement(*s.canvas, "holder", {720, 1280}, {0, 0}, false));   // over "under"
    int underClicks = 0;
    under->AddComponent<Button>()->onClick.AddListener([&] { ++underClicks; });
    s.button->interactable = false;
    s.finger.Tap("playBtn");
    EXPECT_EQ(s.clicks, 0);
    EXPECT_EQ(underClicks, 0);
    s.button->interactable = true;
    s.buttonNode->AddComponent<CanvasGroup>()->interactable = false;
    s.finger.Tap("playBtn");
    EXPECT_EQ(s.clicks, 0);
}

TEST(EventSystem, ADragDeliversBeginMovesAndEndProjectedOntoTheElementPlane) {
    Scene s;
    Node* surface = MakeElement(*s.canvas, "steer", {720, 1280});
    auto* probe = surface->AddComponent<DragProbe>();
    // From the centre, 100 pixels up the screen in 4 moves; the first move
    // (25 px) is past the drag threshold, so every move is a drag step.
    ASSERT_TRUE(s.finger.Drag("steer", {0, -100}, 4));
    std::vector<std::string> expected{"down", "begin", "drag", "drag", "drag", "drag", "up", "end"};
    EXPECT_EQ(probe->log, expected);
    ASSERT_EQ(probe->points.size(), 6u);
    EXPECT_NEAR(probe->points[1].y - 640, 25, 1e-3f);   // up the screen is +y on the plane
    EXPECT_NEAR(probe->points[4].y - 640, 100, 1e-3f);
    EXPECT_NEAR(probe->points[4].x, 360, 1e-3f);
    EXPECT_EQ(probe->under.back(), surface);

    // A press that moves less than the threshold is no drag.
    probe->log.clear();
    s.finger.Drag("steer", {5, 0}, 2);
    EXPECT_EQ(probe->log, (std::vector<std::string>{"down", "up"}));
}

TEST(EventSystem, SwitchingOffMidDragEndsTheDrag) {
    Scene s;
    Node* surface = MakeElement(*s.canvas, "steer", {720, 1280});
    auto* probe = surface->AddComponent<DragProbe>();
    s.finger.Down({360, 640});
    s.finger.MoveTo({360, 600});
    EventSystem::Of(s.tw.world).SetEnabled(false);
    EXPECT_EQ(probe->log.back(), "end");
    s.finger.Up();
    EXPECT_EQ(probe->log.back(), "end");
}

// A handler may switch input off while its own event is being delivered (the
// loading overlay does so): the press ends there, up and end-drag once, and
// nothing more of it arrives.
TEST(EventSystem, AHandlerSwitchingInputOffEndsItsOwnPressThere) {
    class SwitchOff : public DragProbe {
    public:
        std::string at;
        void OnPointerDown(const PointerEventData& e) override {
            DragProbe::OnPointerDown(e);
            Maybe("down");
        }
        void OnBeginDrag(const PointerEventData& e) override {
            DragProbe::OnBeginDrag(e);
            Maybe("begin");
        }
        void OnDrag(const PointerEventData& e) override {
            DragProbe::OnDrag(e);
            Maybe("drag");
        }
        void Maybe(const char* what) {
            if (at == what) EventSystem::Of(world()).SetEnabled(false);
        }
    };
    struct Case {
        const char* at;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"down", {"down", "up"}},
        {"begin", {"down", "begin", "up", "end"}},
        {"drag", {"down", "begin", "drag", "up", "end"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        Scene s;
        Node* surface = MakeElement(*s.canvas, "steer", {720, 1280});
        auto* probe = surface->AddComponent<SwitchOff>();
        probe->at = c.at;
        s.finger.Down({360, 640});
        s.finger.MoveTo({360, 600});
        s.finger.MoveTo({360, 560});
        s.finger.Up();
        EXPECT_EQ(probe->log, c.log);
        EventSystem::Of(s.tw.world).SetEnabled(true);
        probe->at.clear();
        probe->log.clear();
        s.finger.Drag("steer", {0, -60}, 3);   // the next press works as ever
        EXPECT_EQ(probe->log.front(), "down");
        EXPECT_EQ(probe->log.back(), "end");
    }
}

TEST(EventSystem, ADragOnAButtonThatADragSurfaceTakesCancelsTheClick) {
    Scene s;
    Node* surface = MakeElement(*s.canvas, "steer", {720, 1280});
    s.buttonNode->SetParent(surface);   // the button sits on the surface
    auto* probe = surface->AddComponent<DragProbe>();
    s.finger.Drag("playBtn", {0, -60}, 3);
    EXPECT_EQ(s.clicks, 0);
    EXPECT_EQ(probe->log.front(), "begin");
    EXPECT_EQ(probe->log.back(), "end");
}

TEST(EventSystem, AScopedNameFindsTheElementOfThatScreenWhenTwoShareAName) {
    Scene s;   // its canvas holds "playBtn"
    Node* panel = MakeCanvas(s.tw.world, "DebugPanel", 1);
    Node* other = MakeElement(*MakeElement(*panel, "Items", {300, 300}), "playBtn", {100, 50});
    int panelClicks = 0;
    other->AddComponent<Button>()->onClick.AddListener([&] { ++panelClicks; });

    EXPECT_EQ(Finger::FindUINode(s.tw.world, "playBtn"), s.buttonNode);
    EXPECT_EQ(Finger::FindUINode(s.tw.world, "DebugPanel/playBtn"), other);
    EXPECT_EQ(Finger::FindUINode(s.tw.world, "DebugPanel/Items/playBtn"), other);
    EXPECT_EQ(Finger::FindUINode(s.tw.world, "Items/DebugPanel/playBtn"), nullptr)
        << "scopes in order, outermost first";
    EXPECT_EQ(Finger::FindUINode(s.tw.world, "Lobby/playBtn"), nullptr);
    ASSERT_TRUE(s.finger.Tap("DebugPanel/playBtn"));
    EXPECT_EQ(panelClicks, 1);
    EXPECT_EQ(s.clicks, 0);
}
