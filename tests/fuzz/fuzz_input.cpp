// The input-file parser: any bytes as an --input file; a script that parses is played into
// the engine's input over a touchable object.
#include "harness.hpp"

#include "engine/Runtime.hpp"
#include "engine/platform/InputScript.hpp"

#include <filesystem>
#include <memory>
#include <string>

namespace {

struct Setup {
    std::unique_ptr<engine::Runtime> runtime;
    Setup() {
        engine::RuntimeConfig cfg;
        cfg.platform.resourceDir = std::filesystem::temp_directory_path();
        cfg.platform.documentsDir = std::filesystem::temp_directory_path();
        runtime = std::make_unique<engine::Runtime>(std::move(cfg));
        auto target = runtime->display().newRect(runtime->stage(), 384, 568, 300, 300);
        target->addEventListener("touch", engine::makeListener([](const engine::Event&) {}));
        target->addEventListener("tap", engine::makeListener([](const engine::Event&) {}));
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setup setup;
    std::string error;
    auto script = engine::platform::InputScript::parse(std::string(reinterpret_cast<const char*>(data), size),
                                                       error, setup.runtime->frameMs());
    if (!script) return 0;
    // Played as the game plays it, an action or a drag's move at each frame that comes, for the
    // first 5 s of game time: a script's cost is its lines, however long its drags last (a
    // thousand drags at once are a thousand moves a frame).
    auto& rt = *setup.runtime;
    constexpr int kFrames = 150;
    for (int i = 0; i < kFrames && !script->finished(); ++i) {
        script->queueDue(rt.input(), i * rt.frameMs());
        rt.frame();
    }
    return 0;
}
