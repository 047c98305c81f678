#include "utility/fileParsing.hpp"

#include "engine/Console.hpp"
#include "main/app.hpp"
#include "main/globals.hpp"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#if defined(__unix__) || defined(__APPLE__)
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace game::fileParsing {

namespace {

fs::path documents() {
    return rt().platform().documentsDir();
}

fs::path recordPath() {
    return documents() / kRecordFile;
}

// Writes all bytes to a temporary file beside the target, flushes them to the disk, then
// renames it over the target (atomic on POSIX file systems).
bool writeAtomically(const fs::path& target, const std::string& bytes) {
    const fs::path tmp = target.string() + ".tmp";
    std::FILE* f = std::fopen(tmp.string().c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fflush(f) == 0 && ok;
#if defined(__unix__) || defined(__APPLE__)
    ok = ::fsync(::fileno(f)) == 0 && ok;
#endif
    ok = std::fclose(f) == 0 && ok;
    std::error_code ec;
    if (ok) fs::rename(tmp, target, ec);
    if (!ok || ec) {
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

// Moves an undecodable record aside under a free name, so the player's data is never lost.
void setAsideCorrupt() {
    const fs::path src = recordPath();
    fs::path dst = src.string() + ".corrupt";
    for (int i = 2; fs::exists(dst); ++i)
        dst = src.string() + ".corrupt" + std::to_string(i);
    std::error_code ec;
    fs::rename(src, dst, ec);
    if (ec) {
        engine::console::print(std::string("PLAYER RECORD CANNOT BE DECODED AND CANNOT BE MOVED ASIDE: ") +
                               ec.message() + "; starting a fresh record");
        return;
    }
    engine::console::print("PLAYER RECORD CANNOT BE DECODED: moved to " + dst.filename().string() +
                           "; starting a fresh record");
}

Json initialRecord() {
    Json r = Json::object();
    r["credits"] = 200;
    r["currentLevel"] = 1;
    for (int n = 1; n <= NUM_PRIZES; ++n)
        r[prizeKey(n)] = Json{{"awarded", false}};
    return r;
}

} // namespace

void load() {
    auto& random = rt().random();
    random.seedFromClock();
    random.discard(3);
}

std::optional<Json> loadData(const std::string& file, const std::optional<fs::path>& dir) {
    const fs::path path = dir.value_or(documents()) / file;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream buf;
    buf << in.rdbuf();
    Json j = Json::parse(buf.str(), nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) return std::nullopt;
    return j;
}

bool saveData(const Json& value, const std::string& file) {
    return writeAtomically(documents() / file, value.dump());
}

bool getIfFileExists(const std::string& file, const std::optional<fs::path>& dir) {
    std::ifstream in(dir.value_or(documents()) / file, std::ios::binary);
    return static_cast<bool>(in);
}

bool getIfStoreDataExists() {
    return getIfFileExists(kRecordFile);
}

void cacheInitialStoreData() {
    saveShopData(initialRecord());
}

Json getStoreData() {
    if (!getIfStoreDataExists()) cacheInitialStoreData();
    std::optional<Json> r = loadData(kRecordFile);
    if (r && r->is_object()) return *r;
    if (getIfStoreDataExists()) setAsideCorrupt();
    // When even the fresh record cannot be written the game still goes on with it.
    Json fresh = initialRecord();
    saveShopData(fresh);
    return fresh;
}

Json getUserData() {
    return getStoreData();
}

bool saveShopData(const Json& record) {
    return saveData(record, kRecordFile);
}

void deleteUserData() {
    std::error_code ec;
    fs::remove(recordPath(), ec);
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
    auto it = record.find("currentLevel");
    if (it == record.end() || !it->is_number()) return 1;
    const double v = it->get<double>();
    if (!std::isfinite(v) || v < 1) return 1;
    if (v > 1e9) return 1000000000;
    return static_cast<int>(std::floor(v));
}

int getUserLevel() {
    return levelOf(getStoreData());
}

void incrementLevel() {
    Json r = getStoreData();
    r["currentLevel"] = levelOf(r) + 1;
    saveShopData(r);
}

std::optional<int> awardRandomPrize() {
    Json r = getStoreData();
    std::vector<int> open;
    for (int n = 1; n <= NUM_PRIZES; ++n)
        if (!isPrizeAwarded(r, n)) open.push_back(n);
    if (open.empty()) return std::nullopt;
    const int n =
        open[static_cast<size_t>(rt().random().integer(1, static_cast<long long>(open.size())) - 1)];
    Json& entry = r[prizeKey(n)];
    if (!entry.is_object()) entry = Json::object();
    entry["awarded"] = true;
    saveShopData(r);
    return n;
}

} // namespace game::fileParsing
