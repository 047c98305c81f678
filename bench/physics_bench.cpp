// One frame's physics step (push, sub-steps, pull, reports) in two worlds the games build: a peg
// board of 124 static circles with one falling coin, and a pinball table with walls, bumpers,
// two sensors, two flippers turned by code and a ball kept in play. Printed beside the floor by
// frame_bench.cpp's reporter.

#include "config/runtimeSettings.hpp"
#include "engine/Runtime.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

using namespace engine;

namespace {

// Starts from the game's own settings so the physics runs as configured there, and points both the
// resource and the documents directory at the system's temporary one.
std::unique_ptr<Runtime> makeRuntime() {
    RuntimeConfig cfg = game::config::runtimeConfig();
    cfg.platform.resourceDir = std::filesystem::temp_directory_path();
    cfg.platform.documentsDir = std::filesystem::temp_directory_path();
    return std::make_unique<Runtime>(std::move(cfg));
}

// The runtime is declared first, so it exists before the view is inserted into its stage and is
// destroyed after the other members.
struct Bodies {
    std::unique_ptr<Runtime> rt = makeRuntime();
    GroupRef view = std::make_shared<Group>();
    Bodies() { rt->stage()->insert(view); }
    // The shape is positioned and put in the view before it gets a body. The definition is taken
    // by value, so a caller can change its own copy and use it again for the next body.
    ObjectRef add(double x, double y, double w, double h, BodyDef def) {
        auto o = std::make_shared<RectShape>(w, h);
        o->setPosition(x, y);
        view->insert(o);
        rt->physics().addBody(o, def);
        return o;
    }
    static BodyDef circle(double r, BodyType type = BodyType::Static, double density = 1,
                          double friction = 0.3, double bounce = 0.2) {
        BodyDef d;
        d.type = type;
        d.shape = ShapeKind::Circle;
        d.radius = r;
        d.density = density;
        d.friction = friction;
        d.bounce = bounce;
        return d;
    }
    long reports = 0;
    // The listener captures this, so a Bodies must stay where it was built; both benchmarks keep
    // it as a local and never move it.
    Handler count = makeListener([this](const Event&) { ++reports; });
};

// The world is built before the loop, so the timing covers just the step and the check that drops
// the coin again.
void BM_Physics_PegBoardStep(benchmark::State& state) {
    Bodies w;
    Physics& p = w.rt->physics();
    p.start(0, 85);
    w.rt->bus().addEventListener(Physics::kCollisionEvent, w.count);
    BodyDef peg = Bodies::circle(5);
    peg.friction = 0;
    // Two interleaved grids: 10 rows of 7 and 9 rows of 6 make 70 + 54 = 124 pegs, the second
    // shifted by 42 and 36, about half the spacing.
    for (int row = 0; row < 10; ++row)
        for (int col = 0; col < 7; ++col)
            w.add(127 + 85 * col, 137 + 82 * row, 10, 10, peg);
    for (int row = 0; row < 9; ++row)
        for (int col = 0; col < 6; ++col)
            w.add(169 + 85 * col, 173 + 82 * row, 10, 10, peg);
    BodyDef solid;
    solid.density = 3;
    solid.friction = 0.5;
    solid.bounce = 0;
    w.add(384, 1047, 768, 50, solid);
    for (double x : {119, 208, 295, 384, 472, 560, 648})
        w.add(x, 981, 10, 90, solid);
    for (double x : {70, 700})
        w.add(x, 545, 90, 1136, solid);
    auto coin = w.add(333, 60, 44, 44, Bodies::circle(22, BodyType::Dynamic, 3, 0, 0));
    int drop = 0;
    for (auto _ : state) {
        p.step(1000.0 / 30);
        // The lowest pegs are at 137 + 82 * 9 = 875, so 900 is past them. The test follows the
        // step because a coin just dropped has zero speed until gravity has acted on it.
        if (coin->y > 900 || p.linearVelocity(*coin).y == 0) { // landed or stuck: drop again
            // Successive drops start at x 150, 187, 224 and so on; the fourteenth wraps (13 * 37 =
            // 481, 481 % 460 = 21) to 171, so the coin takes varied paths.
            coin->setPosition(150 + (drop++ * 37) % 460, 60);
            p.setLinearVelocity(*coin, 0, 0);
        }
    }
    // kAvgIterations divides the total by the iterations, giving collision events per step.
    state.counters["reports"] =
        benchmark::Counter(static_cast<double>(w.reports), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Physics_PegBoardStep)->Unit(benchmark::kMicrosecond);

void BM_Physics_PinballStep(benchmark::State& state) {
    Bodies w;
    Physics& p = w.rt->physics();
    p.start(0, 35);
    w.rt->bus().addEventListener(Physics::kCollisionEvent, w.count);
    BodyDef wall;
    wall.bounce = 0.3;
    w.add(20, 568, 40, 1136, wall);  // left
    w.add(758, 568, 40, 1136, wall); // right
    w.add(384, 20, 768, 40, wall);   // top
    w.add(690, 700, 10, 700, wall);  // the launch lane's inner wall
    for (int i = 0; i < 11; ++i) {   // slanted walls towards the flippers and about the table
        auto o = w.add(100 + 50 * i, 300 + 40 * (i % 4), 120, 12, wall);
        o->rotation = 20 + 15 * i; // the first step turns the body with it
    }
    BodyDef bumper = Bodies::circle(38);
    bumper.bounce = 0.3;
    for (Vec2 c : {Vec2{200, 260}, Vec2{384, 200}, Vec2{560, 260}, Vec2{290, 420}, Vec2{480, 420}})
        w.add(c.x, c.y, 80, 80, bumper);
    BodyDef post;
    post.shape = ShapeKind::Polygon;
    post.points = {{-25, -85}, {0, -100}, {25, -85}, {25, 85}, {0, 100}, {-25, 85}};
    w.add(150, 650, 50, 200, post);
    w.add(610, 650, 50, 200, post);
    BodyDef box;
    box.bounce = 0.5;
    for (int i = 0; i < 3; ++i) {
        w.add(90, 500 + 60 * i, 30, 40, box);
        w.add(660, 500 + 60 * i, 30, 40, box);
    }
    // A dynamic body would fall, so gravity is switched off to keep the sensor in place.
    BodyDef hole = Bodies::circle(35, BodyType::Dynamic);
    hole.isSensor = true;
    hole.gravityScale = 0;
    w.add(120, 850, 70, 70, hole);
    w.add(640, 850, 70, 70, hole);
    BodyDef flipperDef;
    flipperDef.bounce = 2;
    flipperDef.shape = ShapeKind::Polygon;
    flipperDef.points = {{-80, -35}, {60, -25}, {60, -10}, {-80, -10}};
    auto left = w.add(270, 960, 140, 40, flipperDef);
    // The right flipper has its thick end on the right, so the two tips face each other across the
    // gap.
    flipperDef.points = {{-70, -20}, {60, -35}, {60, -15}, {-75, -10}};
    auto right = w.add(500, 960, 140, 40, flipperDef);
    w.add(384, 1420, 768, 60, BodyDef{});
    auto ball = w.add(725, 896, 30, 30, Bodies::circle(10, BodyType::Dynamic, 1, 1, 0));
    long frame = 0;
    for (auto _ : state) {
        // The flippers swing up and down all the time, as under a busy player.
        const double phase = static_cast<double>(frame % 10);
        // Over ten frames the angle runs 0, -10, up to -50 at phase 5, then back to -10; the right
        // flipper mirrors it.
        left->rotation = -10 * (phase < 5 ? phase : 10 - phase);
        right->rotation = 10 * (phase < 5 ? phase : 10 - phase);
        // Frame 0 meets the first test, so the ball is launched at once, then at least every 150
        // frames, or sooner if it drops below the flippers.
        if (frame % 150 == 0 || ball->y > 1136) {
            ball->setPosition(725, 896);
            // Old speed is cleared so that the launch depends on the impulse alone.
            p.setLinearVelocity(*ball, 0, 0);
            // Negative y is up. The strength cycles through 19 to 25, for example 19 + 150 % 7 =
            // 22 at frame 150.
            p.applyLinearImpulse(*ball, 0, -(19 + frame % 7), ball->x, ball->y + 15);
        }
        p.step(1000.0 / 30);
        ++frame;
    }
    state.counters["reports"] =
        benchmark::Counter(static_cast<double>(w.reports), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Physics_PinballStep)->Unit(benchmark::kMicrosecond);

} // namespace
