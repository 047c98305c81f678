#include "utility/fileParsing.hpp"

#include "engine/Console.hpp"
#include "main/app.hpp"
#include "main/globals.hpp"

#include "engine/Files.hpp"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace game::fileParsing {

namespace {

// The record never nests more than three levels; layouts a few more. Anything deeper is
// refused before it is decoded, because copying or encoding a decoded tree recurses once per
// level and a hostile file could nest tens of thousands.
constexpr int kMaxJsonDepth = 32;
// A record or layout beyond a few megabytes is not one the game wrote.
constexpr std::size_t kMaxFileBytes = 4u << 20;

fs::path documents() {
    return rt().platform().documentsDir();
}

bool saveBytes(const fs::path& target, const std::string& bytes, std::string& why);
void raiseLevel(Json& record);

fs::path recordPath() {
    return documents() / kRecordFile;
}

// Whether the JSON text opens more than `limit` arrays or objects inside each other. Brackets
// inside strings do not count.
bool nestsDeeperThan(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

enum class Outcome { Decoded, Missing, Unreadable, Undecodable };

struct Decoded {
    Outcome outcome = Outcome::Missing;
    Json value;
    std::string reason;
};

Decoded decodeText(const std::string& bytes);

Decoded decodeFile(const fs::path& path) {
    engine::files::ReadResult read = engine::files::readRegularFile(path, kMaxFileBytes);
    if (read.status == engine::files::ReadStatus::Ok) return decodeText(read.bytes);
    Decoded d;
    d.reason = read.reason;
    switch (read.status) {
    case engine::files::ReadStatus::Missing:
        d.outcome = Outcome::Missing;
        return d;
    case engine::files::ReadStatus::Unreadable:
        d.outcome = Outcome::Unreadable;
        return d;
    case engine::files::ReadStatus::TooLarge:
        d.outcome = Outcome::Undecodable;
        return d;
    case engine::files::ReadStatus::Ok:
        break;
    }
    return d;
}

// The rules of every file the store decodes: at most a few megabytes, nested at most 32
// levels, valid JSON.
Decoded decodeText(const std::string& bytes) {
    Decoded d;
    d.outcome = Outcome::Undecodable;
    if (bytes.size() > kMaxFileBytes) {
        d.reason = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return d;
    }
    if (nestsDeeperThan(bytes, kMaxJsonDepth)) {
        d.reason = "nested more than " + std::to_string(kMaxJsonDepth) + " levels deep";
        return d;
    }
    d.value = Json::parse(bytes, nullptr, /*allow_exceptions=*/false);
    if (d.value.is_discarded()) {
        d.reason = "not valid JSON";
        return d;
    }
    d.outcome = Outcome::Decoded;
    return d;
}

// A whole number is written as one: a double such as 1e14 would otherwise come back as
// "100000000000000.0", and a record the game accepted could grow past what it reads.
Json wholeNumbersAsIntegers(const Json& v) {
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // 2^63: every whole double below it in size is an exact int64.
        if (std::isfinite(d) && d == std::floor(d) && std::abs(d) < 9223372036854775808.0)
            return static_cast<std::int64_t>(d);
        return v;
    }
    if (v.is_object()) {
        Json out = Json::object();
        for (auto it = v.begin(); it != v.end(); ++it)
            out[it.key()] = wholeNumbersAsIntegers(*it);
        return out;
    }
    if (v.is_array()) {
        Json out = Json::array();
        for (const Json& e : v)
            out.push_back(wholeNumbersAsIntegers(e));
        return out;
    }
    return v;
}

// Moves an undecodable record aside under a free name, so the player's data is never lost.
// False (with its console line) when it cannot be moved: it must then not be written over.
bool setAsideCorrupt(const std::string& reason) {
    const fs::path src = recordPath();
    fs::path dst = src.string() + ".corrupt";
    std::error_code ec;
    for (int i = 2; fs::exists(fs::symlink_status(dst, ec)); ++i)
        dst = src.string() + ".corrupt" + std::to_string(i);
    fs::rename(src, dst, ec);
    if (ec) {
        engine::console::print("PLAYER RECORD CANNOT BE DECODED (" + reason +
                               ") AND CANNOT BE MOVED ASIDE: " + ec.message() +
                               "; playing on with a fresh record that is not saved over it");
        return false;
    }
    engine::console::print("PLAYER RECORD CANNOT BE DECODED (" + reason + "): moved to " +
                           dst.filename().string() + "; starting a fresh record");
    return true;
}

Json initialRecord() {
    Json r = Json::object();
    r["credits"] = 200;
    r["currentLevel"] = 1;
    for (int n = 1; n <= NUM_PRIZES; ++n)
        r[prizeKey(n)] = Json{{"awarded", false}};
    return r;
}

// A record that exists but cannot be read is never overwritten: the game plays on with a
// record held here, for that path only, until the file can be read or is gone.
struct HeldRecord {
    fs::path path;
    Json record;
};
std::optional<HeldRecord> held;

bool isHeld(const fs::path& path) {
    return held && held->path == path;
}

// The session's record when its last save did not reach the disk (or was not made, while
// another copy of the game holds the record): every read plays on from it, merged with what
// the disk holds, and every save tries again.
struct Unsaved {
    fs::path path;
    Json record;
};
std::optional<Unsaved> unsavedRecord;

const Json* unsaved() {
    return unsavedRecord && unsavedRecord->path == recordPath() ? &unsavedRecord->record : nullptr;
}
// Whether this copy of the game writes the record (it may, unless another copy holds it and
// the player has not taken over), and whether saves are made under the lock file's save lock.
bool waiting = false;
bool told = false;

constexpr const char* kLockSuffix = ".lock";
constexpr int kSaveSlot = 1;

fs::path lockPath() {
    return documents() / (std::string(kRecordFile) + kLockSuffix);
}

// What the player is told, from a failed save's reason.
std::string plainReason(const std::string& why) {
    std::string low;
    for (char c : why)
        low += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto has = [&](const char* word) { return low.find(word) != std::string::npos; };
    if (has("space") || has("quota") || has("too large") || has("more than the")) return "The disk is full.";
    if (has("denied") || has("read-only") || has("not permitted") || has("permission"))
        return "The data folder is read-only.";
    return "The data folder cannot be written.";
}

void tellNotSaved(const std::string& why) {
    if (told) return;
    told = true;
    dispatch("progress_not_saved", {{"reason", plainReason(why)}});
}

// The record a save that did not land must not lose: the disk's, with the level and every
// prize that the session's record has over it.
Json mergeRecords(Json disk, const Json& mine) {
    if (!disk.is_object()) return mine;
    for (auto it = mine.begin(); it != mine.end(); ++it)
        if (!disk.contains(it.key())) disk[it.key()] = *it;
    if (levelOf(mine) > levelOf(disk)) disk["currentLevel"] = mine["currentLevel"];
    for (int n = 1; n <= NUM_PRIZES; ++n) {
        if (!isPrizeAwarded(mine, n) || isPrizeAwarded(disk, n)) continue;
        Json& entry = disk[prizeKey(n)];
        if (!entry.is_object()) entry = Json::object();
        entry["awarded"] = true;
    }
    return disk;
}

// Whether `disk` holds everything `mine` has won.
bool holdsEverything(const Json& disk, const Json& mine) {
    if (levelOf(disk) < levelOf(mine)) return false;
    for (int n = 1; n <= NUM_PRIZES; ++n)
        if (isPrizeAwarded(mine, n) && !isPrizeAwarded(disk, n)) return false;
    return true;
}

// One change of the record: read, changed and saved as one step. Copies of the game playing on
// one folder take turns through the lock file's save lock, so that none writes over another's
// win; where no lock can be had, the save is read back and merged again until it holds this
// change (a copy that saved in between would otherwise have written over it).
// Whether this copy holds the save lock now (a lock taken twice by one copy would wait for
// itself).
bool inUpdate = false;

template <class Change> auto update(Change change) {
    engine::files::FileLock lock;
    const bool locked = lock.lock(lockPath(), kSaveSlot, true) == engine::files::FileLock::State::Held;
    inUpdate = locked;
    struct Leave {
        ~Leave() { inUpdate = false; }
    } leave;
    Json r = getStoreData();
    auto result = change(r);
    if (saveShopData(r) && !locked) {
        for (int attempt = 0; attempt < 4; ++attempt) {
            Decoded d = decodeFile(recordPath());
            if (d.outcome != Outcome::Decoded || !d.value.is_object() || holdsEverything(d.value, r)) break;
            if (!saveShopData(mergeRecords(std::move(d.value), r))) break;
        }
    }
    return result;
}

// The level as stored: a number, or a string holding one. Nothing when there is none.
std::optional<double> storedLevel(const Json& record) {
    auto it = record.find("currentLevel");
    if (it == record.end()) return std::nullopt;
    double v = 0;
    if (it->is_number()) {
        v = it->get<double>();
    } else if (it->is_string()) {
        const std::string& s = it->get_ref<const std::string&>();
        char* end = nullptr;
        v = std::strtod(s.c_str(), &end);
        if (s.empty() || end != s.c_str() + s.size()) return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (!std::isfinite(v) || v < 1) return std::nullopt;
    return std::floor(v);
}

} // namespace

namespace {

// Never writes what loadData would refuse: the old content is kept instead.
bool saveBytes(const fs::path& target, const std::string& bytes, std::string& why) {
    if (bytes.size() > kMaxFileBytes) {
        why = std::to_string(bytes.size()) + " bytes, more than the " + std::to_string(kMaxFileBytes) +
              " that are read back";
    } else {
        const engine::files::WriteResult w = engine::files::replaceFile(target, bytes);
        if (w.ok) {
            rt().platform().documentsWritten();
            return true;
        }
        why = w.reason;
    }
    engine::console::print("FILE NOT SAVED: " + target.string() + " (" + why + ")");
    return false;
}

} // namespace

void load() {
    unsavedRecord.reset();
    waiting = false;
    told = false;
    auto& random = rt().random();
    random.seedFromClock();
    random.discard(3);
}

std::optional<Json> loadData(const std::string& file, const std::optional<fs::path>& dir) {
    Decoded d = decodeFile(dir.value_or(documents()) / file);
    if (d.outcome != Outcome::Decoded) return std::nullopt;
    return std::move(d.value);
}

bool saveData(const Json& value, const std::string& file) {
    std::string why;
    return saveBytes(documents() / file, wholeNumbersAsIntegers(value).dump(), why);
}

bool getIfFileExists(const std::string& file, const std::optional<fs::path>& dir) {
    return engine::files::readRegularFile(dir.value_or(documents()) / file, kMaxFileBytes).status ==
           engine::files::ReadStatus::Ok;
}

bool getIfStoreDataExists() {
    std::error_code ec;
    return fs::exists(fs::symlink_status(recordPath(), ec));
}

void cacheInitialStoreData() {
    saveShopData(initialRecord());
}

Json getStoreData() {
    const fs::path path = recordPath();
    Decoded d = decodeFile(path);
    if (d.outcome == Outcome::Decoded && !d.value.is_object()) {
        d.outcome = Outcome::Undecodable;
        d.reason = "not a JSON object";
    }
    switch (d.outcome) {
    case Outcome::Decoded:
        held.reset();
        if (const Json* mine = unsaved()) return mergeRecords(std::move(d.value), *mine);
        return std::move(d.value);
    case Outcome::Unreadable:
        if (!isHeld(path)) {
            engine::console::print("PLAYER RECORD CANNOT BE READ: " + path.string() + " (" + d.reason +
                                   "); playing on with a fresh record that is not saved over it");
            held = HeldRecord{path, initialRecord()};
        }
        return held->record;
    case Outcome::Undecodable:
        if (isHeld(path)) return held->record;
        if (!setAsideCorrupt(d.reason)) {
            held = HeldRecord{path, initialRecord()};
            return held->record;
        }
        break;
    case Outcome::Missing:
        break;
    }
    held.reset();
    // Another copy of the game starting at the same moment may write its fresh record first:
    // the fresh record is made under the save lock, and only when there is still none.
    engine::files::FileLock lock;
    if (!inUpdate && lock.lock(lockPath(), kSaveSlot, true) == engine::files::FileLock::State::Held &&
        decodeFile(path).outcome != Outcome::Missing) {
        lock.unlock();
        return getStoreData();
    }
    // When even the fresh record cannot be written the game still goes on with it.
    Json fresh = unsaved() ? *unsaved() : initialRecord();
    saveShopData(fresh);
    return fresh;
}

Json getUserData() {
    return getStoreData();
}

bool saveShopData(const Json& record) {
    if (isHeld(recordPath())) {
        held->record = record;
        return false;
    }
    if (waiting) {
        unsavedRecord = Unsaved{recordPath(), record};
        return false;
    }
    const fs::path target = recordPath();
    const std::string bytes = wholeNumbersAsIntegers(record).dump();
    std::string why;
    if (saveBytes(target, bytes, why)) {
        unsavedRecord.reset();
        return true;
    }
    unsavedRecord = Unsaved{target, record};
    tellNotSaved(why);
    return false;
}

bool claimRecord() {
    waiting = rt().platform().claimDocuments(lockPath()) == engine::Platform::Claim::InUse;
    return !waiting;
}

bool recordInUse() {
    return waiting;
}

void takeOverRecord(std::function<void()> done) {
    rt().platform().takeOverDocuments([done = std::move(done)] {
        waiting = false;
        if (done) done();
    });
}

void recordTakenAway() {
    waiting = true;
}

void deleteUserData() {
    held.reset();
    unsavedRecord.reset();
    std::error_code ec;
    if (fs::remove(recordPath(), ec)) rt().platform().documentsWritten();
}

std::string prizeKey(int number) {
    return "prize" + std::to_string(number);
}

bool isPrizeAwarded(const Json& record, int number) {
    auto it = record.find(prizeKey(number));
    if (it == record.end() || !it->is_object()) return false;
    auto a = it->find("awarded");
    return a != it->end() && a->is_boolean() && a->get<bool>();
}

int levelOf(const Json& record) {
    const std::optional<double> v = storedLevel(record);
    if (!v) return 1;
    // Levels beyond the int range stay in the record as they are; they only need to compare
    // above the last board space.
    if (*v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(*v);
}

int getUserLevel() {
    return levelOf(getStoreData());
}

void incrementLevel() {
    update([](Json& r) {
        raiseLevel(r);
        return true;
    });
}

std::optional<int> awardRandomPrize() {
    return update([](Json& r) -> std::optional<int> {
        std::vector<int> open;
        for (int n = 1; n <= NUM_PRIZES; ++n)
            if (!isPrizeAwarded(r, n)) open.push_back(n);
        if (open.empty()) return std::nullopt;
        const int n =
            open[static_cast<size_t>(rt().random().integer(1, static_cast<long long>(open.size())) - 1)];
        Json& entry = r[prizeKey(n)];
        if (!entry.is_object()) entry = Json::object();
        entry["awarded"] = true;
        return n;
    });
}

namespace {

void raiseLevel(Json& r) {
    const std::optional<double> v = storedLevel(r);
    auto it = r.find("currentLevel");
    if (!v) {
        r["currentLevel"] = levelOf(r) + 1;
    } else if (it->is_number_unsigned()) {
        const auto n = it->get<std::uint64_t>();
        if (n < std::numeric_limits<std::uint64_t>::max()) *it = n + 1;
    } else if (it->is_number_integer()) {
        const auto n = it->get<std::int64_t>();
        if (n < std::numeric_limits<std::int64_t>::max()) *it = n + 1;
    } else if (*v < 9007199254740992.0) { // 2^53: below it whole doubles still count in ones
        *it = static_cast<std::int64_t>(*v) + 1;
    } else {
        *it = *v; // too large to count in ones: kept as it is, never lowered
    }
}

} // namespace

std::string exportProgress() {
    return wholeNumbersAsIntegers(getStoreData()).dump();
}

ImportCheck importProgress(const std::string& text, bool replaceWorse) {
    ImportCheck c;
    Decoded d = decodeText(text);
    if (d.outcome == Outcome::Decoded && !d.value.is_object()) {
        d.outcome = Outcome::Undecodable;
        d.reason = "not a JSON object";
    }
    if (d.outcome == Outcome::Decoded) {
        bool looksLikeRecord = d.value.contains("currentLevel");
        for (int n = 1; n <= NUM_PRIZES && !looksLikeRecord; ++n)
            looksLikeRecord = d.value.contains(prizeKey(n));
        if (!looksLikeRecord) {
            d.outcome = Outcome::Undecodable;
            d.reason = "it holds no level and no prizes";
        }
    }
    if (d.outcome != Outcome::Decoded) {
        c.outcome = ImportCheck::Outcome::Refused;
        c.reason = d.reason;
        engine::console::print("PROGRESS NOT IMPORTED: " + d.reason);
        return c;
    }
    const Json mine = getStoreData();
    c.level = levelOf(d.value);
    c.currentLevel = levelOf(mine);
    for (int n = 1; n <= NUM_PRIZES; ++n) {
        c.prizes += isPrizeAwarded(d.value, n);
        c.currentPrizes += isPrizeAwarded(mine, n);
        if (isPrizeAwarded(mine, n) && !isPrizeAwarded(d.value, n)) c.losesSomething = true;
    }
    if (c.level < c.currentLevel) c.losesSomething = true;
    if (c.losesSomething && !replaceWorse) {
        c.outcome = ImportCheck::Outcome::WouldLoseProgress;
        return c;
    }
    // The player's own choice: the file's record replaces the session's whole.
    engine::files::FileLock lock;
    lock.lock(lockPath(), kSaveSlot, true);
    unsavedRecord.reset();
    // Keys the copy lacks (an older or hand-made one) come from a fresh record.
    const Json fresh = initialRecord();
    for (auto it = fresh.begin(); it != fresh.end(); ++it)
        if (!d.value.contains(it.key())) d.value[it.key()] = *it;
    c.outcome =
        saveShopData(d.value) ? ImportCheck::Outcome::Imported : ImportCheck::Outcome::ImportedNotSaved;
    engine::console::print("PROGRESS IMPORTED: level " + std::to_string(c.level) + ", prizes " +
                           std::to_string(c.prizes));
    return c;
}

} // namespace game::fileParsing
