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

Runtime* pageRuntime = nullptr;
std::function<void()> takenOver;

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
    if (auto done = std::exchange(takenOver, nullptr)) done();
}
}

void installPageStorage(Runtime& runtime) {
    pageRuntime = &runtime;
    Platform& p = runtime.platform();
    p.setDocumentsWrittenHook([] { EM_ASM(if (Module.peaPersist) Module.peaPersist();); });
    p.setClaimHook([] {
        const int inUse = EM_ASM_INT(return Module.peaRecordInUse ? 1 : Module.peaRecordOwned ? 0 : 2;);
        return inUse == 1   ? Platform::Claim::InUse
               : inUse == 0 ? Platform::Claim::Own
                            : Platform::Claim::Unknown;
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
