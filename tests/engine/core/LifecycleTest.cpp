#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {
// Records every lifecycle call it receives, with the node's name.
class Recorder : public Behaviour {
public:
    explicit Recorder(std::vector<std::string>* log) : log_(log) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const char* what) { log_->push_back(node().name() + "." + what); }
    std::vector<std::string>* log_;
};
}   // namespace

TEST(Lifecycle, AwakeAndEnableRunInsideInstantiateAndStartBeforeTheFirstUpdate) {
    std::vector<std::string> log;   // outlives the world, which logs its teardown
    testing_support::TestWorld tw;
    auto t = MakeTemplate("car", [&](Node& root) {
        root.AddComponent<Recorder>(&log);
        root.CreateChild("wheel")->AddComponent<Recorder>(&log);
    });
    tw.world.Instantiate(*t);
    EXPECT_EQ(log, (std::vector<std::string>{"car.Awake", "car.OnEnable", "wheel.Awake", "wheel.OnEnable"}));
    log.clear();
    tw.world.Frame(0.02f);   // exactly one fixed step
    EXPECT_EQ(log, (std::vector<std::string>{"car.Start", "wheel.Start", "car.FixedUpdate", "wheel.FixedUpdate",
                                             "car.Update", "wheel.Update", "car.LateUpdate", "wheel.LateUpdate"}));
}

TEST(Lifecycle, NodeDeactivatedAtOnceStartsOnlyWhenActivated) {
    std::vector<std::string> log;   // outlives the world, which logs its teardown
    testing_support::TestWorld tw;
    Node* n = tw.world.CreateNode("panel");
    n->SetActive(false);
    n->AddComponent<Recorder>(&log);
    tw.Frames(3);
    EXPECT_TRUE(log.empty());
    n->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"panel.Awake", "panel.OnEnable"}));
    tw.world.Frame(0.001f);
    EXPECT_EQ(log.at(2), "panel.Start");
    EXPECT_EQ(log.at(3), "panel.Update");
}

TEST(Lifecycle, ActivationChangesRunEnableAndDisableChildrenFirstOnTheWayDown) {
    std::vector<std::string> log;   // outlives the world, which logs its teardown
    testing_support::TestWorld tw;
    Node* a = tw.world.CreateNode("a");
    a->AddComponent<Recorder>(&log);
    a->CreateChild("b")->AddComponent<Recorder>(&log);
    log.clear();
    a->SetActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"b.OnDisable", "a.OnDisable"}));
    log.clear();
    a->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"a.OnEnable", "b.OnEnable"}));
    log.clear();
    a->GetComponent<Recorder>()->SetEnabled(false);
    tw.Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a.OnDisable", "b.Start", "b.Update", "b.LateUpdate"}));
}

TEST(Lifecycle, DestroyHappensAfterTheFrameAndDelayedDestroyAfterItsDelay) {
    std::vector<std::string> log;   // outlives the world, which logs its teardown
    testing_support::TestWorld tw;
    Node* n = tw.world.CreateNode("x");
    n->AddComponent<Recorder>(&log);
    tw.Frames(1);
    NodeHandle h = n;
    tw.world.Destroy(n, 0.5f);
    tw.Seconds(0.45);
    EXPECT_NE(h, nullptr);
    tw.Seconds(0.1);
    EXPECT_EQ(h, nullptr);
    EXPECT_EQ(log.back(), "x.OnDestroy");
    EXPECT_EQ(log[log.size() - 2], "x.OnDisable");
}

// Drawing must not show a node in the frame that removes it, and must show it
// in every frame before: the node counts as due exactly from the moment its
// destroy falls due (at once without a delay, at the start of the frame in
// which a delay runs out) until it is gone, and so does everything below it.
TEST(Lifecycle, ANodeCountsAsDueForDestroyFromWhenItFallsDueUntilItIsGone) {
    testing_support::TestWorld tw;
    Node* panel = tw.world.CreateNode("panel");
    Node* label = panel->CreateChild("label");
    Node* rescued = panel->CreateChild("rescued");
    Node* other = tw.world.CreateNode("other");
    tw.Frames(1);
    const NodeHandle hp = panel, hl = label;

    tw.world.Destroy(panel);
    EXPECT_TRUE(panel->destroyDue());
    EXPECT_TRUE(label->destroyDueInHierarchy());
    EXPECT_FALSE(label->destroyDue()) << "own flag only on the node asked for";
    EXPECT_FALSE(other->destroyDueInHierarchy());
    rescued->SetParent(nullptr);   // taken out before the end of the frame: it stays, and shows
    EXPECT_FALSE(rescued->destroyDueInHierarchy());
    tw.Frames(1);
    EXPECT_EQ(hp, nullptr);
    EXPECT_EQ(hl, nullptr);
    ASSERT_NE(tw.world.Find("rescued"), nullptr);

    // With a delay: seen from LateUpdate (just before drawing), due only in the last frame.
    struct Watch : Behaviour {
        NodeHandle target;
        std::vector<bool> seen;
        void LateUpdate() override {
            if (Node* n = target.get()) seen.push_back(n->destroyDueInHierarchy());
        }
    };
    auto* watch = other->AddComponent<Watch>();
    watch->target = rescued;
    tw.world.Destroy(rescued, 0.1f);
    EXPECT_FALSE(rescued->destroyDue());
    tw.Seconds(0.2);
    ASSERT_GE(watch->seen.size(), 5u);
    EXPECT_TRUE(watch->seen.back());
    EXPECT_EQ(std::count(watch->seen.begin(), watch->seen.end(), true), 1) << "due in the frame that removes it only";
    EXPECT_EQ(tw.world.Find("rescued"), nullptr);
}

// Deleting a tree inside a frame could pull a node out from under a walk in
// progress; the world refuses, says so, and lets the frame's end remove it.
TEST(Lifecycle, DestroyImmediateInsideAFrameIsAnErrorAndWaitsForTheFrameEnd) {
    testing_support::TestWorld tw;
    struct Culprit : Behaviour {
        NodeHandle victim;
        bool stillThereAfterCall = false;
        void Update() override {
            if (Node* v = victim.get()) {
                world().DestroyImmediate(v);
                stillThereAfterCall = victim != nullptr;
            }
        }
    };
    Node* victim = tw.world.CreateNode("victim");
    auto* culprit = tw.world.CreateNode("culprit")->AddComponent<Culprit>();
    culprit->victim = victim;
    std::vector<std::pair<std::string, LogLevel>> got;
    const int id =
        Log::AddCallback([&](const std::string& m, const std::string&, LogLevel l) { got.emplace_back(m, l); });
    tw.Frames(1);
    Log::RemoveCallback(id);
    EXPECT_TRUE(culprit->stillThereAfterCall);
    EXPECT_EQ(tw.world.Find("victim"), nullptr);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].second, LogLevel::Error);
    EXPECT_NE(got[0].first.find("[World] DestroyImmediate of victim inside a frame"), std::string::npos)
        << got[0].first;

    Node* outside = tw.world.CreateNode("outside");   // between frames it is immediate
    tw.world.DestroyImmediate(outside);
    EXPECT_EQ(tw.world.Find("outside"), nullptr);
}

TEST(Lifecycle, FindByPathWalksFromTheTopLevelOrFromANode) {
    testing_support::TestWorld tw;
    Node* root = tw.world.CreateNode("Root");
    Node* island = root->CreateChild("Map")->CreateChild("Island");
    EXPECT_EQ(tw.world.Find("Root/Map/Island"), island);
    EXPECT_EQ(root->Find("Map/Island"), island);
    EXPECT_EQ(root->Find("Map/Nope"), nullptr);
    EXPECT_EQ(tw.world.Find("Map/Island"), nullptr) << "the world's paths start at a root";
}

TEST(Lifecycle, FixedStepsCatchUpWithABound) {
    std::vector<std::string> log;   // outlives the world, which logs its teardown
    testing_support::TestWorld tw;
    tw.world.CreateNode("Island")->AddComponent<Recorder>(&log);
    tw.world.Frame(0.1f);   // five fixed steps
    EXPECT_EQ(std::count(log.begin(), log.end(), "Island.FixedUpdate"), 5);
    log.clear();
    tw.world.Frame(5.f);   // a stall: bounded, not 250 steps
    EXPECT_EQ(std::count(log.begin(), log.end(), "Island.FixedUpdate"), World::kMaxFixedStepsPerFrame);
}
