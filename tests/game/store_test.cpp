/*
 * Runs the saved-record functions against real files in the fixture's documents folder and checks
 * both what they return and what is left on disk. A record comes into being at the first read, so
 * a test that needs one without special content simply asks for the data or the level. Tests
 * change it by reading the whole JSON object, editing keys and saving the object back, or they
 * write raw text over the file to imitate damage. Where nothing may change, the file's bytes are
 * compared before and after.
 */
#include "GameFixture.hpp"

#include "main/globals.hpp"
#include "utility/fileParsing.hpp"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

#include <unistd.h>

using namespace game;
using testing_support::GameFixture;
namespace fs = std::filesystem;

class Store : public GameFixture {
protected:
    // The prize count is a global, assigned here because the loops and expected sizes below all
    // count on 98 prizes.
    void SetUp() override {
        makeRuntime();
        NUM_PRIZES = 98;
    }
    fs::path record() const { return documents / fileParsing::kRecordFile; }
    // Binary mode keeps the bytes as they are, so two results can be compared exactly. A file that
    // cannot be opened reads as an empty string.
    std::string readFile(const fs::path& p) const {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Replaces the whole file. The stream is a temporary that closes at the end of the statement,
    // so the text is on disk before the next store call reads it.
    void writeFile(const fs::path& p, const std::string& text) const {
        std::ofstream(p, std::ios::binary) << text;
    }
    // Adds to what the record already holds: prizes not listed keep their state, and the level and
    // other keys are saved back unchanged.
    void own(std::initializer_list<int> prizes) {
        auto r = fileParsing::getUserData();
        for (int n : prizes)
            r[fileParsing::prizeKey(n)]["awarded"] = true;
        fileParsing::saveShopData(r);
    }
};

TEST_F(Store, FirstRecordAndAFreshOneAfterDelete) {
    auto r = fileParsing::getUserData();
    EXPECT_EQ(r["currentLevel"], 1);
    EXPECT_EQ(r["credits"], 200);
    EXPECT_EQ(r.size(), 2u + 98u);
    for (int n = 1; n <= 98; ++n)
        EXPECT_EQ(r[fileParsing::prizeKey(n)], (fileParsing::Json{{"awarded", false}}));
    EXPECT_TRUE(fs::exists(record()));
    // Moves the level to 2 first, so that reading 1 after the delete proves the record is new.
    // Existence must be checked before that read, because the read itself creates the file again.
    fileParsing::incrementLevel();
    fileParsing::deleteUserData();
    EXPECT_FALSE(fileParsing::getIfStoreDataExists());
    EXPECT_EQ(fileParsing::getUserLevel(), 1);
    EXPECT_TRUE(fileParsing::getIfStoreDataExists());
}

TEST_F(Store, AwardsOnlyPrizesNotOwnedUntilNoneAreLeft) {
    own({1, 2, 3, 50, 98});
    std::set<int> seen;
    // With 5 of 98 prizes owned, 93 are free, so 20 draws cannot run out. A repeat would be caught
    // by the set, and the total afterwards must be 5 + 20 = 25.
    for (int i = 0; i < 20; ++i) {
        auto n = fileParsing::awardRandomPrize();
        ASSERT_TRUE(n);
        EXPECT_TRUE(*n >= 1 && *n <= 98);
        EXPECT_FALSE(seen.count(*n) || *n == 1 || *n == 2 || *n == 3 || *n == 50 || *n == 98) << *n;
        seen.insert(*n);
    }
    auto r = fileParsing::getUserData();
    int owned = 0;
    for (int n = 1; n <= 98; ++n)
        owned += fileParsing::isPrizeAwarded(r, n);
    EXPECT_EQ(owned, 25);
    while (fileParsing::awardRandomPrize()) {
    }
    const std::string before = readFile(record());
    EXPECT_FALSE(fileParsing::awardRandomPrize());
    EXPECT_EQ(readFile(record()), before); // untouched when everything is owned
}

TEST_F(Store, LevelKeepsCountingAndUnknownKeysSurvive) {
    auto r = fileParsing::getUserData();
    r["currentLevel"] = 68;
    r["futureFeature"] = {{"keep", "me"}};
    fileParsing::saveShopData(r);
    fileParsing::incrementLevel();
    fileParsing::incrementLevel();
    EXPECT_EQ(fileParsing::getUserLevel(), 70);
    EXPECT_EQ(fileParsing::getUserData()["futureFeature"]["keep"], "me");
}

TEST_F(Store, UndecodableRecordIsMovedAsideNotLost) {
    // The text breaks off inside prize4, so nothing in it is salvaged: the level reads as 1, not
    // 12.
    writeFile(record(), "{\"currentLevel\": 12, \"prize4\": {\"awar");
    engine::console::Capture cap;
    EXPECT_EQ(fileParsing::getUserLevel(), 1);
    EXPECT_EQ(cap.lines().size(), 1u);
    EXPECT_EQ(readFile(documents / "userShopData.json.corrupt"),
              "{\"currentLevel\": 12, \"prize4\": {\"awar");
    EXPECT_TRUE(fileParsing::getUserData().is_object());
    // A second bad file does not overwrite the first one set aside.
    writeFile(record(), "[1, 2, 3]");
    // A list is valid JSON but not an object, so it is set aside just like text that does not
    // parse.
    fileParsing::getUserData();
    EXPECT_EQ(readFile(documents / "userShopData.json.corrupt2"), "[1, 2, 3]");
    EXPECT_TRUE(fs::exists(documents / "userShopData.json.corrupt"));
}

TEST_F(Store, WrongTypedValuesAreReadSanely) {
    struct Case {
        const char* level;
        int expected;
    };
    // A number in quotes is read as that number, 7.8 is cut to 7, and values below 1 or of no
    // numeric kind become 1.
    for (const Case& c : {Case{"\"12\"", 12}, Case{"0", 1}, Case{"-4", 1}, Case{"7.8", 7}, Case{"null", 1},
                          Case{"{}", 1}, Case{"3", 3}}) {
        writeFile(record(),
                  std::string("{\"currentLevel\": ") + c.level + ", \"prize5\": \"yes\", \"prize6\": []}");
        EXPECT_EQ(fileParsing::getUserLevel(), c.expected) << c.level;
        // Counting goes on from the value as read, not as stored: "7.8" reads as 7 and then
        // becomes 8.
        fileParsing::incrementLevel();
        EXPECT_EQ(fileParsing::getUserLevel(), c.expected + 1) << c.level;
    }
    auto r = fileParsing::getUserData();
    EXPECT_FALSE(fileParsing::isPrizeAwarded(r, 5));
    // Awarding a prize whose entry had the wrong type repairs the entry.
    for (int n = 1; n <= 98; ++n)
        if (n != 5) r[fileParsing::prizeKey(n)] = {{"awarded", true}};
    fileParsing::saveShopData(r);
    // Prize 5 is the only one left to win, which makes the random draw predictable.
    EXPECT_EQ(fileParsing::awardRandomPrize(), 5);
    EXPECT_TRUE(fileParsing::isPrizeAwarded(fileParsing::getUserData(), 5));
}

TEST_F(Store, EachSaveWritesATemporaryFileOfItsOwn) {
    fileParsing::getUserData();
    // Nothing at an older fixed temporary name stops a save: a folder there stays as it is.
    fs::create_directory(documents / "userShopData.json.tmp");
    // A temporary file left by a writer that is gone goes; a live writer's stays.
    const fs::path stale = documents / "userShopData.json.tmp-999999999-0";
    // The number in the name is the writer's process id. The parent process is running during the
    // test, so its id stands for a live writer, while 999999999 stands for one that is gone.
    const fs::path live = documents / ("userShopData.json.tmp-" + std::to_string(::getppid()) + "-0");
    writeFile(stale, "{\"half");
    writeFile(live, "{\"half");
    fileParsing::incrementLevel();
    fileParsing::incrementLevel();
    EXPECT_EQ(fileParsing::getUserLevel(), 3);
    EXPECT_TRUE(fs::is_directory(documents / "userShopData.json.tmp"));
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(live));
    // Removed by hand so that the listing below shows only what the saves leave behind. The lock
    // file is expected to remain.
    fs::remove(live);
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(documents))
        left.push_back(e.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted before comparing.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"userShopData.json", "userShopData.json.lock",
                                              "userShopData.json.tmp"}));
}

TEST_F(Store, AnExportedCopyImportedIntoAFreshFolderGivesTheSameRecord) {
    auto r = fileParsing::getUserData();
    r["currentLevel"] = 23;
    r["keep"] = "a key the game does not know";
    fileParsing::saveShopData(r);
    own({3, 41, 98});
    const std::string before = readFile(record());
    const std::string copy = fileParsing::exportProgress();

    fileParsing::deleteUserData();
    fileParsing::getUserData(); // a fresh record at level 1
    // Consent to a loss is not needed here: level 23 with three prizes replaces level 1 with none.
    const auto c = fileParsing::importProgress(copy, false);
    EXPECT_EQ(c.outcome, fileParsing::ImportCheck::Outcome::Imported);
    EXPECT_EQ(c.level, 23);
    EXPECT_EQ(c.prizes, 3);
    EXPECT_EQ(readFile(record()), before);
}

TEST_F(Store, ACorruptOrHostileCopyIsRefusedAndChangesNothing) {
    own({7});
    const std::string before = readFile(record());
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    // Each copy fails for a different reason. The first lacks only its final byte, and the last
    // carries 5,242,880 filler characters, over the limit of 4,194,304 bytes, so its level of 99
    // counts for nothing.
    const Case cases[] = {
        {"cut short", before.substr(0, before.size() - 1), "not valid JSON"},
        {"not JSON", "\x89PNG\r\n", "not valid JSON"},
        {"a list", "[1, 2]", "not a JSON object"},
        {"some other JSON", "{\"theme\": \"dark\"}", "it holds no level and no prizes"},
        {"nested deep", std::string(5000, '[') + std::string(5000, ']'), "nested more than 32 levels deep"},
        {"huge", "{\"currentLevel\": 99, \"x\": \"" + std::string(5u << 20, 'x') + "\"}",
         "larger than 4194304 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::console::Capture cap;
        // Passing true accepts a loss of progress, yet a copy that cannot be used is still
        // refused.
        const auto result = fileParsing::importProgress(c.text, true);
        EXPECT_EQ(result.outcome, fileParsing::ImportCheck::Outcome::Refused);
        EXPECT_EQ(result.reason, c.reason);
        EXPECT_TRUE(cap.contains(std::string("PROGRESS NOT IMPORTED: ") + c.reason));
        EXPECT_EQ(readFile(record()), before);
    }
}

TEST_F(Store, ACopyThatWouldLoseProgressIsTakenOnlyWhenThePlayerSaysSo) {
    auto r = fileParsing::getUserData();
    r["currentLevel"] = 9;
    fileParsing::saveShopData(r);
    own({5});
    const std::string before = readFile(record());
    // A lower level, or a level as high without a prize the player has.
    for (const std::string& copy :
         {std::string(
              "{\"currentLevel\": 5, \"prize5\": {\"awarded\": true}, \"prize6\": {\"awarded\": true}}"),
          std::string("{\"currentLevel\": 12, \"prize6\": {\"awarded\": true}}")}) {
        SCOPED_TRACE(copy);
        // The first copy has more prizes but level 5 against 9; the second has level 12 but lacks
        // prize 5. Either shortfall alone is enough to ask, and asking leaves the record
        // untouched.
        const auto asked = fileParsing::importProgress(copy, false);
        EXPECT_EQ(asked.outcome, fileParsing::ImportCheck::Outcome::WouldLoseProgress);
        EXPECT_EQ(asked.currentLevel, 9);
        EXPECT_EQ(asked.currentPrizes, 1);
        EXPECT_EQ(readFile(record()), before);
    }
    // With consent the copy replaces the record and is not merged into it: the level drops from 9
    // to 5 and prize 5 is gone.
    const auto taken =
        fileParsing::importProgress("{\"currentLevel\": 5, \"prize6\": {\"awarded\": true}}", true);
    EXPECT_EQ(taken.outcome, fileParsing::ImportCheck::Outcome::Imported);
    const auto now = fileParsing::getUserData();
    EXPECT_EQ(fileParsing::levelOf(now), 5);
    EXPECT_FALSE(fileParsing::isPrizeAwarded(now, 5));
    EXPECT_TRUE(fileParsing::isPrizeAwarded(now, 6));
    EXPECT_EQ(now["credits"], 200); // keys the copy lacks come from a fresh record
}
