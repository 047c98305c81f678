#pragma once
// The map board: the player token on the space of the player's level, and the game picker
// wheel, which chooses a game not yet played in the current cycle of five.

#include "engine/DisplayObject.hpp"
#include "engine/Scene.hpp"

#include <vector>

namespace game {

class scene_map : public engine::Scene {
public:
    static constexpr const char* kTag = "map";
    scene_map() { tags = {kTag}; }
    static constexpr double kSpinTarget = 1440;
    static constexpr double kFirstSpinMs = 1000, kSecondSpinMs = 2200, kSettleMs = 400;

    void create(const engine::Fields& params) override;
    void show(const engine::Fields& params) override;
    void destroy() override;

    // What the scene shows, for tests and tools.
    engine::ObjectRef token() const { return token_; }
    engine::ObjectRef wheel() const { return wheel_; }
    engine::GroupRef overlay() const { return overlay_; }
    bool spinning() const { return spinning_; }
    // The first-step hint pointing at the token, until the player has tapped it once.
    engine::GroupRef hint() const { return hint_ && !hint_->isRemoved() ? hint_ : nullptr; }

private:
    static constexpr double kHintGap = 6, kHintArrowLength = 84;
    static constexpr double kHintBubbleHalfWidth = 220, kHintBubbleHalfHeight = 56;
    void showTokenHint(double x, double y);
    void openWheel();
    bool onWheelTouch(const engine::Event& e);
    void spin();

    engine::ImageRef token_;
    engine::ObjectRef wheel_;
    engine::GroupRef overlay_;
    engine::GroupRef hint_;
    engine::Handler tokenTap_, wheelTouch_, homeHandler_;
    bool spinning_ = false;
    bool dragging_ = false;
    double dragStartRotation_ = 0;
    std::vector<double> recent_;
};

} // namespace game
