#pragma once
// The prize wheel game: two spins of a wheel of eight egg segments under a fixed pointer. Each
// spin turns the wheel fast for four turns, then slowly onto a segment drawn at random, whose egg
// pops up and flies to the prize shelf; after the second egg the win popup opens with both. It
// cannot be lost, and the wheel turns by tweens alone.

#include "engine/DisplayObject.hpp"
#include "engine/Scene.hpp"
#include "gameplay/winMenu.hpp"
#include "utility/assetManager.hpp"

#include <string>
#include <vector>

namespace game {

class scene_wheel : public engine::Scene {
public:
    static constexpr const char* kTag = "wheel";
    static constexpr int kSpinsPerGame = 2;
    static constexpr double kFastTurn = 1440; // degrees: four turns
    static constexpr double kFastMs = 1000, kSlowMs = 2200, kEggFlightMs = 400;
    static constexpr double kPulseScale = 0.85, kPulseMs = 300;
    // How far a passing peg pushes the pointer (degrees), over which part of the way from one peg
    // to the next it pushes, over which part after the peg it springs back, and from which turn
    // per frame (degrees) it stays pushed.
    static constexpr double kFlapDegrees = 20, kFlapPushPart = 0.3, kFlapReturnPart = 0.15;
    static constexpr double kFlapHeldStep = 15;
    // Turns per frame (degrees) at which the smeared wheel starts to show, and at which it hides
    // the sharp one.
    static constexpr double kBlurFromStep = 8, kBlurFullStep = 30;

    scene_wheel() { tags = {kTag}; }

    void create(const engine::Fields& params) override;
    void show(const engine::Fields& params) override;
    void hide() override;

    // What the scene shows and keeps, for tests and tools.
    engine::ObjectRef asset(const std::string& name) const { return assets_.get(name); }
    engine::ObjectRef wheel() const { return wheel_; }
    engine::TextRef spinsLeftText() const { return spinsText_; }
    const std::vector<engine::ImageRef>& eggPictures() const { return eggPictures_; }
    const std::vector<EggKind>& wonEggs() const { return won_; }
    int spinsLeft() const { return spinsLeft_; }
    bool spinning() const { return spinning_; }

private:
    void onSpinPressed();
    void spinWheel();
    void slowDownOnto(std::size_t segment);
    void landEgg(std::size_t segment);
    void followWheel();
    void startPulse();
    void stopPulse();
    void drawSpinsLeft();

    assetManager::AssetTable assets_;
    engine::ObjectRef wheel_, blur_, spin_;
    double lastRotation_ = 0;
    engine::TextRef spinsText_;
    std::vector<engine::ImageRef> eggPictures_;
    std::vector<EggKind> won_;
    int spinsLeft_ = kSpinsPerGame;
    bool spinning_ = false;
};

} // namespace game
