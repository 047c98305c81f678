/*
 * Keeps the finished steps as one JSON object on disk, with no copy in memory. Queries and updates
 * both decode the file through read(), which turns every failure into an empty object, so callers
 * need no error handling.
 */
#include "utility/firstSteps.hpp"

#include "engine/Console.hpp"
#include "engine/Files.hpp"
#include "main/app.hpp"

#include <nlohmann/json.hpp>

#include <filesystem>

namespace game::firstSteps {

namespace {

using Json = nlohmann::json;

// A few keys; anything near this size is not a file the game wrote.
constexpr std::size_t kMaxBytes = 64u << 10;

std::filesystem::path filePath() {
    return rt().platform().documentsDir() / kFile;
}

// The steps done so far, as the file has them; an empty object when there is none.
Json read() {
    const std::filesystem::path path = filePath();
    const engine::files::ReadResult r = engine::files::readRegularFile(path, kMaxBytes);
    // A missing file is normal before the first step is done, so it prints nothing.
    if (r.status == engine::files::ReadStatus::Missing) return Json::object();
    std::string why = r.reason;
    if (r.status == engine::files::ReadStatus::Ok) {
        // With exceptions off, broken text gives a discarded value instead of throwing; valid text
        // such as [1] fails only the object test.
        Json j = Json::parse(r.bytes, nullptr, /*allow_exceptions=*/false);
        if (j.is_object()) return j;
        why = j.is_discarded() ? "not valid JSON" : "not a JSON object";
    }
    engine::console::print("HINTS FILE IGNORED: " + engine::files::utf8(path) + " (" + why +
                           "); the first-step hints show again");
    return Json::object();
}

} // namespace

std::string key(Step step) {
    switch (step) {
    case Step::TapToken:
        return "tap_token";
    case Step::WinClaw:
        return "win_claw";
    }
    return "unknown";
}

bool pending(Step step) {
    const Json done = read();
    const auto it = done.find(key(step));
    // Only a literal true ends the hint: {"tap_token": 1} stays pending. The type test must come
    // first, as get<bool>() throws on a number.
    return it == done.end() || !it->is_boolean() || !it->get<bool>();
}

void markDone(Step step) {
    Json done = read();
    const auto it = done.find(key(step));
    if (it != done.end() && it->is_boolean() && it->get<bool>()) return;
    // Other keys in the decoded object are written back unchanged.
    done[key(step)] = true;
    const std::filesystem::path path = filePath();
    const engine::files::WriteResult w = engine::files::replaceFile(path, done.dump(2) + "\n");
    if (!w.ok) {
        engine::console::print("FILE NOT SAVED: " + engine::files::utf8(path) + " (" + w.reason + ")");
        return;
    }
    // Reached only after a successful save.
    rt().platform().documentsWritten();
}

} // namespace game::firstSteps
