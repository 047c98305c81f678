#pragma once
// Platform services: directories, the simulator flag, status bar, busy indicator, URLs.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {

struct PlatformConfig {
    std::filesystem::path resourceDir;  // read-only game data
    std::filesystem::path documentsDir; // writable per-user data
    bool isSimulator = false;
};

class Platform {
public:
    explicit Platform(PlatformConfig cfg) : cfg_(std::move(cfg)) {}

    const std::filesystem::path& resourceDir() const { return cfg_.resourceDir; }
    const std::filesystem::path& documentsDir() const { return cfg_.documentsDir; }
    bool isSimulator() const { return cfg_.isSimulator; }

    void setStatusBarHidden(bool hidden) { statusBarHidden_ = hidden; }
    bool statusBarHidden() const { return statusBarHidden_; }
    void setBusyIndicator(bool shown) { busy_ = shown; }
    bool busyIndicator() const { return busy_; }

    // Told after the documents folder changed (a save, a removal). Where that folder is a
    // copy in memory of a store that must be written back (the browser's storage), the hook
    // writes it back; elsewhere there is none and nothing happens.
    void documentsWritten() {
        if (documentsWritten_) documentsWritten_();
    }
    void setDocumentsWrittenHook(std::function<void()> hook) { documentsWritten_ = std::move(hook); }

    // Whether the resources a scene shows are in. Where they arrive after start-up (the
    // browser fetches them in packages behind the first screen, as a phone's store may deliver
    // asset packs), the hook tells; elsewhere every resource is on disk and this is true.
    bool sceneResourcesReady(const std::string& scene) const { return !sceneReady_ || sceneReady_(scene); }
    void setSceneResourcesCheck(std::function<bool(const std::string&)> ready) {
        sceneReady_ = std::move(ready);
    }

    // Opens a store or web address. Without an opener (tests, headless), the address is
    // only recorded.
    void openURL(const std::string& url);
    void setUrlOpener(std::function<bool(const std::string&)> opener) { opener_ = std::move(opener); }
    const std::vector<std::string>& openedUrls() const { return opened_; }

private:
    PlatformConfig cfg_;
    bool statusBarHidden_ = false, busy_ = false;
    std::function<bool(const std::string&)> opener_;
    std::function<void()> documentsWritten_;
    std::function<bool(const std::string&)> sceneReady_;
    std::vector<std::string> opened_;
};

} // namespace engine
