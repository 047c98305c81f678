#pragma once
// The main menu: the logo, play, the prize gallery, more games, the demo game, and the sound
// and music switches.

#include "engine/DisplayObject.hpp"
#include "engine/Scene.hpp"
#include "utility/assetManager.hpp"

#include <string>

namespace game {

class scene_menu : public engine::Scene {
public:
    static constexpr const char* kTag = "mainmenu";
    scene_menu() { tags = {kTag}; }
    void create(const engine::Fields& params) override;
    void show(const engine::Fields& params) override;
    void destroy() override;

    engine::ObjectRef asset(const std::string& name) const { return assets_.get(name); }
    engine::ObjectRef demoButton() const { return demo_; }

private:
    assetManager::AssetTable assets_;
    engine::ImageRef demo_;
};

} // namespace game
