#pragma once
// The hand-off scene: shows nothing, and 200 ms after its entry transition has finished
// enters the scene named by TARGET_SCENE, or the map when no scene has that name. Params given
// to it are not passed on.

#include "engine/Scene.hpp"
#include "engine/Timer.hpp"

namespace game {

class scene_clean : public engine::Scene {
public:
    static constexpr const char* kTag = "scene_clean";
    static constexpr double kHandOffDelayMs = 200;
    static constexpr const char* kFallbackScene = "scene_map";
    scene_clean() { tags = {kTag}; }
    void show(const engine::Fields& params) override;
    void destroy() override;

private:
    engine::TimerId timer_ = 0;
};

} // namespace game
