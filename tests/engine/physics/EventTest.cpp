// Contact and trigger reports.
#include "PhysicsFixture.h"

using namespace physics_test;
using engine::Node;

TEST_F(PhysicsFixture, TwoCarsDrivingIntoEachOtherReportOneContactEachWithAPointBetweenThem) {
    Floor();
    Node* a = Car("a", {-2.f, 0.f, 0.f}, 90.f);
    Node* b = Car("b", {2.f, 0.f, 0.f}, 270.f);
    auto* ra = a->AddComponent<Recorder>();
    auto* rb = b->AddComponent<Recorder>();
    // Pressing into each other for a while, then resting against each other.
    for (int i = 0; i < 150; ++i) {
        if (i < 40) {
            Rb(a)->SetVelocity({3.f, 0.f, 0.f});
            Rb(b)->SetVelocity({-3.f, 0.f, 0.f});
        }
        Steps(1);
    }
    ASSERT_EQ(ra->Count("contact", b), 1);
    ASSERT_EQ(rb->Count("contact", a), 1);
    for (auto* r : {ra, rb}) {
        for (auto& e : r->log) {
            if (e.what != "contact" || e.other->CompareTag("Car") == false) continue;
            EXPECT_EQ(e.otherBody->name(), "Body");
            ASSERT_FALSE(e.points.empty());
            for (auto& p : e.points) EXPECT_NEAR(p.x, 0.f, 0.05f);
        }
    }
    // Each also touched the floor once, however long it rested on it.
    EXPECT_EQ(ra->Count("contact", world.Find("Floor")), 1);
}
