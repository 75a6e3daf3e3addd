/*
 * Checks the pause state and the target frame rate, both of which are read from Application
 * without naming a world. A listener writes each pause call into a log, so one comparison covers
 * who was told, in which order and how often. The tests put both settings back to their normal
 * values before they end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/World.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {
class PauseListener : public Behaviour {
public:
    explicit PauseListener(std::vector<std::string>* log) : log_(log) {}
    void OnApplicationPause(bool paused) override {
        log_->push_back(node().name() + (paused ? ".paused" : ".resumed"));
    }

private:
    // Not owned. The test declares the log before the world so that it outlives the listeners.
    std::vector<std::string>* log_;
};
}   // namespace

TEST(Application, PauseAndResumeReachEveryActiveBehaviourOncePerChange) {
    std::vector<std::string> log;
    testing_support::TestWorld tw;
    tw.world.CreateNode("started")->AddComponent<PauseListener>(&log);
    tw.Frames(1);
    tw.world.CreateNode("fresh")->AddComponent<PauseListener>(&log);   // awake, not yet started
    Node* hidden = tw.world.CreateNode("hidden");
    hidden->AddComponent<PauseListener>(&log);
    hidden->SetActive(false);
    // Neither this one nor the hidden node may appear in the log: a disabled behaviour and an
    // inactive node are both passed over.
    tw.world.CreateNode("disabled")->AddComponent<PauseListener>(&log)->SetEnabled(false);

    Application::SetPaused(tw.world, true);
    Application::SetPaused(tw.world, true);   // a repeated report is not a change
    EXPECT_TRUE(Application::isPaused());
    Application::SetPaused(tw.world, false);
    EXPECT_FALSE(Application::isPaused());
    EXPECT_EQ(log, (std::vector<std::string>{"started.paused", "fresh.paused", "started.resumed", "fresh.resumed"}));
}

TEST(Application, TargetFrameRateFallsBackToTheDefaultForNonPositiveValues) {
    testing_support::TestWorld tw;
    EXPECT_EQ(Application::targetFrameRate(), Application::kDefaultFrameRate);
    Application::SetTargetFrameRate(30);
    EXPECT_EQ(Application::targetFrameRate(), 30);
    // Starting from 30 shows that zero really restores the default and is not just ignored.
    Application::SetTargetFrameRate(0);
    EXPECT_EQ(Application::targetFrameRate(), Application::kDefaultFrameRate);
}
