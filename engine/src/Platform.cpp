/*
 * Sends each request that reaches outside the game to a handler when one is set, and otherwise
 * falls back to the file system, to an immediate answer or, for an address, to just recording it.
 * The default offer and pick both work in copiesDir(), so a copy written under a name is found
 * again under that name.
 */
#include "engine/Platform.hpp"

#include "engine/Console.hpp"

#include <cstdlib>

namespace engine {

void Platform::openURL(const std::string& url) {
    opened_.push_back(url);
    if (opener_ && !opener_(url)) console::print("COULD NOT OPEN ADDRESS: " + url);
}

Platform::Claim Platform::claimDocuments(const std::filesystem::path& lockFile) {
    if (claim_) return claim_();
    // A repeated claim must not lock again: the lock already held answers for it.
    if (instanceLock_.held()) return Claim::Own;
    switch (instanceLock_.lock(lockFile, 0, false)) {
    case files::FileLock::State::Held:
        return Claim::Own;
    case files::FileLock::State::HeldElsewhere:
        return Claim::InUse;
    case files::FileLock::State::Unavailable:
        break;
    }
    // A lock that could not be tried proves neither ownership nor use elsewhere.
    return Claim::Unknown;
}

void Platform::takeOverDocuments(std::function<void()> done) {
    if (takeOver_) {
        takeOver_(std::move(done));
    } else if (done) {
        done();
    }
}

std::filesystem::path Platform::copiesDir() const {
    if (!cfg_.copiesDir.empty()) return cfg_.copiesDir;
#ifdef _WIN32
    const char* home = std::getenv("USERPROFILE");
#else
    const char* home = std::getenv("HOME");
#endif
    std::error_code ec;
    if (home && *home) {
        const std::filesystem::path h = files::pathFromUtf8(home);
        // The error-code overload does not throw; an unreadable folder counts as absent and the
        // next choice is tried.
        if (std::filesystem::is_directory(h / "Downloads", ec)) return h / "Downloads";
        if (std::filesystem::is_directory(h, ec)) return h;
    }
    return cfg_.documentsDir;
}

Platform::Offered Platform::offerFile(const std::string& name, const std::string& bytes) {
    if (offer_) return offer_(name, bytes);
    const std::filesystem::path file = copiesDir() / name;
    const files::WriteResult w = files::replaceFile(file, bytes);
    return {w.ok, files::utf8(file), w.reason};
}

void Platform::pickFile(const std::string& name, std::function<void(files::ReadResult)> done) {
    if (pick_) return pick_(name, std::move(done));
    // A copy is a small file: the same limit as the record's.
    done(files::readRegularFile(copiesDir() / name, 4u << 20));
}

} // namespace engine
