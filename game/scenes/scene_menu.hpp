#pragma once
// The main menu.

#include "engine/Scene.hpp"

namespace game {

class scene_menu : public engine::Scene {
public:
    static constexpr const char* kTag = "mainmenu";
    void create(const engine::Fields& params) override;
    void show(const engine::Fields& params) override;
    void destroy() override;
};

} // namespace game
