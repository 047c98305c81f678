#include "testRuntime.hpp"

#include <gtest/gtest.h>

#include "engine/Console.hpp"

#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A world on a fresh runtime, with a scene-like view group on the stage, and a log of the
// collision reports as "name1+name2" (world-wide) and "target>other" (per object).
struct World {
    std::unique_ptr<Runtime> rt = testing_support::makeRuntime();
    Physics& physics = rt->physics();
    GroupRef view = std::make_shared<Group>();
    std::vector<std::string> log;
    Handler onWorld = makeListener([this](const Event& e) {
        log.push_back(e.object("object1")->name + "+" + e.object("object2")->name);
    });

    explicit World(double gravityY = 35) {
        rt->stage()->insert(view);
        physics.start(0, gravityY);
        rt->bus().addEventListener(Physics::kCollisionEvent, onWorld);
    }
    ObjectRef rect(const std::string& name, double x, double y, double w, double h, BodyDef def = {},
                   const GroupRef& parent = nullptr) {
        auto r = std::make_shared<RectShape>(w, h);
        r->name = name;
        r->setPosition(x, y);
        (parent ? parent : view)->insert(r);
        EXPECT_TRUE(physics.addBody(r, def));
        return r;
    }
    ObjectRef ball(const std::string& name, double x, double y, double radius = 10, BodyDef def = {},
                   const GroupRef& parent = nullptr) {
        def.type = BodyType::Dynamic;
        def.shape = ShapeKind::Circle;
        def.radius = radius;
        return rect(name, x, y, 2 * radius, 2 * radius, def, parent);
    }
    void listen(const ObjectRef& o) {
        o->addEventListener(Physics::kCollisionEvent, makeListener([this](const Event& e) {
                                log.push_back(e.object("target")->name + ">" + e.object("other")->name);
                            }));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            rt->frame();
    }
};

// A body that lands without bouncing, so that it touches once.
BodyDef dead() {
    BodyDef d;
    d.bounce = 0;
    return d;
}

BodyDef sensor(BodyType type = BodyType::Static) {
    BodyDef d;
    d.type = type;
    d.isSensor = true;
    return d;
}

// A scene's table: a floor at y 900 and a ball of radius 10 at (384, ballY), both in the view.
ObjectRef floorAndBall(Physics& physics, const GroupRef& view, double ballY) {
    auto floor = std::make_shared<RectShape>(300, 20);
    floor->setPosition(384, 900);
    view->insert(floor);
    physics.addBody(floor, {});
    auto ball = std::make_shared<RectShape>(20, 20);
    ball->setPosition(384, ballY);
    view->insert(ball);
    BodyDef d;
    d.type = BodyType::Dynamic;
    d.shape = ShapeKind::Circle;
    d.radius = 10;
    physics.addBody(ball, d);
    return ball;
}

} // namespace

TEST(Physics, DynamicBodiesMoveTheirObjectsAndCodeMovesStaticBodies) {
    World w;
    // A free fall under 35 m/s^2 for one second covers about 17.5 m = 525 units.
    auto faller = w.ball("faller", 100, 0);
    // A platform placed far away and then moved under the second ball by code.
    auto platform = w.rect("platform", 600, 900, 200, 20);
    auto rider = w.ball("rider", 400, 800);
    platform->x = 400;
    // A static bar turned by code turns its body.
    auto bar = w.rect("bar", 650, 300, 100, 10);
    bar->rotation = 90;
    w.frames(30);

    EXPECT_NEAR(faller->y, 525, 20);
    EXPECT_EQ(faller->x, 100);
    EXPECT_NEAR(rider->y, 900 - 10 - 10, 1.5) << "rests on the platform where code put it";
    EXPECT_EQ(platform->x, 400) << "a static body never writes its object";
    const auto outlines = w.physics.debugOutlines();
    ASSERT_EQ(outlines.size(), 4u);
    const BodyOutline& barOutline = outlines[3];
    double yMin = 1e9, yMax = -1e9;
    for (const Vec2& p : barOutline.points) {
        yMin = std::min(yMin, p.y);
        yMax = std::max(yMax, p.y);
    }
    EXPECT_NEAR(yMax - yMin, 100, 0.01) << "the bar's body stands upright";

    // A body at rest leaves its object's numbers exactly as code set them.
    auto waiting = w.ball("waiting", 725, 896, 10, [] {
        BodyDef d;
        d.gravityScale = 0;
        return d;
    }());
    w.frames(10);
    EXPECT_EQ(waiting->x, 725);
    EXPECT_EQ(waiting->y, 896);
    EXPECT_EQ(waiting->rotation, 0);
}

// Resting bodies sleep; whatever code moves wakes what it touched and what it now overlaps,
// so a ball asleep on a platform falls when the platform is taken away, and a ball asleep on
// the floor is hit by a bar turned into it.
TEST(Physics, CodeMovesWakeRestingBodies) {
    World w;
    auto platform = w.rect("platform", 200, 600, 120, 20);
    auto ball = w.ball("ball", 200, 560, 10, dead());
    w.rect("floor", 384, 1000, 768, 20);
    auto sleeper = w.ball("sleeper", 500, 970, 10, dead());
    auto bar = w.rect("bar", 500, 900, 200, 20);
    w.frames(90); // three seconds: both balls at rest, long past Box2D's time to sleep
    const double restY = ball->y;
    EXPECT_NEAR(restY, 600 - 10 - 10, 1.5);

    platform->x = 700; // taken away from under the ball
    w.frames(15);
    EXPECT_GT(ball->y, restY + 20) << "the ball falls once its platform is gone";

    const double sleeperX = sleeper->x;
    bar->y = 970; // dropped onto the resting ball: it is pushed out of the bar
    w.frames(15);
    EXPECT_NE(sleeper->x + sleeper->y, sleeperX + 970) << "the bar moved into the ball moves it";
}

TEST(Physics, SensorsReportBothWaysAndPushNothing) {
    World w;
    auto free = w.ball("free", 100, 100);
    auto through = w.ball("through", 300, 100);
    auto gate = w.rect("gate", 300, 300, 200, 20, sensor());
    w.listen(through);
    w.listen(gate);
    w.frames(30);

    EXPECT_EQ(w.log, (std::vector<std::string>{"through+gate", "through>gate", "gate>through"}));
    EXPECT_GT(through->y, 400) << "fell through the sensor";
    EXPECT_EQ(through->y, free->y) << "the sensor slowed nothing";
    EXPECT_TRUE(w.physics.isSensor(*gate));
    EXPECT_FALSE(w.physics.isSensor(*free));

    // A dynamic sensor of no gravity, driven by code across static sensors, reports meeting
    // them and is not moved by physics.
    World field(0);
    BodyDef coinDef = sensor(BodyType::Dynamic);
    auto coin = field.rect("coin", 100, 500, 24, 70, coinDef);
    field.rect("hole", 100, 300, 50, 50, sensor(BodyType::Dynamic));
    for (int i = 0; i < 20; ++i) {
        coin->y -= 13;
        field.frames(1);
    }
    EXPECT_EQ(field.log, (std::vector<std::string>{"coin+hole"}));
    EXPECT_EQ(coin->y, 500 - 20 * 13);
}

TEST(Physics, SwitchedOffBodiesAndRemovedObjectsReportNoMore) {
    World w;
    auto ground = w.rect("ground", 384, 1000, 768, 40, dead());
    auto off = w.ball("off", 100, 900, 10, dead());
    auto removed = w.ball("removed", 300, 900, 10, dead());
    auto kept = w.ball("kept", 500, 900, 10, dead());
    w.physics.setBodyActive(*off, false);
    removed->removeSelf();
    EXPECT_FALSE(w.physics.hasBody(*removed));
    w.frames(30);

    EXPECT_EQ(w.log, (std::vector<std::string>{"ground+kept"}));
    EXPECT_EQ(off->y, 900) << "a switched-off body does not move";
    EXPECT_FALSE(w.physics.hasBody(*removed));
    EXPECT_EQ(w.physics.bodyCount(), 3u);

    // Switched on again, the body starts from where code has put its object meanwhile.
    off->x = 200;
    w.physics.setBodyActive(*off, true);
    EXPECT_TRUE(w.physics.isBodyActive(*off));
    w.frames(30);
    EXPECT_EQ(w.log, (std::vector<std::string>{"ground+kept", "ground+off"}));
    EXPECT_NEAR(off->x, 200, 0.5);

    // removeBody takes the body alone; the object stays.
    EXPECT_TRUE(w.physics.removeBody(*kept));
    EXPECT_FALSE(w.physics.removeBody(*kept));
    EXPECT_FALSE(kept->isRemoved());
    EXPECT_EQ(w.physics.bodyCount(), 2u);
    (void)ground;
}

// Handlers run after the world has stepped: they can add and remove bodies and stop the world,
// and a report that an earlier handler made stale is dropped.
TEST(Physics, HandlersRunAfterTheStepAndMayChangeTheWorld) {
    struct Case {
        const char* what;
        std::function<void(World&, const ObjectRef& ball)> onFirst;
        size_t reports;
    };
    const std::vector<Case> cases = {
        {"switch the ball off", [](World& w, const ObjectRef& b) { w.physics.setBodyActive(*b, false); }, 1},
        {"remove the ball's object", [](World&, const ObjectRef& b) { b->removeSelf(); }, 1},
        {"remove the ball's body", [](World& w, const ObjectRef& b) { w.physics.removeBody(*b); }, 1},
        {"stop the world", [](World& w, const ObjectRef&) { w.physics.stop(); }, 1},
        {"do nothing", [](World&, const ObjectRef&) {}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        // The ball starts touching a hole and the ground: both contacts begin in one step.
        auto ball = w.ball("ball", 384, 500, 10, dead());
        w.rect("hole", 384, 500, 70, 70, sensor());
        w.rect("ground", 384, 520, 768, 20);
        bool first = true;
        ObjectRef added;
        w.rt->bus().addEventListener(Physics::kCollisionEvent, makeListener([&](const Event&) {
                                         if (!first) return;
                                         first = false;
                                         // Box2D refuses new bodies while it steps.
                                         if (w.physics.isStarted()) {
                                             added = w.rect("added", 50, 50, 10, 10);
                                             EXPECT_TRUE(w.physics.hasBody(*added));
                                         }
                                         c.onFirst(w, ball);
                                     }));
        w.frames(3);
        EXPECT_EQ(w.log.size(), c.reports);
        w.frames(3); // and the world steps on, or stays stopped, without trouble
    }
}

TEST(Physics, TheSameInputGivesTheSameGame) {
    auto play = [] {
        World w(85);
        for (int row = 0; row < 10; ++row)
            for (int col = 0; col < 7; ++col) {
                BodyDef peg;
                peg.shape = ShapeKind::Circle;
                peg.radius = 5;
                peg.friction = 0;
                w.rect("peg", 127 + 85 * col + (row % 2) * 42, 137 + 82 * row, 10, 10, peg);
            }
        w.rect("ground", 384, 1047, 768, 50);
        BodyDef coin;
        coin.density = 3;
        coin.friction = 0;
        coin.bounce = 0;
        auto c = w.ball("coin", 333, 60, 22, coin);
        std::vector<double> track;
        for (int i = 0; i < 150; ++i) {
            w.frames(1);
            track.insert(track.end(), {c->x, c->y, c->rotation});
        }
        return std::make_pair(track, w.log.size());
    };
    const auto a = play(), b = play();
    EXPECT_EQ(a.first, b.first);
    EXPECT_EQ(a.second, b.second);
    EXPECT_GT(a.second, 3u) << "the coin met pegs on its way";
}

// Impulse 25 on a ball of radius 10 and density 1 (pi / 9 kg) makes 71.6 m/s, 2.39 m in one
// 30th of a second: more than Box2D lets a body travel in one step.
TEST(Physics, TheStrongestLaunchIsNotClipped) {
    const double mass = M_PI / 9, speed = 25 / mass * Physics::kUnitsPerMetre; // units per second
    for (int subSteps : {Physics::kDefaultSubSteps, 1}) {
        SCOPED_TRACE(subSteps);
        World w;
        w.physics.setSubSteps(subSteps);
        auto ball = w.ball("ball", 725, 896);
        EXPECT_NEAR(w.physics.mass(*ball), mass, 1e-4);
        w.physics.applyLinearImpulse(*ball, 0, -25, ball->x, ball->y + 15);
        w.frames(1);
        const double rise = 896 - ball->y, expected = speed / 30 - 0.5 * 35 * 30 / 900.0;
        if (subSteps == 1)
            EXPECT_NEAR(rise, 60, 0.5) << "one step a frame is held to 2 m";
        else
            EXPECT_NEAR(rise, expected, 0.5);
        EXPECT_NEAR(ball->x, 725, 1e-3) << "an impulse through the centre does not push sideways";
    }
}

// A scene's view slides in from the right while its ball falls onto its floor: the bodies stay
// in the view's own coordinates, also through a nested group.
TEST(Physics, BodiesKeepTheirPlacesWhileTheViewSlides) {
    auto run = [](bool slide) {
        World w;
        auto inner = std::make_shared<Group>();
        inner->setPosition(100, 200);
        w.view->insert(inner);
        w.view->x = slide ? 768 : 0;
        w.rect("floor", 384, 900, 300, 20);
        auto ball = w.ball("ball", 284, 500, 10, {}, inner); // at (384, 700) in the view
        for (int i = 0; i < 30; ++i) {
            if (slide) w.view->x = std::max(0.0, w.view->x - 768 / 12.0);
            w.frames(1);
        }
        const auto outlines = w.physics.debugOutlines();
        return std::make_tuple(ball->x, ball->y, outlines.at(1).centre.x);
    };
    const auto [x0, y0, cx0] = run(false);
    const auto [x1, y1, cx1] = run(true);
    EXPECT_NEAR(y0, 900 - 10 - 10 - 200, 1.5) << "rests on the floor";
    EXPECT_EQ(x0, x1);
    EXPECT_EQ(y0, y1);
    EXPECT_NEAR(cx0, 384, 1e-3) << "outlines are drawn where the objects show";
    EXPECT_NEAR(cx1, cx0, 1e-3);

    // A real slide: the new scene builds its bodies while its view stands off screen.
    auto rt = testing_support::makeRuntime();
    struct Table : Scene {
        Runtime* rt = nullptr;
        ObjectRef ball;
        void create(const Fields&) override {
            rt->physics().start(0, 35);
            ball = floorAndBall(rt->physics(), view, 700);
        }
        void hide() override { rt->physics().stop(); }
    };
    Table* table = nullptr;
    rt->scenes().registerScene("table", [&] {
        auto t = std::make_unique<Table>();
        t->rt = rt.get();
        table = t.get();
        return t;
    });
    rt->scenes().registerScene("empty", [] { return std::make_unique<Scene>(); });
    rt->scenes().gotoScene("table", Effect::SlideLeft);
    rt->advance(1000);
    ASSERT_NE(table, nullptr);
    EXPECT_NEAR(table->ball->x, x0 + 100, 1e-3);
    EXPECT_NEAR(table->ball->y, y0 + 200, 0.05);
    // Leaving stops the world in the hidden moment; the next frames have nothing to step.
    rt->scenes().gotoScene("empty", Effect::SlideRight);
    rt->advance(1000);
    EXPECT_FALSE(rt->physics().isStarted());
    EXPECT_EQ(rt->physics().bodyCount(), 0u);
}

// Once a change away from a scene is asked for, its bodies stop: a ball about to land during
// the slide out neither moves nor reports, and the next scene that starts the world runs it.
TEST(Physics, TheSceneLeftReportsNothingWhileTheChangeRuns) {
    auto rt = testing_support::makeRuntime();
    struct Drop : Scene {
        Runtime* rt = nullptr;
        ObjectRef ball;
        int landings = 0;
        void create(const Fields&) override {
            rt->physics().start(0, 35);
            ball = floorAndBall(rt->physics(), view, 860);
            ball->addEventListener(Physics::kCollisionEvent,
                                   makeListener([this](const Event&) { ++landings; }));
        }
    };
    Drop* drop = nullptr;
    rt->scenes().registerScene("drop", [&] {
        auto d = std::make_unique<Drop>();
        d->rt = rt.get();
        drop = d.get();
        return d;
    });
    rt->scenes().registerScene("empty", [] { return std::make_unique<Scene>(); });
    rt->scenes().recycleOnSceneChange = false;
    rt->scenes().gotoScene("drop", Effect::None);
    rt->frame();
    ASSERT_NE(drop, nullptr);
    const double y = drop->ball->y;
    rt->scenes().gotoScene("empty", Effect::SlideRight);
    rt->advance(1000);
    EXPECT_EQ(drop->landings, 0);
    EXPECT_EQ(drop->ball->y, y);
    EXPECT_TRUE(rt->physics().isPaused());

    // Back on the kept scene, its world runs again and the ball lands.
    rt->scenes().gotoScene("drop", Effect::None);
    rt->advance(1000);
    EXPECT_FALSE(rt->physics().isPaused());
    EXPECT_GE(drop->landings, 1);
}

TEST(Physics, PauseStopAndBadInput) {
    World w;
    auto ball = w.ball("ball", 100, 100);
    w.physics.pause();
    w.frames(10);
    EXPECT_EQ(ball->y, 100);
    EXPECT_TRUE(w.physics.isPaused());
    w.physics.resume();
    w.frames(10);
    EXPECT_GT(ball->y, 100);

    console::Capture capture;
    BodyDef concave;
    concave.shape = ShapeKind::Polygon;
    concave.points = {{0, 0}, {50, 0}, {10, 10}, {0, 50}};
    BodyDef noRadius;
    noRadius.shape = ShapeKind::Circle;
    auto a = w.rect("a", 300, 300, 40, 40, concave);
    auto b = w.rect("b", 400, 300, 40, 40, noRadius);
    EXPECT_EQ(capture.lines().size(), 2u);
    EXPECT_TRUE(w.physics.hasBody(*a));
    EXPECT_TRUE(w.physics.hasBody(*b));
    BodyDef hexagon;
    hexagon.shape = ShapeKind::Polygon;
    hexagon.points = {{-25, -85}, {0, -100}, {25, -85}, {25, 85}, {0, 100}, {-25, 85}};
    w.rect("post", 500, 300, 50, 200, hexagon);
    EXPECT_EQ(capture.lines().size(), 2u) << "a good polygon says nothing";

    w.physics.stop();
    w.physics.stop();
    EXPECT_EQ(w.physics.bodyCount(), 0u);
    EXPECT_FALSE(w.physics.addBody(ball, {}));
    EXPECT_EQ(capture.lines().size(), 3u);
    w.physics.applyLinearImpulse(*ball, 0, -10); // no body: nothing happens
    w.frames(2);
    EXPECT_EQ(w.physics.linearVelocity(*ball).y, 0);
}
