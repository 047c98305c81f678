#include "scenes/scene_claw.hpp"

#include "gameplay/machine.hpp"
#include "gameplay/optionsMenu.hpp"
#include "gameplay/winMenu.hpp"
#include "main/app.hpp"
#include "main/globals.hpp"
#include "utility/eventManager.hpp"

namespace game {

void scene_claw::create(const engine::Fields&) {
    dispatch("showBannerAd");
    counter_ = 0;
    machine::initialize(view);
    machine::setItemType();
    machine::setMode("freeplay");
    drawCounter();
}

void scene_claw::show(const engine::Fields&) {
    eventManager::addListener("item_dropped", engine::makeListener([this](const engine::Event&) {
                                  ++counter_;
                                  drawCounter();
                                  if (counter_ != kEggsToWin) return;
                                  const engine::GroupRef v = view;
                                  rt().tweens().to(v, {},
                                                   {.time = kWinDelayMs, .tag = kTag, .onComplete = [v] {
                                                        winMenu::initialize(v, kTag);
                                                        winMenu::showEggPrizes(machine::getEggs());
                                                    }});
                              }),
                              kTag);
    eventManager::addListener("options_hit", engine::makeListener([this](const engine::Event&) {
                                  dispatch("button_sound");
                                  optionsMenu::initialize(view);
                              }),
                              kTag);
    // Only a time limit ends the game this way, and this machine has none.
    eventManager::addListener("end_game", engine::makeListener([](const engine::Event&) {}), kTag);
}

void scene_claw::hide() {
    dispatch("exit_gameplay");
    eventManager::removeAllEvents(kTag);
    rt().tweens().cancelTag(kTag);
    machine::destroy();
}

// Counters are replaced by a new text on every change, on top of everything.
void scene_claw::drawCounter() {
    if (counterText_) counterText_->removeSelf();
    counterText_ = rt().display().newText(view, std::to_string(counter_), 69, 994, DIGITAL_FONT, 64);
    counterText_->name = "counter";
    counterText_->setFillColor(1, 0, 0);
}

} // namespace game
