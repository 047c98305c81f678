/*
 * Times one ad request on the runtime's timers: a clock starts with the request, an answer cancels
 * it, and if it runs out first the adapter's onSilence is called.
 */
#include "adWaterfall/adapter.hpp"

#include "main/app.hpp"

namespace game {

void AdAdapter::beginServing(std::function<void()> onSilence) {
    // Cancels the clock of an earlier request, so that it cannot fail this one.
    heardAnswer();
    serving_ = true;
    clock_ = rt().timers().performWithDelay(kAnswerTimeoutMs, [this, onSilence = std::move(onSilence)] {
        clock_ = 0;
        if (serving_) onSilence();
    });
}

void AdAdapter::heardAnswer() {
    if (clock_) rt().timers().cancel(clock_);
    clock_ = 0;
}

void AdAdapter::endServing() {
    heardAnswer();
    serving_ = false;
}

engine::AdReport AdAdapter::noAnswer() {
    return {engine::AdEvent::Failed, engine::AdKind::Interstitial,
            "no answer within " + std::to_string(static_cast<int>(kAnswerTimeoutMs / 1000)) + " s"};
}

void AdAdapter::resetServing() {
    clock_ = 0;
    serving_ = false;
}

} // namespace game
