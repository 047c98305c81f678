// Banners beside play: every screen and popup walked with the simulated networks serving, and
// no control the player can touch and nothing the player aims lies under a banner.
#include "AdsFixture.hpp"

#include "config/adPromo.hpp"
#include "gameplay/claw.hpp"
#include "gameplay/loseMenu.hpp"
#include "gameplay/optionsMenu.hpp"
#include "gameplay/winMenu.hpp"
#include "main/gallery.hpp"
#include "main/globals.hpp"
#include "scenes/scene_coinroll.hpp"
#include "scenes/scene_plinko.hpp"

#include <sstream>

using namespace game;
using testing_support::AdsFixture;

namespace {

bool overlaps(const engine::Bounds& a, const engine::Bounds& b) {
    return a.xMin < b.xMax && b.xMin < a.xMax && a.yMin < b.yMax && b.yMin < a.yMax;
}

std::string describe(const engine::DisplayObject& o) {
    std::ostringstream s;
    const engine::Bounds b = o.contentBounds();
    s << (o.name.empty() ? "(unnamed)" : o.name) << " [" << b.xMin << ", " << b.yMin << " - " << b.xMax
      << ", " << b.yMax << "]";
    return s.str();
}

} // namespace

class BannerLayout : public AdsFixture {
protected:
    std::vector<engine::Bounds> bannerBounds() {
        std::vector<engine::GroupRef> all;
        findAll(*rt().overlay(), Net::kBannerName, all);
        std::vector<engine::Bounds> out;
        for (const auto& b : all)
            if (b->isEffectivelyVisible()) out.push_back(b->contentBounds());
        return out;
    }
    // Something the player touches: a visible object (or an invisible one that still takes
    // touches) with a touch or tap listener, short of a backdrop that fills the screen.
    static bool isControl(const engine::DisplayObject& o) {
        if (!o.hasEventListener("touch") && !o.hasEventListener("tap")) return false;
        if (!o.isEffectivelyVisible() && !o.isHitTestable) return false;
        const engine::Bounds b = o.contentBounds();
        return b.width() < 768 || b.height() < 1136;
    }
    void collectUnder(const engine::Group& g, const std::vector<engine::Bounds>& banners,
                      std::vector<std::string>& out) {
        for (const auto& c : g.children()) {
            if (c->isRemoved()) continue;
            if (isControl(*c))
                for (const auto& b : banners)
                    if (overlaps(c->contentBounds(), b)) out.push_back(describe(*c));
            if (c->kind() == engine::Kind::Group)
                collectUnder(static_cast<const engine::Group&>(*c), banners, out);
        }
    }
    // Controls of the scene's view under a banner, and the aimed objects given.
    void expectClear(const std::string& where, const std::vector<engine::ObjectRef>& aimed = {}) {
        shot(where);
        const auto banners = bannerBounds();
        std::vector<std::string> under;
        collectUnder(*rt().scenes().currentScene()->view, banners, under);
        for (const auto& o : aimed) {
            ASSERT_TRUE(o) << where;
            for (const auto& b : banners)
                if (overlaps(o->contentBounds(), b)) under.push_back("aimed " + describe(*o));
        }
        std::string list;
        for (const auto& u : under)
            list += "\n  " + u;
        EXPECT_TRUE(under.empty()) << where << ": under a banner:" << list;
    }
    // Closes whatever interstitial is up; its close button must lie clear of every banner.
    void closeInterstitials(const std::string& where) {
        rt().advance(100);
        while (interstitial()) {
            shot(where + "_interstitial");
            for (const auto& b : bannerBounds())
                EXPECT_FALSE(overlaps(closeButton()->contentBounds(), b))
                    << where << ": close under a banner";
            tapClose();
            rt().advance(100);
        }
    }
    void enter(const std::string& bare) {
        TARGET_SCENE = bare;
        go("scene_clean");
        ASSERT_TRUE(runUntilScene(bare));
        rt().advance(1000); // the banner's load
        closeInterstitials(bare);
    }
    engine::ObjectRef named(const engine::Group& g, const std::string& name) {
        for (const auto& c : g.children()) {
            if (c->isRemoved()) continue;
            if (c->name == name) return c;
            if (c->kind() == engine::Kind::Group)
                if (auto f = named(static_cast<const engine::Group&>(*c), name)) return f;
        }
        return nullptr;
    }
    engine::ObjectRef inView(const std::string& name) {
        return named(*rt().scenes().currentScene()->view, name);
    }
    engine::ObjectRef dispatcher(const engine::Group& g, const std::string& event) {
        for (const auto& c : g.children()) {
            if (c->isRemoved()) continue;
            if (c->props.count("dispatch") && c->props.at("dispatch").isString() &&
                c->props.at("dispatch").asString() == event)
                return c;
            if (c->kind() == engine::Kind::Group)
                if (auto f = dispatcher(static_cast<const engine::Group&>(*c), event)) return f;
        }
        return nullptr;
    }
    // The game's pause popup through its button, then resumed; the lose and win popups over it.
    void popups(const std::string& game, const std::string& tag) {
        auto view = rt().scenes().currentScene()->view;
        auto pause = dispatcher(*view, "options_hit");
        ASSERT_TRUE(pause) << game;
        tapObject(pause);
        rt().advance(800);
        ASSERT_TRUE(optionsMenu::group()) << game;
        expectClear(game + "_pause");
        optionsMenu::close();
        rt().advance(500);
        loseMenu::initialize(view);
        rt().advance(800);
        expectClear(game + "_lose");
        loseMenu::group()->removeSelf();
        winMenu::initialize(view, tag);
        winMenu::showEggPrizes({"egg_blue"});
        rt().advance(6000);
        expectClear(game + "_win");
    }
};

TEST_F(BannerLayout, NoControlAndNothingAimedLiesUnderABannerOnAnyScreen) {
    startWithAds(engine::SimulatedAdMode::On);
    rt().advance(1000);
    ASSERT_TRUE(banner());
    expectClear("menu");
    // The lower edge of the sound switch takes its tap, banner or not.
    tap(310, 1030);
    EXPECT_EQ(static_cast<scene_menu&>(*rt().scenes().currentScene()).asset("button_sound")->alpha, 0.5);
    auto& menu = static_cast<scene_menu&>(*rt().scenes().currentScene());
    tapObject(menu.asset("button_gallery"));
    rt().advance(500);
    ASSERT_TRUE(gallery::overlay());
    expectClear("gallery", {named(*gallery::overlay(), "frame")});
    tap(384, 30); // the backdrop above the frame closes the gallery
    tapPlay();
    ASSERT_TRUE(runUntilScene("scene_map"));
    rt().advance(1000);
    expectClear("map");

    enter("scene_claw");
    ASSERT_TRUE(banner());
    // The claw itself (its wire runs up behind the cabinet's top).
    expectClear("claw", {named(*claw::getGroup(), "carriage"), named(*claw::getGroup(), "left_hand_closed"),
                         named(*claw::getGroup(), "right_hand_closed")});
    popups("claw", "scene_claw");

    enter("scene_coinroll");
    ASSERT_TRUE(banner());
    expectClear("coinroll", {static_cast<scene_coinroll&>(*rt().scenes().currentScene()).coin()});
    popups("coinroll", scene_coinroll::kTag);

    enter("scene_wheel");
    ASSERT_TRUE(banner());
    expectClear("wheel");
    popups("wheel", "wheel");

    enter("scene_plinko");
    expectClear("plinko", {static_cast<scene_plinko&>(*rt().scenes().currentScene()).coin()});
    popups("plinko", "plinko");

    enter("scene_pinball");
    expectClear("pinball");
    popups("pinball", "pinball");
}
