/*
 * On Windows, sends standard output and error to the parent process's console; on other platforms
 * it does nothing.
 */
#include "engine/platform/ParentConsole.hpp"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#endif

namespace engine::platform {

void attachParentConsole() {
#ifdef _WIN32
    const auto leadsNowhere = [](DWORD which) {
        const HANDLE h = GetStdHandle(which);
        return h == nullptr || h == INVALID_HANDLE_VALUE;
    };
    // Checked per stream before attaching, so one already redirected to a file or pipe keeps its
    // target.
    const bool out = leadsNowhere(STD_OUTPUT_HANDLE), err = leadsNowhere(STD_ERROR_HANDLE);
    if (!out && !err) return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    if (out) std::freopen("CONOUT$", "w", stdout);
    if (err) std::freopen("CONOUT$", "w", stderr);
#endif
}

} // namespace engine::platform
