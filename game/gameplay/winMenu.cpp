/*
 * Plays the win sequence: each egg runs its own chain of delays and tweens, from unwrap through
 * crack to reveal, and the chains of several eggs overlap in time. initialize must come first, as
 * it resets the shared state, records the prizes already owned and builds the group with a hidden
 * quit button; showEggPrizes then starts the chains. Their callbacks hold pictures through weak
 * pointers and look them up again at each step, because a picture may be gone by then. The first
 * finished reveal, or finding no prize left to award, shows quit.
 */
#include "gameplay/winMenu.hpp"

#include "config/sharedGeometry.hpp"
#include "gameplay/popupParts.hpp"
#include "main/app.hpp"
#include "main/globals.hpp"
#include "main/main.hpp"
#include "utility/factory.hpp"
#include "utility/fileParsing.hpp"

#include <algorithm>
#include <set>

namespace game::winMenu {

namespace {

constexpr double kEggY = 511.2; // 0.45 of the height
constexpr double kEggSpacing = 200;
constexpr double kEggScale = geometry::kWinEggScale;
constexpr double kStepMs = 200;
constexpr double kPrizeRestY = 411;
constexpr double kPrizeSide = 180;

// One popup's worth of state, shared by the callbacks of all its eggs; initialize replaces it as a
// whole.
struct Popup {
    engine::GroupRef group;
    std::string tag;
    engine::ImageRef quit;
    // The prizes owned when the popup opened, and those it has shown since: a prize in neither
    // is new to the collection.
    std::set<int> ownedAtOpen, shown;
} state;

// The mark beside a revealed prize: "NEW" above its top right corner, or a note under it.
constexpr double kNewMarkDx = 66, kNewMarkDy = -84, kNewMarkSize = 40, kNewMarkTurn = 14;
constexpr double kOwnedNoteDy = 108, kOwnedNoteSize = 24;

const std::string kEggFolder = "assets/images/eggs/";

using Weak = std::weak_ptr<engine::DisplayObject>;

// Offsets are in design units and are not scaled with the picture.
engine::ImageRef draw(const std::string& file, geometry::Size size, double x, double y,
                      geometry::Point offset, double s) {
    // The picture goes into the popup's group on top of what is there, so the order of calls
    // decides what covers what.
    auto img = rt().display().newImageRect(state.group, file, size.width, size.height);
    img->setPosition(x + offset.x, y + offset.y);
    img->setScale(s, s);
    return img;
}

// A delay that carries the popup's tag, so leaving the scene cancels what is still to come.
void after(double ms, std::function<void()> then) {
    rt().tweens().delay({.time = ms, .tag = state.tag, .onComplete = std::move(then)});
}

void removeWeak(const Weak& w) {
    if (auto o = w.lock()) o->removeSelf();
}

void showQuit() {
    // Several eggs can end up here, one after the other, so a repeated call must change nothing,
    // and the button may be gone by then.
    if (state.quit && !state.quit->isRemoved()) state.quit->isVisible = true;
}

void markPrize(int prize, double x, bool isNew) {
    auto mark = factory::forgeShadowText(isNew ? "NEW" : "ALREADY OWNED", "main",
                                         isNew ? kNewMarkSize : kOwnedNoteSize);
    mark->name = isNew ? "new_mark" : "owned_mark";
    mark->props["prize"] = prize;
    if (isNew) {
        mark->setFillColor(1, 0.82, 0.24);
        // With x 384 this is (450, 327); the note in the other branch takes (384, 519).
        mark->setPosition(x + kNewMarkDx, kPrizeRestY + kNewMarkDy);
        mark->rotation = kNewMarkTurn;
    } else {
        mark->setPosition(x, kPrizeRestY + kOwnedNoteDy);
    }
    state.group->insert(mark);
}

void rock(const Weak& w) {
    auto prize = w.lock();
    // This ends the loop: the last tween calls rock again, so the swing repeats every 400 + 800 +
    // 400 = 1600 ms for as long as the prize is there.
    if (!prize || prize->isRemoved()) return;
    auto& tw = rt().tweens();
    tw.to(prize, {.rotation = -15},
          {.time = 400, .tag = state.tag, .onComplete = [w] {
               auto p = w.lock();
               if (!p) return;
               // Twice the angle in twice the time, 30 degrees in 800 ms, keeps the average speed
               // of the first swing.
               rt().tweens().to(p, {.rotation = 15},
                                {.time = 800, .tag = state.tag, .onComplete = [w] {
                                     auto q = w.lock();
                                     if (!q) return;
                                     rt().tweens().to(
                                         q, {.rotation = 0},
                                         {.time = 400, .tag = state.tag, .onComplete = [w] { rock(w); }});
                                 }});
           }});
}

void reveal(int prize, double x, double y) {
    // Must be worked out before the insert below, or no prize would ever count as new. A prize
    // drawn twice in one popup is new the first time and owned the second.
    const bool isNew = !state.ownedAtOpen.count(prize) && !state.shown.count(prize);
    state.shown.insert(prize);
    auto img = rt().display().newImage(state.group, "assets/images/gallery/awarded/prize" +
                                                        std::to_string(prize) + ".png");
    img->name = "prize" + std::to_string(prize);
    img->setPosition(x, y + 50);
    img->setScale(0.001, 0.001);
    const double m = std::max(img->width(), img->height());
    // The longer side becomes 180: a picture 360 wide and 240 high gets 0.5 and keeps its
    // proportions. A picture without a size stays at 1.
    const double s = m > 0 ? kPrizeSide / m : 1;
    auto& tw = rt().tweens();
    tw.to(img, {.y = kPrizeRestY}, {.time = 300, .tag = state.tag});
    const Weak w = img;
    // Both tweens take 300 ms, so the prize has risen to its place when this one ends and starts
    // the rocking, the mark and the quit button.
    tw.to(img, {.xScale = s, .yScale = s},
          {.time = 300, .tag = state.tag, .onComplete = [w, prize, x, isNew] {
               rock(w);
               markPrize(prize, x, isNew);
               showQuit();
           }});
}

void crack(const Weak& chocolate, double x, double y, double s) {
    removeWeak(chocolate);
    auto p1 = draw(kEggFolder + "egg_chocolate1.png", geometry::kChocolatePiece1Size, x, y,
                   geometry::kChocolatePiece1Offset, s);
    auto p2 = draw(kEggFolder + "egg_chocolate2.png", geometry::kChocolatePiece2Size, x, y,
                   geometry::kChocolatePiece2Offset, s);
    auto p3 = draw(kEggFolder + "egg_chocolate3.png", geometry::kChocolatePiece3Size, x, y,
                   geometry::kChocolatePiece3Offset, s);
    const Weak w1 = p1, w2 = p2, w3 = p3;
    // A tween with nothing to change serves as a wait: the broken egg lies still for 300 ms before
    // its pieces drift apart.
    rt().tweens().to(state.group, {},
                     {.time = 300, .tag = state.tag, .onComplete = [=] {
                          auto& tw = rt().tweens();
                          auto fade = [&](const Weak& w, double dx, double dy, std::function<void()> more) {
                              auto piece = w.lock();
                              if (!piece) return;
                              tw.to(piece, {.x = piece->x + dx, .y = piece->y + dy, .alpha = 0},
                                    {.time = 300, .tag = state.tag, .onComplete = [w, more] {
                                         removeWeak(w);
                                         if (more) more();
                                     }});
                          };
                          // Only the first piece carries a follow-up, so an egg awards one prize
                          // and not three, once that piece has faded.
                          fade(w1, 0, 50, [x, y] {
                              if (auto n = fileParsing::awardRandomPrize()) {
                                  reveal(*n, x, y);
                              } else {
                                  // Every prize is owned: the way out must still show.
                                  showQuit();
                              }
                          });
                          fade(w2, 30, -10, {});
                          fade(w3, -30, -10, {});
                      }});
}

void unwrap(const Weak& foilEgg, const EggKind& kind, double x, double y, double s) {
    auto chocolate =
        draw(kEggFolder + "egg_chocolate_full.png", geometry::kChocolateFullSize, x, y, {0, 0}, s);
    // The chocolate was drawn last and would cover the foil egg, so the foil egg is lifted back
    // over it. The foil pictures below are drawn later still and need no lift.
    if (auto egg = foilEgg.lock()) egg->toFront();
    const Weak choc = chocolate;
    // Three steps of 200 ms, counted from here: the first foil at 200, the second at 400 and the
    // crack at 600.
    after(kStepMs, [=] {
        removeWeak(foilEgg);
        const Weak foil1 = draw(kEggFolder + kind + "_foil1.png", geometry::kEggFoil1Size, x, y,
                                geometry::kEggFoil1Offset, s);
        after(kStepMs, [=] {
            removeWeak(foil1);
            const Weak foil2 = draw(kEggFolder + kind + "_foil2.png", geometry::kEggFoil2Size, x, y,
                                    geometry::kEggFoil2Offset, s);
            after(kStepMs, [=] {
                removeWeak(foil2);
                crack(choc, x, y, s);
            });
        });
    });
}

} // namespace

EggKind randomPrizeGameEgg() {
    const auto& kinds = geometry::kPrizeGameEggKinds;
    // Both ends can be drawn, hence the size less one: 0 to 7 for eight kinds.
    const auto pick = rt().random().integer(0, static_cast<long long>(kinds.size()) - 1);
    return EggKind(kinds[static_cast<size_t>(pick)]);
}

// Later eggs follow 200 apart: two stand at 307.2 and 507.2, three at 192, 392 and 592.
double firstEggX(size_t n) {
    switch (n) {
    case 2:
        return 307.2;
    case 3:
        return 192;
    default:
        return 384;
    }
}

void initialize(const engine::GroupRef& parent, const std::string& tag) {
    state = Popup{};
    state.tag = tag;
    const fileParsing::Json record = fileParsing::getUserData();
    for (int n = 1; n <= NUM_PRIZES; ++n)
        if (fileParsing::isPrizeAwarded(record, n)) state.ownedAtOpen.insert(n);
    state.group = popupParts::build(parent); // taps and touches outside quit do nothing
    state.group->name = "winMenu";
    // A win is a party: confetti over the frame, which the pause and lose popups show plain.
    popupParts::image(state.group, "confetti.png", 750, 754, popupParts::kMiddleY)->name = "confetti";
    popupParts::image(state.group, "win.png", 224, 110, popupParts::kTitleY)->name = "win";
    state.quit =
        popupParts::button(state.group, "quit.png", popupParts::kLowerY, [] { changeScene("scene_map"); });
    // Stays hidden until showQuit. As a tap on the backdrop does nothing here, showEggPrizes has
    // to follow, or the popup offers no way out.
    state.quit->isVisible = false;
}

void showEggPrizes(const std::vector<EggKind>& kinds) {
    // Checked before the level is raised, so a call without a live popup changes nothing; each
    // call that passes raises the level again.
    if (!state.group || state.group->isRemoved()) return;
    fileParsing::incrementLevel();
    dispatch("win_egg_sound");
    const double first = firstEggX(kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i) {
        const double x = first + static_cast<double>(i) * kEggSpacing;
        auto egg =
            draw(kEggFolder + kinds[i] + "_full.png", geometry::kEggFullSize, x, kEggY, {0, 0}, kEggScale);
        egg->name = "egg" + std::to_string(i + 1);
        const Weak w = egg;
        // A copy, because the list belongs to the caller and the delayed callback runs after this
        // call has returned.
        const EggKind kind = kinds[i];
        // Eggs start 400 ms apart. The first begins at about 400, cracks at 1000, awards its prize
        // at 1600 and shows quit at 1900, with a second egg 400 ms behind it at each step.
        after(400.0 * static_cast<double>(i + 1), [=] { unwrap(w, kind, x, kEggY, kEggScale); });
    }
    // Nothing to open at all: leave the way out at once.
    if (kinds.empty()) showQuit();
}

engine::GroupRef group() {
    return state.group && !state.group->isRemoved() ? state.group : nullptr;
}
// Unlike group, this can return a button that was already removed; it is null before the first
// initialize.
engine::ObjectRef quitButton() {
    return state.quit;
}

} // namespace game::winMenu
