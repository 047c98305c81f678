// The player record against a hostile disk: deep, huge, unreadable and odd files, folders
// that refuse writes, and levels stored in odd ways.
#include "GameFixture.hpp"
#include "fileSizeLimit.hpp"

#include "main/globals.hpp"
#include "utility/fileParsing.hpp"

#include <csignal>
#include <fstream>
#include <optional>
#include <sstream>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace game;
using testing_support::FileSizeLimit;
using testing_support::GameFixture;
namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeFile(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// Nesting of the given depth under an unknown key of an otherwise good record.
std::string deepRecord(int depth, char open, char close) {
    std::string s = "{\"currentLevel\": 9, \"x\": ";
    for (int i = 0; i < depth; ++i)
        s += open == '{' ? "{\"a\":" : "[";
    s += "1";
    s.append(static_cast<size_t>(depth), close);
    return s + "}";
}

// File modes bind root only when it gives up its rights: as root this drops to "nobody" for
// its lifetime. ok() is false when the modes cannot be made to bind.
class WithoutRights {
public:
    WithoutRights() {
        if (::geteuid() != 0) return;
        ok_ = ::setegid(65534) == 0 && ::seteuid(65534) == 0;
        dropped_ = ok_;
    }
    ~WithoutRights() {
        if (dropped_) {
            [[maybe_unused]] int a = ::seteuid(0);
            [[maybe_unused]] int b = ::setegid(0);
        }
    }
    bool ok() const { return ok_; }

private:
    bool ok_ = true, dropped_ = false;
};

#define SKIP_WITHOUT_RIGHTS(guard)                                                                           \
    if (!(guard).ok())                                                                                       \
    GTEST_SKIP() << "running as root and cannot drop to an unprivileged user: file modes do not bind"

// A record at this level with the first `prizes` prizes owned, as the game writes it.
std::string recordText(int level, int prizes) {
    nlohmann::json r = nlohmann::json::object();
    r["credits"] = 200;
    r["currentLevel"] = level;
    for (int n = 1; n <= 98; ++n)
        r["prize" + std::to_string(n)] = {{"awarded", n <= prizes}};
    return r.dump();
}

} // namespace

class RecordSafety : public GameFixture {
protected:
    void SetUp() override {
        makeRuntime();
        NUM_PRIZES = 98;
    }
    void TearDown() override {
        ::chmod(documents.c_str(), 0755);
        GameFixture::TearDown();
    }
    fs::path record() const { return documents / fileParsing::kRecordFile; }
};

TEST_F(RecordSafety, DeepOrHugeRecordsAreSetAsideAndTheGamePlaysOn) {
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"objects nested 60000 deep", deepRecord(60000, '{', '}')},
        {"arrays nested 60000 deep", deepRecord(60000, '[', ']')},
        {"5 MB of spaces", "{\"currentLevel\": 9" + std::string(5u << 20, ' ') + "}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(documents);
        fs::create_directories(documents);
        writeFile(record(), c.text);
        engine::console::Capture cap;
        EXPECT_EQ(fileParsing::getUserLevel(), 1);
        fileParsing::incrementLevel();
        EXPECT_EQ(fileParsing::getUserLevel(), 2);
        ASSERT_EQ(cap.lines().size(), 1u);
        EXPECT_NE(cap.lines()[0].find("CANNOT BE DECODED"), std::string::npos) << cap.lines()[0];
        EXPECT_EQ(fs::file_size(documents / "userShopData.json.corrupt"), c.text.size());
    }
    // A record as deep as the game could ever write is still read.
    writeFile(record(), deepRecord(20, '{', '}'));
    EXPECT_EQ(fileParsing::getUserLevel(), 9);
}

TEST_F(RecordSafety, AnExistingRecordThatCannotBeReadIsNeverOverwritten) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fileParsing::deleteUserData();
        fs::remove_all(documents);
        fs::create_directories(documents);
        c.make(record());
        const auto type = fs::symlink_status(record()).type();
        engine::console::Capture cap;
        EXPECT_EQ(fileParsing::getUserLevel(), 1);
        fileParsing::incrementLevel();
        fileParsing::incrementLevel();
        // The game plays on in memory; the file stays what it was.
        EXPECT_EQ(fileParsing::getUserLevel(), 3);
        EXPECT_EQ(fs::symlink_status(record()).type(), type);
        EXPECT_FALSE(fs::exists(documents / "userShopData.json.corrupt"));
        ASSERT_EQ(cap.lines().size(), 1u);
        EXPECT_NE(cap.lines()[0].find("PLAYER RECORD CANNOT BE READ"), std::string::npos) << cap.lines()[0];
    }
}

TEST_F(RecordSafety, ARecordWithoutReadRightsIsKept) {
    writeFile(record(), "{\"currentLevel\": 40}");
    ::chmod(record().c_str(), 0);
    int level = 0;
    {
        WithoutRights guard;
        SKIP_WITHOUT_RIGHTS(guard);
        engine::console::Capture cap;
        fileParsing::incrementLevel();
        level = fileParsing::getUserLevel();
        EXPECT_TRUE(
            cap.contains("PLAYER RECORD CANNOT BE READ: " + record().string() +
                         " (Permission denied); playing on with a fresh record that is not saved over it"));
    }
    EXPECT_EQ(level, 2);
    EXPECT_EQ(readFile(record()), "{\"currentLevel\": 40}");
}

TEST_F(RecordSafety, FailedSavesAreKeptTriedAgainAndToldOnce) {
    fileParsing::incrementLevel(); // level 2 on disk
    std::vector<std::string> told;
    rt().bus().addEventListener("progress_not_saved", engine::makeListener([&](const engine::Event& e) {
                                    told.push_back(e.string("reason"));
                                }));
    ::chmod(record().c_str(), 0666);
    ::chmod(documents.c_str(), 0555);
    int level = 0;
    std::vector<std::string> lines;
    {
        WithoutRights guard;
        SKIP_WITHOUT_RIGHTS(guard);
        engine::console::Capture cap;
        fileParsing::incrementLevel(); // the folder refuses new files: written in place
        level = fileParsing::getUserLevel();
        lines = cap.lines();
    }
    EXPECT_EQ(level, 3);
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(told.empty());

    // Nothing can be written: the wins count for the session, and the player is told once.
    ::chmod(record().c_str(), 0444);
    std::optional<int> prize;
    bool awarded = false;
    {
        WithoutRights guard;
        engine::console::Capture cap;
        fileParsing::incrementLevel();
        prize = fileParsing::awardRandomPrize();
        fileParsing::incrementLevel();
        level = fileParsing::getUserLevel();
        awarded = prize && fileParsing::isPrizeAwarded(fileParsing::getUserData(), *prize);
        lines = cap.lines();
    }
    EXPECT_EQ(level, 5);
    EXPECT_TRUE(awarded);
    EXPECT_EQ(fileParsing::levelOf(nlohmann::json::parse(readFile(record()))), 3);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind("FILE NOT SAVED: " + record().string() + " (Permission denied", 0), 0u)
        << lines[0];
    EXPECT_EQ(told, (std::vector<std::string>{"The data folder is read-only."}));

    // Once the folder takes files again, the next save writes everything the session won.
    ::chmod(documents.c_str(), 0755);
    ::chmod(record().c_str(), 0644);
    fileParsing::incrementLevel();
    const auto saved = nlohmann::json::parse(readFile(record()));
    EXPECT_EQ(fileParsing::levelOf(saved), 6);
    EXPECT_TRUE(fileParsing::isPrizeAwarded(saved, *prize));
    EXPECT_EQ(told.size(), 1u);
}

TEST_F(RecordSafety, TheLevelNeverGoesDown) {
    struct Case {
        const char* stored;
        int read;
        const char* savedAfterAWin;
    };
    const Case cases[] = {
        {"\"12\"", 12, "13"},
        {"3000000000", 2147483647, "3000000001"},
        {"1e12", 2147483647, "1000000000001"},
        {"18446744073709551615", 2147483647, "18446744073709551615"},
        {"1e300", 2147483647, "1e+300"},
        {"\"abc\"", 1, "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        writeFile(record(), std::string("{\"currentLevel\": ") + c.stored + ", \"keep\": 1}");
        EXPECT_EQ(fileParsing::getUserLevel(), c.read);
        fileParsing::incrementLevel();
        EXPECT_EQ(fileParsing::getUserData()["currentLevel"].dump(), c.savedAfterAWin);
        EXPECT_EQ(fileParsing::getUserData()["keep"], 1);
    }
}

TEST_F(RecordSafety, AnUndecodableRecordThatCannotBeMovedAsideIsNeverOverwritten) {
    // One stray byte spoils a level-9 record with 30 prizes, in a folder that takes no new
    // files (so it cannot be set aside) while the record itself is writable.
    const std::string spoilt = recordText(9, 30) + "x";
    writeFile(record(), spoilt);
    ::chmod(record().c_str(), 0666);
    ::chmod(documents.c_str(), 0555);
    int level = 0;
    std::vector<std::string> lines;
    {
        WithoutRights guard;
        SKIP_WITHOUT_RIGHTS(guard);
        engine::console::Capture cap;
        EXPECT_EQ(fileParsing::getUserLevel(), 1);
        fileParsing::incrementLevel();
        EXPECT_TRUE(fileParsing::awardRandomPrize());
        level = fileParsing::getUserLevel();
        lines = cap.lines();
    }
    EXPECT_EQ(level, 2); // played on in memory
    EXPECT_EQ(readFile(record()), spoilt);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(
        lines[0].rfind("PLAYER RECORD CANNOT BE DECODED (not valid JSON) AND CANNOT BE MOVED ASIDE: ", 0), 0u)
        << lines[0];
    EXPECT_NE(lines[0].find("playing on with a fresh record that is not saved over it"), std::string::npos);
}

TEST_F(RecordSafety, AnInPlaceSaveThatDoesNotFitKeepsTheOldRecord) {
    const std::string old = recordText(9, 30);
    writeFile(record(), old);
    ::chmod(record().c_str(), 0666);
    ::chmod(documents.c_str(), 0555);
    int level = 0;
    std::vector<std::string> lines;
    {
        WithoutRights guard;
        SKIP_WITHOUT_RIGHTS(guard);
        engine::console::Capture cap;
        {
            // Level 10 takes one byte more than the disk has room for.
            FileSizeLimit full(old.size());
            fileParsing::incrementLevel();
        }
        level = fileParsing::getUserLevel();
        lines = cap.lines();
    }
    EXPECT_EQ(readFile(record()), old);
    EXPECT_EQ(level, 10); // played on in memory
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("FILE NOT SAVED: " + record().string() + " (Permission denied; in place: ", 0),
              0u)
        << lines[0];

    // A shorter record written in place leaves nothing of the longer one behind it.
    writeFile(record(), recordText(1000, 30));
    {
        WithoutRights guard;
        fileParsing::saveShopData(nlohmann::json::parse(recordText(7, 2)));
    }
    EXPECT_EQ(readFile(record()), recordText(7, 2));
}

TEST_F(RecordSafety, ASaveNeverWritesWhatTheLoaderRefuses) {
    // Whole numbers stay whole: 1e14 must not come back as "100000000000000.0".
    writeFile(record(), "{\"currentLevel\": 9, \"a\": 1e14, \"b\": -3.0, \"c\": 2.5, \"d\": 1e300}");
    fileParsing::incrementLevel();
    EXPECT_EQ(readFile(record()),
              "{\"a\":100000000000000,\"b\":-3,\"c\":2.5,\"currentLevel\":10,\"d\":1e+300}");

    // A record the game reads (1.5 MB) that would be written back past the 4 MB it reads: the
    // saves of a win are refused and the record stays as it was.
    std::string big = "{\"currentLevel\": 9, \"n\": [1e15";
    for (int i = 0; i < 300000; ++i)
        big += ",1e15";
    big += "]}";
    writeFile(record(), big);
    engine::console::Capture cap;
    fileParsing::incrementLevel();
    EXPECT_TRUE(fileParsing::awardRandomPrize());
    EXPECT_EQ(fileParsing::getUserLevel(), 10); // played on in memory
    EXPECT_EQ(readFile(record()), big);
    EXPECT_FALSE(fs::exists(documents / "userShopData.json.corrupt"));
    ASSERT_EQ(cap.lines().size(), 2u);
    for (const std::string& line : cap.lines()) {
        EXPECT_EQ(line.rfind("FILE NOT SAVED: " + record().string() + " (", 0), 0u) << line;
        EXPECT_NE(line.find("more than the 4194304 that are read back"), std::string::npos) << line;
    }
}

TEST_F(RecordSafety, OnlyRegularFilesInsideTheFolderAreWritten) {
    const fs::path outside = testing_support::freshDir("outside") / "victim";
    struct Case {
        const char* what;
        bool readOnlyFolder;
        std::function<void()> plant;
    };
    const Case cases[] = {
        {"a link at the temporary name", false,
         [&] { fs::create_symlink(outside, record().string() + ".tmp"); }},
        {"a record that links outside", false, [&] { fs::create_symlink(outside, record()); }},
        {"a record that links outside, written in place", true,
         [&] { fs::create_symlink(outside, record()); }},
        {"a record with a hard link outside, written in place", true,
         [&] { fs::create_hard_link(outside, record()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::chmod(documents.c_str(), 0755);
        fs::remove_all(documents);
        fs::create_directories(documents);
        const std::string precious = recordText(5, 3);
        writeFile(outside, precious);
        ::chmod(outside.c_str(), 0666);
        c.plant();
        if (!fs::exists(fs::symlink_status(record()))) writeFile(record(), recordText(5, 3));
        if (c.readOnlyFolder) ::chmod(documents.c_str(), 0555);
        {
            // A folder's modes bind only without root's rights.
            std::optional<WithoutRights> guard;
            if (c.readOnlyFolder) {
                guard.emplace();
                SKIP_WITHOUT_RIGHTS(*guard);
            }
            engine::console::Capture cap;
            fileParsing::incrementLevel();
        }
        EXPECT_EQ(readFile(outside), precious);
        if (!c.readOnlyFolder) {
            // The save went to a regular file of the folder's own.
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(record())));
            EXPECT_EQ(fileParsing::getUserLevel(), 6);
            EXPECT_FALSE(fs::exists(fs::symlink_status(record().string() + ".tmp")));
        }
    }
}
