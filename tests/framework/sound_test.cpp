/*
 * Sends named game events to the sound manager and reads the result from a recording audio device,
 * which logs loads, plays and stops and tracks the volume and activity of its channels. Channels 1
 * to 30 carry effects and channel 31 the music, and most checks rest on that split. The manager
 * has to be initialized before an event can play, so the fixture does it ahead of each test. Game
 * time moves only when a test advances the runtime, so sounds started in a row overlap.
 */
#include "frameworkFixture.hpp"

#include "main/startup.hpp"
#include "sound/soundManager.hpp"

#include <algorithm>
#include <map>
#include <set>

using namespace game;
using fw_test::Framework;

class Sound : public Framework {
protected:
    // The base set-up must come first, because initialize() loads its files into the audio device
    // of that fixture.
    void SetUp() override {
        Framework::SetUp();
        soundManager::initialize();
    }
    void send(const std::string& name, engine::Fields f = {}) { dispatch(name, std::move(f)); }
    // Needs at least one recorded play, as back() on an empty list is undefined. A later play
    // changes the answer, so a test that needs a channel afterwards copies its number first.
    const engine::RecordingAudio::Play& lastPlay() { return audio->plays.back(); }
};

TEST_F(Sound, LoadsEveryFileOnceAtStart) {
    std::set<std::string> files;
    for (const auto* t : {&soundManager::soundTable(), &soundManager::musicTable()})
        for (const auto& e : *t)
            for (const auto& f : e.files)
                files.insert("assets/sound/" + f);
    // Comparing sets shows that the right files were loaded but would hide a file loaded twice;
    // the size check after it catches that.
    EXPECT_EQ(std::set<std::string>(audio->loaded.begin(), audio->loaded.end()), files);
    EXPECT_EQ(audio->loaded.size(), files.size()); // shared files are loaded once
    EXPECT_EQ(soundManager::soundTable().size(), 26u);
}

TEST_F(Sound, TakesTheFirstFreeEffectChannel) {
    engine::console::Capture cap;
    send("coin_sound");
    send("pop_sound");
    EXPECT_EQ(audio->plays[0].channel, 1);
    EXPECT_EQ(audio->plays[0].file, "assets/sound/CoinGrab.mp3");
    EXPECT_EQ(audio->plays[0].loops, 0);
    EXPECT_EQ(audio->plays[1].channel, 2);
    EXPECT_TRUE(cap.contains("coin_sound 1"));
    EXPECT_TRUE(cap.contains("stop_coin_sound"));
    // Frees channels 1 and 2, so the next effect takes 1 again and not 3.
    rt().advance(1100); // both have ended
    send("pop_sound", {{"loops", 2}});
    EXPECT_EQ(lastPlay().channel, 1);
    EXPECT_EQ(lastPlay().loops, 2);
    // Both names now report channel 1: a name keeps the last channel it played on, even after
    // another sound has taken that channel over.
    EXPECT_EQ(soundManager::lastChannel("pop_sound"), 1);
    EXPECT_EQ(soundManager::lastChannel("coin_sound"), 1);

    // The delayed stop belongs to the channel, whatever plays there by then.
    send("tap_sound", {{"loops", -1}, {"stopAfterDelay", 500}});
    const int ch = lastPlay().channel;
    // 400 ms is short of the 500 ms delay and 600 ms is past it. The sound loops endlessly, so
    // only the delayed stop can end it.
    rt().advance(400);
    EXPECT_TRUE(audio->isChannelActive(ch));
    rt().advance(200);
    EXPECT_FALSE(audio->isChannelActive(ch));
}

TEST_F(Sound, ThirtyLoopsFillTheEffectChannelsAndTheMusicPlaysOn) {
    send("menu_music");
    for (int i = 0; i < 30; ++i)
        send("claw_move_sound", {{"loops", -1}});
    for (int ch = 1; ch <= 30; ++ch)
        EXPECT_TRUE(audio->isChannelActive(ch)) << ch;
    EXPECT_EQ(soundManager::lastChannel("claw_move_sound"), 30);
    const size_t plays = audio->plays.size();
    // With all 30 effect channels looping, a further effect is dropped: it neither cuts off a loop
    // nor borrows the music channel.
    send("win_sound");
    EXPECT_EQ(audio->plays.size(), plays);
    // 0 means that the name has not played on a channel.
    EXPECT_EQ(soundManager::lastChannel("win_sound"), 0);
    EXPECT_TRUE(audio->isChannelActive(31));
    for (const auto& p : audio->plays) {
        if (p.channel == 31) {
            EXPECT_EQ(p.file, "assets/sound/music_background.mp3");
        }
    }
}

// The first request stops channel 31 and then plays on it. A repeat of the music already running
// does neither, so there is one play and one stop however often the event comes.
TEST_F(Sound, MenuMusicStartsOnceAndNeverRestarts) {
    send("menu_music");
    rt().advance(5000);
    send("menu_music");
    send("menu_music");
    ASSERT_EQ(audio->plays.size(), 1u);
    EXPECT_EQ(audio->plays[0].channel, 31);
    EXPECT_EQ(audio->plays[0].loops, -1);
    EXPECT_EQ(std::count(audio->stops.begin(), audio->stops.end(), 31), 1); // the stop before the start
    EXPECT_EQ(soundManager::currentMusic(), "menu_music");
}

TEST_F(Sound, MutingEffectsLeavesALoopPlayingSilently) {
    send("claw_move_sound", {{"loops", -1}});
    const int loop = soundManager::lastChannel("claw_move_sound");
    send("button_sound", {{"toggle", "off"}});
    EXPECT_TRUE(SOUND_MUTED);
    // Idle channels are turned down as well, so an effect started later on any of them is silent
    // too.
    for (int ch = 1; ch <= 30; ++ch)
        EXPECT_EQ(audio->volume(ch), 0) << ch;
    EXPECT_EQ(audio->volume(31), 1);
    EXPECT_TRUE(audio->isChannelActive(loop));
    // The click that turned effects off played, unheard.
    EXPECT_EQ(lastPlay().file, "assets/sound/button.mp3");
    EXPECT_EQ(audio->volume(lastPlay().channel), 0);

    // Stopping by name still works while effects are muted, since muting changes the volume and
    // leaves the loop on its channel.
    send("stop_sound", {{"sound", "claw_move_sound"}});
    EXPECT_FALSE(audio->isChannelActive(loop));
    send("button_sound", {{"toggle", "on"}});
    EXPECT_FALSE(SOUND_MUTED);
    EXPECT_EQ(audio->volume(lastPlay().channel), 1);
    // A click without a toggle leaves the volumes alone.
    send("button_sound", {{"toggle", "off"}});
    send("button_sound");
    EXPECT_TRUE(SOUND_MUTED);
    EXPECT_EQ(audio->volume(5), 0);
}

TEST_F(Sound, MusicToggleClicksThenMutesOnlyTheMusic) {
    send("menu_music");
    send("button_sound", {{"toggle", "off"}});
    const size_t plays = audio->plays.size();
    send("button_music", {{"toggle", "off"}});
    // The ASSERT makes sure the click was played, so that lastPlay() below is the click and not an
    // earlier sound.
    ASSERT_EQ(audio->plays.size(), plays + 1);
    EXPECT_EQ(lastPlay().file, "assets/sound/button.mp3");
    EXPECT_NE(lastPlay().channel, 31);
    EXPECT_EQ(audio->volume(lastPlay().channel), 0); // at the effects' current volume
    EXPECT_TRUE(MUSIC_MUTED);
    EXPECT_TRUE(SOUND_MUTED); // the click carried no toggle
    EXPECT_EQ(audio->volume(31), 0);
    EXPECT_TRUE(audio->isChannelActive(31));

    send("button_music", {{"toggle", "on"}});
    EXPECT_FALSE(MUSIC_MUTED);
    EXPECT_EQ(audio->volume(31), 1);
    // Unmuting only restores the volume. The music ran on silently, so channel 31 still has its
    // single play.
    EXPECT_EQ(std::count_if(audio->plays.begin(), audio->plays.end(),
                            [](const auto& p) { return p.channel == 31; }),
              1);
}

TEST_F(Sound, StopsOnlyWhatANameStartedAndIgnoresUnknownNames) {
    engine::console::Capture cap;
    send("menu_music");
    send("coin_sound", {{"loops", -1}});
    // Counted after the music has started, because that start records a stop of its own on channel
    // 31.
    const size_t stops = audio->stops.size();
    send("stop_sound", {{"sound", "plinko_sound"}}); // never started
    send("squeak_sound");                            // not in the table
    EXPECT_EQ(audio->stops.size(), stops);
    // The two plays are the music and the coin loop; the unknown name added none.
    EXPECT_EQ(audio->plays.size(), 2u);
    EXPECT_TRUE(audio->isChannelActive(1));
    EXPECT_TRUE(audio->isChannelActive(31));
    EXPECT_FALSE(cap.contains("squeak_sound 1"));
}

TEST_F(Sound, ChoosesAmongAnEventsFilesEvenly) {
    engine::console::Capture quiet;
    std::map<std::string, int> seen;
    for (int i = 0; i < 800; ++i) {
        send("win_sound");
        seen[lastPlay().file] += 1;
        // Frees the channel at once. Game time stands still in this loop, so without the stop all
        // 30 channels would fill up and later events would not play.
        rt().audio().stop(lastPlay().channel);
    }
    ASSERT_EQ(seen.size(), 4u);
    for (const auto& [file, n] : seen) {
        // 800 plays over 4 files average 200 each. The limits lie 60 either side, nearly five
        // standard deviations (about 12.2), so an even choice hardly ever falls outside.
        EXPECT_GT(n, 140) << file;
        EXPECT_LT(n, 260) << file;
    }
}

TEST_F(Sound, AFileThatCannotLoadStaysSilent) {
    audio->unloadable = {"assets/sound/fail.mp3"};
    engine::console::Capture cap;
    // The set-up has already loaded the sounds with no file marked unloadable, so a second
    // initialize() is needed for the failure to take effect.
    soundManager::initialize();
    EXPECT_EQ(cap.count("SOUND NOT LOADED: assets/sound/fail.mp3 (it stays silent)"), 1u);
    EXPECT_EQ(cap.lines().size(), 1u);
    const size_t plays = audio->plays.size();
    // The event is accepted but nothing is played, while lose_sound after it still plays: one
    // failed file does not silence the rest.
    send("incorrect_sound");
    EXPECT_EQ(audio->plays.size(), plays);
    send("lose_sound");
    EXPECT_EQ(audio->plays.size(), plays + 1);
}

TEST_F(Sound, StartUpStartsTheSoundManager) {
    // A fresh runtime through the whole start-up: sound events play from the first frame on.
    makeRuntime();
    engine::console::Capture cap;
    // This test does not call initialize() on the new runtime itself, so the sound below plays
    // only if the start-up has set up the sound manager.
    game::startup(*runtime);
    runtime->frame();
    dispatch("win_egg_sound");
    EXPECT_EQ(lastPlay().file, "assets/sound/Winner_Egg.mp3");
}
