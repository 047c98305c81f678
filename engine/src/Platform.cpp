#include "engine/Platform.hpp"

#include "engine/Console.hpp"

namespace engine {

void Platform::openURL(const std::string& url) {
    opened_.push_back(url);
    if (opener_ && !opener_(url)) console::print("COULD NOT OPEN ADDRESS: " + url);
}

Platform::Claim Platform::claimDocuments(const std::filesystem::path& lockFile) {
    if (claim_) return claim_();
    if (instanceLock_.held()) return Claim::Own;
    switch (instanceLock_.lock(lockFile, 0, false)) {
    case files::FileLock::State::Held:
        return Claim::Own;
    case files::FileLock::State::HeldElsewhere:
        return Claim::InUse;
    case files::FileLock::State::Unavailable:
        break;
    }
    return Claim::Unknown;
}

void Platform::takeOverDocuments(std::function<void()> done) {
    if (takeOver_) {
        takeOver_(std::move(done));
    } else if (done) {
        done();
    }
}

} // namespace engine
