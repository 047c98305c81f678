#pragma once
// The data store: JSON files, and the player record "userShopData.json" in the documents
// directory (the level reached and the prizes owned). There is no copy in memory: every read
// decodes the file afresh and every change is a read, a change and a save of the whole
// record, so keys the game does not know survive.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>

namespace game::fileParsing {

using Json = nlohmann::json;

inline constexpr const char* kRecordFile = "userShopData.json";

// Seeds the shared random generator from the clock (whole seconds) and discards three draws.
void load();

// The decoded file, or nothing when it is missing or cannot be decoded. Without a directory
// the documents directory is used.
std::optional<Json> loadData(const std::string& file, const std::optional<std::filesystem::path>& dir = {});
// Writes the value to the documents directory. The write goes to a temporary file in the same
// directory, is flushed to disk and then renamed over the old file, so a failure at any point
// leaves the previous content whole. Returns false (and changes nothing) when it fails.
bool saveData(const Json& value, const std::string& file);
bool getIfFileExists(const std::string& file, const std::optional<std::filesystem::path>& dir = {});

bool getIfStoreDataExists();
void cacheInitialStoreData();
// The record, created first when there is none. A record that cannot be decoded is moved
// aside (as "userShopData.json.corrupt") and replaced by a fresh one.
Json getStoreData();
Json getUserData();
bool saveShopData(const Json& record);
void deleteUserData();
// The level, read with sane values: whole, at least 1.
int getUserLevel();
void incrementLevel();
// A prize not yet owned, chosen uniformly and saved as owned; nothing when all are owned.
std::optional<int> awardRandomPrize();

// Helpers on a record snapshot.
std::string prizeKey(int number);
bool isPrizeAwarded(const Json& record, int number);
int levelOf(const Json& record);

} // namespace game::fileParsing
