/*
 * Connects the engine's platform hooks to the web page in an Emscripten build, and is an empty
 * function elsewhere. Control runs both ways: the hooks call functions on the page's Module
 * object, and the page calls the exported functions, which raise a system event or finish a
 * waiting request. A file pick and a take-over finish later, so each hook parks its callback in a
 * global that the matching exported function empties and runs. Events are dropped until
 * installPageStorage has stored the runtime.
 */
#include "engine/platform/PageStorage.hpp"

#include "engine/Runtime.hpp"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include <functional>
#include <string>
#include <utility>

namespace engine::platform {

#if defined(__EMSCRIPTEN__)

namespace {

// Borrowed and never reset here, so the runtime must outlive the page's last call.
Runtime* pageRuntime = nullptr;
// A single slot: a new request replaces a callback that is still waiting.
std::function<void()> takenOver;
std::function<void(files::ReadResult)> picked;
// A copy is a small file: the same limit as the record's.
constexpr int kMaxPicked = 4 << 20;

void systemEvent(const std::string& type, Fields fields = {}) {
    if (!pageRuntime) return;
    fields["type"] = type;
    pageRuntime->bus().dispatchEvent(Event{"system", std::move(fields)});
}

} // namespace

// The page's calls (web/pre.js).
extern "C" {

// Why the store refused a write: 1 full, 2 blocked (or a private window), anything else other.
EMSCRIPTEN_KEEPALIVE void peaStorageProblem(int kind) {
    const char* reason = kind == 1   ? "The browser's storage for this game is full."
                         : kind == 2 ? "This browser blocks storage for this page (a private window?)."
                                     : "The browser did not store it.";
    systemEvent("storageProblem", {{"reason", reason}});
}

EMSCRIPTEN_KEEPALIVE void peaDocumentsTakenAway() {
    systemEvent("documentsTakenAway");
}

EMSCRIPTEN_KEEPALIVE void peaDocumentsTakenOver() {
    // The slot is emptied before the call, so a repeated call from the page does nothing and the
    // callback may itself start a new request.
    if (auto done = std::exchange(takenOver, nullptr)) done();
}

// The file the player picked (its bytes); `bytes` null: cancelled (size 0) or too large (-1).
EMSCRIPTEN_KEEPALIVE void peaFilePicked(const char* bytes, int size) {
    auto done = std::exchange(picked, nullptr);
    if (!done) return;
    files::ReadResult r;
    // Only a null pointer means cancelled: an empty file with a valid pointer ends as Ok with no
    // bytes.
    if (!bytes && size == 0) {
        r.status = files::ReadStatus::Missing;
        r.reason = "cancelled";
    } else if (!bytes || size > kMaxPicked) {
        r.status = files::ReadStatus::TooLarge;
        r.reason = "larger than " + std::to_string(kMaxPicked) + " bytes";
    } else {
        r.status = files::ReadStatus::Ok;
        r.bytes.assign(bytes, static_cast<std::size_t>(size));
    }
    done(std::move(r));
}
}

void installPageStorage(Runtime& runtime) {
    pageRuntime = &runtime;
    Platform& p = runtime.platform();
    p.setDocumentsWrittenHook([] { EM_ASM(if (Module.peaPersist) Module.peaPersist();); });
    p.setClaimHook([] {
        // A record in use wins over one that is owned; with neither flag set the answer is 2,
        // Unknown.
        const int inUse = EM_ASM_INT(return Module.peaRecordInUse ? 1 : Module.peaRecordOwned ? 0 : 2;);
        return inUse == 1   ? Platform::Claim::InUse
               : inUse == 0 ? Platform::Claim::Own
                            : Platform::Claim::Unknown;
    });
    // The player's copies: a download, and a file the player picks.
    p.setFileOfferHook([](const std::string& name, const std::string& bytes) {
        // slice copies the bytes out of the heap, so the page may keep them after this string is
        // gone.
        const int ok = EM_ASM_INT(
            {
                return Module.peaOfferFile ? Module.peaOfferFile(UTF8ToString($0), HEAPU8.slice($1, $1 + $2))
                                           : 0;
            },
            name.c_str(), bytes.data(), static_cast<int>(bytes.size()));
        return Platform::Offered{ok != 0, "your downloads, as " + name, ok ? "" : "the page cannot download"};
    });
    p.setFilePickHook([](const std::string&, std::function<void(files::ReadResult)> done) {
        // Stored before the page is called, because the fallback answers at once, from inside that
        // call, with a cancelled pick.
        picked = std::move(done);
        EM_ASM(if (Module.peaPickFile) Module.peaPickFile(); else Module._peaFilePicked(0, 0););
    });
    p.setTakeOverHook([](std::function<void()> done) {
        takenOver = std::move(done);
        EM_ASM(if (Module.peaTakeOver) Module.peaTakeOver(); else Module._peaDocumentsTakenOver(););
    });
}

#else

void installPageStorage(Runtime&) {}

#endif

} // namespace engine::platform
