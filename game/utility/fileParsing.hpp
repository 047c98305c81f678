#pragma once
// The data store: JSON files, and the player record "userShopData.json" in the documents
// directory (the level reached and the prizes owned). Every read decodes the file afresh and
// every change is a read, a change and a save of the whole record, so keys the game does not
// know survive. A save that fails keeps the session's record in memory: reads play on from it
// (merged with the disk's, never losing a level or a prize) and the next save tries again; the
// player is told once ("progress_not_saved", with a plain "reason"). Copies of the game on one
// folder take turns for each change through "userShopData.json.lock".

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace game::fileParsing {

using Json = nlohmann::json;

inline constexpr const char* kRecordFile = "userShopData.json";

// Seeds the shared random generator from the clock (whole seconds) and discards three draws.
void load();

// One copy of the game per record: false when another copy (a window, a browser tab) holds
// it, and then nothing is written (the session's record is kept in memory) until the player
// takes over. takeOverRecord plays on beside that copy, saves taking turns with it through
// the lock file, or (in the browser) takes the record from it; `done` runs once it may write.
// recordTakenAway: another copy took the record over (the browser's other tab).
bool claimRecord();
bool recordInUse();
void takeOverRecord(std::function<void()> done);
void recordTakenAway();

// The decoded file, or nothing when it is missing, cannot be read or cannot be decoded. Only
// regular files of at most a few megabytes, nested at most 32 levels deep, are decoded.
// Without a directory the documents directory is used.
std::optional<Json> loadData(const std::string& file, const std::optional<std::filesystem::path>& dir = {});
// Writes the value to the documents directory through engine::files::replaceFile: a temporary
// file renamed over the old one, or, in a folder that refuses new files, the file rewritten in
// place without ever holding less than its old content; only regular files inside the folder
// are written. Whole numbers are written as whole numbers, and a value whose text would be
// larger than loadData reads is not written at all. Returns false, with one console line
// naming the file and the reason, when the save fails; the old content then stays.
bool saveData(const Json& value, const std::string& file);
bool getIfFileExists(const std::string& file, const std::optional<std::filesystem::path>& dir = {});

bool getIfStoreDataExists();
void cacheInitialStoreData();
// The record, created first when there is none. A record that cannot be decoded (or is too
// large) is moved aside (as "userShopData.json.corrupt") and replaced by a fresh one. A record
// that exists but cannot be read, or cannot be decoded and cannot be moved aside, is never
// overwritten: one console line, and the game plays on with a fresh record held in memory,
// which saveShopData updates instead of the file.
Json getStoreData();
Json getUserData();
// Saves the record; false when it did not reach the disk (then kept in memory, as above).
bool saveShopData(const Json& record);
void deleteUserData();
// The level, read with sane values: whole, at least 1 (a numeric string counts as its number;
// levels beyond the int range read as its largest value and are kept as stored).
int getUserLevel();
void incrementLevel();
// A prize not yet owned, chosen uniformly and saved as owned; nothing when all are owned.
std::optional<int> awardRandomPrize();

// The player's own copy of the record ("Export progress"): its text as the store saves it.
std::string exportProgress();
// "Import progress": a copy's text, decoded under the rules of the record file itself (size,
// depth, a JSON object) and holding a level or prizes. One that would lose a level or a prize
// the player has is taken only with `replaceWorse`; a refused one changes nothing.
struct ImportCheck {
    enum class Outcome { Imported, ImportedNotSaved, WouldLoseProgress, Refused };
    Outcome outcome = Outcome::Refused;
    std::string reason;                      // why, when refused
    int level = 0, prizes = 0;               // the copy's
    int currentLevel = 0, currentPrizes = 0; // the player's now
    bool losesSomething = false;
};
ImportCheck importProgress(const std::string& text, bool replaceWorse);

// Helpers on a record snapshot.
std::string prizeKey(int number);
bool isPrizeAwarded(const Json& record, int number);
int levelOf(const Json& record);

} // namespace game::fileParsing
