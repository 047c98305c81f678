#pragma once
// Plays the real game on the real layout files and generated art, through queued touches.

#include "GameFixture.hpp"

#include "engine/Input.hpp"
#include "main/globals.hpp"
#include "scenes/scene_map.hpp"
#include "utility/factory.hpp"
#include "utility/fileParsing.hpp"

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace testing_support {

class FlowFixture : public GameFixture {
protected:
    // Every event heard on the bus, in order, with the scene current when it was heard.
    std::vector<std::pair<std::string, std::string>> heard;
    std::map<std::string, engine::Fields> lastFields;

    void listen(std::initializer_list<const char*> names) {
        for (const char* n : names)
            runtime->bus().addEventListener(n, engine::makeListener([this, n](const engine::Event& e) {
                                                heard.emplace_back(n, scene());
                                                lastFields[n] = e.fields;
                                            }));
    }
    int count(const std::string& name) const {
        int c = 0;
        for (const auto& h : heard)
            c += h.first == name;
        return c;
    }
    void tap(double x, double y) {
        runtime->input().tap(x, y);
        runtime->frame();
    }
    void tapObject(const engine::ObjectRef& o) {
        const engine::Vec2 c = o->contentBounds().centre();
        tap(c.x, c.y);
    }
    // A drag along a path: began at the first point, one move per frame, ended at the last.
    void drag(const std::vector<engine::Vec2>& path) {
        runtime->input().touchBegan(path.front().x, path.front().y);
        runtime->frame();
        for (size_t i = 1; i < path.size(); ++i) {
            runtime->input().touchMoved(path[i].x, path[i].y);
            runtime->frame();
        }
        runtime->input().touchEnded(path.back().x, path.back().y);
        runtime->frame();
    }
    // Points on a circle about c, from angle a0 to a1 (degrees, clockwise from +x) in n steps.
    static std::vector<engine::Vec2> arc(engine::Vec2 c, double radius, double a0, double a1, int n) {
        std::vector<engine::Vec2> pts;
        for (int i = 0; i <= n; ++i) {
            const double a = (a0 + (a1 - a0) * i / n) * M_PI / 180;
            pts.push_back({c.x + radius * std::cos(a), c.y + radius * std::sin(a)});
        }
        return pts;
    }
    // Prizes the player record on disk says are owned.
    int owned() {
        const auto r = game::fileParsing::getUserData();
        int n = 0;
        for (int i = 1; i <= game::NUM_PRIZES; ++i)
            n += game::fileParsing::isPrizeAwarded(r, i);
        return n;
    }
    // On the map: a tap on the token opens the picker wheel, a clockwise flick spins it.
    void spinMapWheel(double fromDegrees = 20) {
        auto& map = static_cast<game::scene_map&>(*runtime->scenes().currentScene());
        tapObject(map.token());
        runtime->advance(500);
        drag(arc(map.wheel()->localToContent(0, 0), 200, fromDegrees, fromDegrees + 60, 5));
    }
    // Enters the map at a level with only one game left in the cycle, and spins into that game.
    void spinIntoOnly(const std::string& gameKey, int level) {
        auto r = game::fileParsing::getUserData();
        r["currentLevel"] = level;
        game::fileParsing::saveShopData(r);
        go("scene_map");
        game::listPlayedGames.emplace();
        for (const char* key : {"pinball", "coinroll", "plinko", "wheel", "claw"})
            if (key != gameKey) game::listPlayedGames->push_back(key);
        spinMapWheel();
        ASSERT_TRUE(runUntilScene("scene_" + gameKey, 8000));
    }
    void go(const std::string& bare) {
        game::changeScene(bare);
        runtime->frame();
        ASSERT_TRUE(runUntilScene(bare));
    }
    // What a shadow text called `name` in the group (at any depth) reads; "(none)" without one.
    static std::string shadowText(const engine::GroupRef& in, const std::string& name) {
        if (!in) return "(none)";
        for (const auto& c : in->children()) {
            if (c->isRemoved()) continue;
            if (c->name == name)
                if (auto s = std::dynamic_pointer_cast<game::factory::ShadowText>(c)) return s->front->text;
            if (c->kind() == engine::Kind::Group) {
                const std::string inner = shadowText(std::static_pointer_cast<engine::Group>(c), name);
                if (inner != "(none)") return inner;
            }
        }
        return "(none)";
    }
};

} // namespace testing_support
