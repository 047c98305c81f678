#include "scenes/scene_claw.hpp"

#include "gameplay/machine.hpp"
#include "gameplay/winMenu.hpp"
#include "main/app.hpp"
#include "scenes/gameButtons.hpp"
#include "scenes/sceneEffects.hpp"
#include "utility/eventManager.hpp"
#include "utility/firstSteps.hpp"

#include <algorithm>
#include <string>
#include <vector>

namespace game {

// The machine's own work carries its tag; both stop when the scene is left.
scene_claw::scene_claw() {
    tags = {kTag, machine::kTag};
}

void scene_claw::create(const engine::Fields&) {
    dispatch("showBannerAd");
    counter_ = 0;
    machine::initialize(view);
    machine::setItemType();
    machine::setMode("freeplay");
    drawCounter();
    if (firstSteps::pending(firstSteps::Step::WinClaw))
        hint_ = sceneEffects::hint(view, {"Drop 3 eggs in the", "PRIZE chute to win!"}, kHintBubble,
                                   kHintArrow, 0, kTag);
}

void scene_claw::show(const engine::Fields&) {
    eventManager::addListener(
        "item_dropped", engine::makeListener([this](const engine::Event&) {
            ++counter_;
            drawCounter();
            // The hint has said its piece once an egg is in; it goes for good with the win.
            if (hint_) hint_->removeSelf();
            hint_ = nullptr;
            if (counter_ != kEggsToWin) return;
            firstSteps::markDone(firstSteps::Step::WinClaw);
            const engine::GroupRef v = view;
            // The winning eggs are the ones down the chute now: one that
            // follows during the wait is not part of the win.
            const auto& won = machine::getEggs();
            std::vector<std::string> eggs(
                won.begin(), won.begin() + std::min<std::ptrdiff_t>(kEggsToWin, std::ssize(won)));
            rt().tweens().to(v, {}, {.time = kWinDelayMs, .tag = kTag, .onComplete = [v, eggs] {
                                         winMenu::initialize(v, kTag);
                                         winMenu::showEggPrizes(eggs);
                                     }});
        }),
        kTag);
    gameButtons::listenForPause(view, kTag, [this] {
        return std::optional<popupParts::Standing>(popupParts::Standing{counter_, kEggsToWin, "EGGS WON"});
    });
    // Only a time limit ends the game this way, and this machine has none.
    eventManager::addListener("end_game", engine::makeListener([](const engine::Event&) {}), kTag);
}

void scene_claw::hide() {
    dispatch("exit_gameplay");
    eventManager::removeAllEvents(kTag);
    rt().tweens().cancelTag(kTag);
    machine::destroy();
}

void scene_claw::drawCounter() {
    sceneEffects::replaceCounter(counterText_, view, std::to_string(counter_), 69, 994, "counter");
}

} // namespace game
