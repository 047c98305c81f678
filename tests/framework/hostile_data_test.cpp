// Layouts, pictures and sound events with values no author would write: each is refused or
// bounded with one line, and everything else still builds.
#include "frameworkFixture.hpp"

#include "main/main.hpp"
#include "sound/soundManager.hpp"
#include "utility/assetManager.hpp"

#include <sys/stat.h>

using namespace game;
using fw_test::Framework;
namespace fs = std::filesystem;

// Writes broken layouts into the scratch resources of the running test, so the real loader reads
// them as it would any other file.
class HostileData : public Framework {
protected:
    void writeLayout(const std::string& path, const std::string& json) {
        const fs::path file = resources / assetManager::layoutFile(path);
        // An ofstream does not create missing folders, and the layouts here live in folders the
        // fixture may not have.
        fs::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the loader opens it.
        std::ofstream(file, std::ios::binary) << json;
    }
};

TEST_F(HostileData, ADeepLayoutIsNotLoaded) {
    std::string deep;
    // The opening and closing braces balance, so the text is well-formed JSON about 60000 levels
    // deep. It is the nesting alone that gets it refused.
    for (int i = 0; i < 60000; ++i)
        deep += "{\"a\":";
    deep += "1" + std::string(60000, '}');
    writeLayout("deep/objects", "{\"display_objects\": [{\"type\": \"rect\", \"name\": \"r\", \"width\": 1, "
                                "\"height\": 1, \"xPos\": 0, \"yPos\": 0, \"extra\": " +
                                    deep + "}]}");
    auto parent = newParent();
    engine::console::Capture cap;
    // The refusal covers the whole file: the rect around the deep value is not built either, and a
    // single line reports it.
    EXPECT_TRUE(assetManager::getAssets("deep/objects", parent).empty());
    EXPECT_EQ(cap.lines(),
              std::vector<std::string>{"LAYOUT NOT LOADED: assetData/deep/objects.json is missing or "
                                       "is not valid JSON"});
}

TEST_F(HostileData, NumbersOutOfRangeSkipTheirEntry) {
    struct Case {
        const char* field;
        const char* line;
    };
    // The limit applies to the magnitude, so negative values are tried too. The frames value of
    // 100000 would pass the general limit of 1000000 and is caught by its own limit of 1000. A
    // field inside a nested object is reported with its path, as in hitbox.width.
    const Case cases[] = {
        {"\"xPos\": 1e308", "field \"xPos\" is out of range (beyond 1000000)"},
        {"\"width\": -1e300", "field \"width\" is out of range (beyond 1000000)"},
        {"\"xScale\": -1e7", "field \"xScale\" is out of range (beyond 1000000)"},
        {"\"frames\": 100000", "field \"frames\" is more than 1000"},
        {"\"hitbox\": {\"width\": 1e300, \"height\": 1, \"xPos\": 0, \"yPos\": 0}",
         "field \"hitbox.width\" is out of range (beyond 1000000)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // The field under test is added last. For xPos, width and frames this repeats a key
        // already in the entry, and the case relies on the later value replacing the earlier one.
        // The rect after it is valid and shows that loading carries on past a skipped entry.
        writeLayout(
            "odd/numbers",
            std::string(
                "{\"display_objects\": [{\"type\": \"animation\", \"name\": \"odd\", \"filename\": "
                "\"anim/f\", \"frames\": 4, \"width\": 8, \"height\": 8, \"delay\": 100, \"xPos\": 10, "
                "\"yPos\": 10, ") +
                c.field +
                "}, {\"type\": \"rect\", \"name\": \"fine\", \"width\": 5, \"height\": 5, "
                "\"xPos\": 1, \"yPos\": 1}]}");
        auto parent = newParent();
        engine::console::Capture cap;
        auto table = assetManager::getAssets("odd/numbers", parent);
        EXPECT_FALSE(table.get("odd"));
        EXPECT_TRUE(table.get("fine"));
        // Only the lines about skipped objects are counted, so other console output does not
        // disturb the check.
        std::vector<std::string> skipped;
        for (const auto& l : cap.lines())
            if (l.rfind("OBJECT SKIPPED", 0) == 0) skipped.push_back(l);
        // Fatal, because the next line reads the first element.
        ASSERT_EQ(skipped.size(), 1u);
        EXPECT_NE(skipped[0].find(c.line), std::string::npos) << skipped[0];
    }
}

TEST_F(HostileData, AnImageBeyondTheTextureLimitIsAPlaceholder) {
    // Only the header is read before the size is refused: a 33-byte file may claim anything.
    const unsigned char header[] = {0x89, 'P',  'N', 'G', '\r', '\n', 0x1A, '\n', 0,    0, 0,
                                    13,   'I',  'H', 'D', 'R',  0,    0x01, 0x86, 0xA0, 0, 0x01,
                                    0x86, 0xA0, 8,   6,   0,    0,    0,    0,    0,    0, 0};
    std::ofstream(resources / "img/huge.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(header), sizeof header);
    engine::console::Capture cap;
    auto img = rt().display().newImage(newParent(), "img/huge.png");
    EXPECT_TRUE(img->missing);
    // Layout code still gets a usable size: the placeholder's own, not the 100000 the header
    // claims.
    EXPECT_EQ(img->width(), engine::Display::kPlaceholderSize);
    EXPECT_EQ(cap.lines(), std::vector<std::string>{
                               "IMAGE TOO LARGE: img/huge.png (100000 x 100000, more than 8192 on a side; "
                               "drawn as a placeholder)"});
}

TEST_F(HostileData, AnImageThatIsNotARegularFileIsAPlaceholderAtOnce) {
    // A FIFO would block a plain open until something writes to it.
    ASSERT_EQ(::mkfifo((resources / "img/fifo.png").c_str(), 0644), 0);
    fs::create_directory(resources / "img/folder.png");
    // Nothing ever writes to the FIFO, so reaching the checks at all shows that it was not opened
    // in the blocking way. The folder exists under the right name but holds no image, and both are
    // reported like an absent file.
    for (const char* file : {"img/fifo.png", "img/folder.png"}) {
        SCOPED_TRACE(file);
        engine::console::Capture cap;
        auto img = rt().display().newImage(newParent(), file);
        EXPECT_TRUE(img->missing);
        EXPECT_EQ(cap.lines(), std::vector<std::string>{std::string("IMAGE NOT FOUND: ") + file +
                                                        " (drawn as a placeholder)"});
    }
}

TEST_F(HostileData, SoundEventsWithOddCountsAndDelays) {
    // The fixture does not start the sound manager, so this has to come before the first dispatch.
    soundManager::initialize();
    struct Case {
        engine::Fields fields;
        int loops;
        bool stopped;
        const char* line;
    };
    // A refused loop count falls back to 0 and the sound still plays. A refused stop delay leaves
    // the sound running, while the valid 300 ms has passed by the time the test looks, 400 ms
    // after the start. A null line means that no refusal is expected.
    const Case cases[] = {
        {{{"loops", 1e300}}, 0, false, "SOUND LOOPS REFUSED: tap_sound \"loops\" 1e+300"},
        {{{"loops", -5}}, 0, false, "SOUND LOOPS REFUSED: tap_sound \"loops\" -5"},
        {{{"loops", -1}, {"stopAfterDelay", "soon"}}, -1, false, "SOUND STOP DELAY REFUSED: tap_sound"},
        {{{"loops", -1}, {"stopAfterDelay", 300}}, -1, true, nullptr},
    };
    for (const Case& c : cases) {
        engine::console::Capture cap;
        dispatch("tap_sound", c.fields);
        const auto play = audio->plays.back();
        EXPECT_EQ(play.loops, c.loops);
        rt().advance(400);
        // Only the plays with a loop count of -1 are checked for still running, since the stop
        // delay is what these cases are about.
        if (c.loops == -1) {
            EXPECT_EQ(audio->isChannelActive(play.channel), !c.stopped);
        }
        std::vector<std::string> refused;
        for (const auto& l : cap.lines())
            if (l.find("REFUSED") != std::string::npos) refused.push_back(l);
        if (c.line) {
            ASSERT_EQ(refused.size(), 1u);
            EXPECT_EQ(refused[0].rfind(c.line, 0), 0u) << refused[0];
        } else {
            EXPECT_TRUE(refused.empty());
        }
        // Ends a sound that would otherwise keep its channel into the next case.
        audio->stop(play.channel);
    }
}
