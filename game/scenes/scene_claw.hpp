#pragma once
// The claw machine game: three eggs down the chute win; the pause button opens the pause
// popup. It cannot be lost.

#include "engine/DisplayObject.hpp"
#include "engine/Scene.hpp"

namespace game {

class scene_claw : public engine::Scene {
public:
    static constexpr const char* kTag = "scene_claw";
    static constexpr int kEggsToWin = 3;
    static constexpr double kWinDelayMs = 500;

    scene_claw();

    void create(const engine::Fields& params) override;
    void show(const engine::Fields& params) override;
    void hide() override;

    int counter() const { return counter_; }
    engine::ObjectRef counterText() const { return counterText_; }
    // The first-step hint that says what wins, until the first win; gone once an egg is in.
    engine::GroupRef hint() const { return hint_ && !hint_->isRemoved() ? hint_ : nullptr; }

private:
    // Over the middle of the glass, its arrow pointing down at the chute.
    static constexpr engine::Vec2 kHintBubble{318, 392}, kHintArrow{140, 540};
    void drawCounter();
    int counter_ = 0;
    engine::TextRef counterText_;
    engine::GroupRef hint_;
};

} // namespace game
