/*
 * Checks the overlap test between display objects and the claw's choice of a prize, which is built
 * on the same idea of touching boxes. Shapes are placed on the stage through box(), then compared
 * by their bounds on screen, with expected results chosen just inside and just outside the limit.
 * Invalid objects give false and a console line, while a successful grab is seen through the
 * grab_item event.
 */
#include "frameworkFixture.hpp"

#include "utility/collision.hpp"

using namespace game;
using fw_test::Framework;
using fw_test::Recorder;

class Collision : public Framework {
protected:
    // Takes the top left corner, as the cases are easier to read that way, and converts it to the
    // centre newRect expects: xMin 90 with width 10 is placed at 95.
    engine::RectRef box(double xMin, double yMin, double w, double h) {
        auto r = rt().display().newRect(rt().stage(), xMin + w / 2, yMin + h / 2, w, h);
        return r;
    }
};

TEST_F(Collision, BoxesOverlapWhenTheyShareAnyPointOnScreen) {
    struct Case {
        const char* what;
        double ax, ay, aw, ah, bx, by, bw, bh;
        bool hit;
    };
    const Case cases[] = {
        {"edges meet at x = 100", 90, 0, 10, 10, 100, 0, 10, 10, true},
        {"one unit apart", 90, 0, 10, 10, 101, 0, 10, 10, false},
        {"corners meet", 0, 0, 10, 10, 10, 10, 10, 10, true},
        {"apart vertically", 0, 0, 10, 10, 0, 11, 10, 10, false},
        {"inside", 0, 0, 100, 100, 40, 40, 10, 10, true},
        {"plain overlap", 0, 0, 10, 10, 5, 5, 10, 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto a = box(c.ax, c.ay, c.aw, c.ah), b = box(c.bx, c.by, c.bw, c.bh);
        // Asked both ways round, because the answer must not depend on which object comes first.
        EXPECT_EQ(collision::isColliding(a, b), c.hit);
        EXPECT_EQ(collision::isColliding(b, a), c.hit);
    }
}

TEST_F(Collision, BoundsGoThroughRotationScaleAndGroups) {
    // A 10 x 10 square turned 45 degrees reaches 7.07 from its centre.
    auto turned = box(-5, -5, 10, 10);
    turned->rotation = 45;
    EXPECT_TRUE(collision::isColliding(turned, box(6.9, -1, 5, 2)));
    EXPECT_FALSE(collision::isColliding(turned, box(7.2, -1, 5, 2)));

    // A group moved and scaled carries its children with it.
    auto g = rt().display().newGroup(rt().stage());
    // Centred on the group's origin, so at scale 2 it spans 190 to 210 on screen. A box starting
    // at 210 touches that edge; one at 211 does not.
    rt().display().newRect(g, 0, 0, 10, 10);
    g->setPosition(200, 200);
    g->setScale(2, 2);
    EXPECT_TRUE(collision::isColliding(g, box(210, 200, 5, 5)));
    EXPECT_FALSE(collision::isColliding(g, box(211, 200, 5, 5)));
}

TEST_F(Collision, MissingOrRemovedObjectsAreInvalid) {
    engine::console::Capture cap;
    auto a = box(0, 0, 10, 10), gone = box(0, 0, 10, 10);
    // The reference outlives the removal, so this is a non-null object that is no longer on
    // display, a separate case from nullptr.
    gone->removeSelf();
    EXPECT_FALSE(collision::isColliding(a, nullptr));
    EXPECT_FALSE(collision::isColliding(a, gone));
    EXPECT_EQ(cap.count("INVALID"), 2u);
}

TEST_F(Collision, ClawGrabsTheFirstUntouchedPrizeOnly) {
    Recorder rec(rt().bus(), {"grab_item"});
    // The claw covers x 100 to 150 and y 100 to 120. Both boxes of the prizes at 110, 120 and 130
    // overlap it, so only list order decides between them; the one at 400 is out of reach.
    auto claw = box(100, 100, 50, 20);
    auto prize = [&](double x) {
        return collision::ClawPrize{box(x, 110, 20, 30), box(x + 5, 115, 10, 10), false, false};
    };
    std::vector<collision::ClawPrize> prizes = {prize(400), prize(110), prize(120), prize(130)};

    EXPECT_TRUE(collision::checkItemsCollidingWithClaw(claw, prizes));
    ASSERT_EQ(rec.events.size(), 1u);
    EXPECT_EQ(rec.events[0].object("target"), prizes[1].target);

    // Held or falling prizes are passed over even while they overlap.
    rec.clear();
    // The flags are set by hand here; with the second and third prizes excluded, the fourth is the
    // first one left.
    prizes[1].pickedUp = true;
    prizes[2].dropped = true;
    EXPECT_TRUE(collision::checkItemsCollidingWithClaw(claw, prizes));
    ASSERT_EQ(rec.events.size(), 1u);
    EXPECT_EQ(rec.events[0].object("target"), prizes[3].target);

    rec.clear();
    prizes[3].pickedUp = true;
    EXPECT_FALSE(collision::checkItemsCollidingWithClaw(claw, prizes));
    // A null claw is a plain false, with no event.
    EXPECT_FALSE(collision::checkItemsCollidingWithClaw(nullptr, prizes));
    EXPECT_TRUE(rec.events.empty());
}
