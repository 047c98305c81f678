#pragma once
// Platform services: directories, the simulator flag, status bar, busy indicator, URLs.

#include "engine/Files.hpp"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {

struct PlatformConfig {
    std::filesystem::path resourceDir;  // read-only game data
    std::filesystem::path documentsDir; // writable per-user data
    bool isSimulator = false;
    // Where the player's own copies of files go and come from (export, import); empty: the
    // user's downloads folder (or home folder) on the desktop.
    std::filesystem::path copiesDir;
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

    // One copy of the game per documents folder. claimDocuments() asks whether this copy has
    // it to itself: through the lock file given (slot 0, held for the run) on the desktop, by
    // the hook where the platform keeps that itself (the page's lock in the browser).
    enum class Claim { Own, InUse, Unknown };
    Claim claimDocuments(const std::filesystem::path& lockFile);
    void setClaimHook(std::function<Claim()> hook) { claim_ = std::move(hook); }
    // Plays on beside the copy that holds the folder (the desktop), or takes the folder from it
    // (the browser's hook, which reloads the folder first); `done` runs once that is so.
    void takeOverDocuments(std::function<void()> done);
    void setTakeOverHook(std::function<void(std::function<void()>)> hook) { takeOver_ = std::move(hook); }

    // The player's own copy of a file ("Export progress", "Import progress"). On the desktop a
    // file of that name in copiesDir: offered, it is written there (`where` says where);
    // picked, it is read from there. The browser's hooks download one, and let the player pick
    // one. `done` gets the file's bytes, or why there are none.
    struct Offered {
        bool ok = false;
        std::string where;  // a place the player can look at
        std::string reason; // why, when not ok
    };
    Offered offerFile(const std::string& name, const std::string& bytes);
    void setFileOfferHook(std::function<Offered(const std::string&, const std::string&)> hook) {
        offer_ = std::move(hook);
    }
    void pickFile(const std::string& name, std::function<void(files::ReadResult)> done);
    void
    setFilePickHook(std::function<void(const std::string&, std::function<void(files::ReadResult)>)> hook) {
        pick_ = std::move(hook);
    }
    std::filesystem::path copiesDir() const;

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
    std::function<Claim()> claim_;
    std::function<void(std::function<void()>)> takeOver_;
    files::FileLock instanceLock_;
    std::function<Offered(const std::string&, const std::string&)> offer_;
    std::function<void(const std::string&, std::function<void(files::ReadResult)>)> pick_;
    std::function<bool(const std::string&)> sceneReady_;
    std::vector<std::string> opened_;
};

} // namespace engine
