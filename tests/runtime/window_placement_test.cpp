// The window's saved place: read back as written, bad files ignored with one line, and brought
// onto the screens that are there now.

#include "engine/Console.hpp"
#include "engine/platform/WindowPlacement.hpp"
#include "scratch.hpp"

#include <gtest/gtest.h>

#include <fstream>

using engine::platform::fitToScreens;
using engine::platform::loadWindowPlacement;
using engine::platform::saveWindowPlacement;
using engine::platform::WindowPlacement;

namespace {

// Compares field by field, so a difference in the fullscreen flag alone also counts.
bool same(const WindowPlacement& a, const WindowPlacement& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height &&
           a.fullscreen == b.fullscreen;
}

} // namespace

TEST(WindowPlacement, SavedAndReadBack) {
    const auto file = testing_support::scratchDir() / "window.json";
    // Opened before the first load, so the check for no lines further down covers the missing
    // file, the save and the reading back together. That check comes before the save that is meant
    // to fail, whose output it therefore doesn't judge.
    engine::console::Capture capture;
    EXPECT_FALSE(loadWindowPlacement(file)); // none yet: silently nothing
    // A negative x and a set flag, so that losing the sign or falling back to false would show.
    const WindowPlacement p{-40, 75, 480, 710, true};
    ASSERT_TRUE(saveWindowPlacement(file, p));
    const auto back = loadWindowPlacement(file);
    ASSERT_TRUE(back);
    EXPECT_TRUE(same(*back, p));
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_FALSE(saveWindowPlacement(testing_support::scratchDir() / "no" / "such" / "window.json", p));
}

TEST(WindowPlacement, BadFilesAreIgnoredWithOneLine) {
    const auto dir = testing_support::scratchDir();
    // Each entry has a single fault, so no other error can account for its rejection; 1e12, for
    // instance, is a whole number but too large for a 32-bit int.
    const char* bad[] = {
        "not json",
        "[1, 2]",
        R"({"x": 1, "y": 2, "width": 480})",
        R"({"x": 1, "y": 2, "width": 0, "height": 710})",
        R"({"x": 1.5, "y": 2, "width": 480, "height": 710})",
        R"({"x": 1, "y": 2, "width": 1e12, "height": 710})",
        R"({"x": 1, "y": 2, "width": 480, "height": 710, "fullscreen": "yes"})",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        const auto file = dir / "window.json";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the load, and opening it truncates the previous entry's text.
        std::ofstream(file) << text;
        engine::console::Capture capture;
        EXPECT_FALSE(loadWindowPlacement(file));
        // Fatal on a mismatch, because the next check indexes the first line.
        ASSERT_EQ(capture.lines().size(), 1u);
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix and leaves the reason after it free.
        EXPECT_EQ(capture.lines()[0].rfind("WINDOW SETTINGS IGNORED: " + file.string(), 0), 0u);
    }
    engine::console::Capture capture;
    EXPECT_FALSE(loadWindowPlacement(dir)); // a folder is not a file
    EXPECT_EQ(capture.lines().size(), 1u);
}

TEST(WindowPlacement, BroughtOntoTheScreensOfNow) {
    const std::vector<SDL_Rect> two{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
    struct Case {
        const char* what;
        WindowPlacement saved, want;
    };
    // The window's centre picks the screen, then the edges are clamped to it. From x 1700 the
    // centre is 1700 + 240 = 1940, past 1920, so x becomes 1920 and y 1024 - 710 = 314. From x
    // 1500 it is 1740, so the first screen holds it at 1920 - 480 = 1440 and 1080 - 710 = 370.
    // Centring gives (1920 - 480) / 2 = 720 and (1080 - 710) / 2 = 185.
    const Case cases[] = {
        {"inside: unchanged", {100, 50, 480, 710, false}, {100, 50, 480, 710, false}},
        {"on the second screen", {2000, 100, 480, 710, true}, {2000, 100, 480, 710, true}},
        {"centre on the second, too low: up within it",
         {1700, 500, 480, 710, false},
         {1920, 314, 480, 710, false}},
        {"hanging off the right edge: moved in", {1500, 500, 480, 710, false}, {1440, 370, 480, 710, false}},
        {"taller than its screen: shrunk", {100, 0, 800, 1400, false}, {100, 0, 800, 1080, false}},
        {"on a screen that is gone: centred on the first",
         {5000, 3000, 480, 710, false},
         {720, 185, 480, 710, false}},
        {"smaller than the least: grown", {10, 10, 20, 20, false}, {10, 10, 96, 142, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const WindowPlacement got = fitToScreens(c.saved, two, 96, 142);
        EXPECT_TRUE(same(got, c.want)) << got.x << "," << got.y << " " << got.width << "x" << got.height;
    }
}
