// The SDL_mixer backend: with the dummy driver (a device that plays to nowhere) and with no
// audio device at all.

#include "engine/Console.hpp"
#include "engine/platform/MixerAudio.hpp"
#include "scratch.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

using engine::platform::MixerAudio;

namespace {

// A mono 16-bit WAV of a sine tone.
void writeWav(const std::filesystem::path& file, double seconds) {
    const int rate = 22050;
    const auto n = static_cast<std::uint32_t>(rate * seconds);
    std::vector<std::int16_t> samples(n);
    for (std::uint32_t i = 0; i < n; ++i)
        samples[i] = static_cast<std::int16_t>(8000 * std::sin(i * 0.06));
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    u32(36 + n * 2);
    out << "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out << "data";
    u32(n * 2);
    out.write(reinterpret_cast<const char*>(samples.data()), static_cast<std::streamsize>(n * 2));
}

// Polls until the condition holds or the time is up.
template <class F> bool within(Uint32 ms, F f) {
    const Uint32 end = SDL_GetTicks() + ms;
    while (SDL_GetTicks() < end) {
        if (f()) return true;
        SDL_Delay(5);
    }
    return f();
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testing_support::scratchDir();
        writeWav(dir / "blip.wav", 0.05);
        writeWav(dir / "long.wav", 2.0);
    }
    std::filesystem::path dir;
};

TEST_F(AudioTest, ChannelsPlayLoopStopAndKeepTheirVolume) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    MixerAudio audio(dir);
    ASSERT_FALSE(audio.silent());

    const auto blip = audio.load("blip.wav");
    const auto tone = audio.load((dir / "long.wav").string()); // absolute paths work too
    ASSERT_GT(blip, 0);
    ASSERT_GT(tone, 0);
    EXPECT_EQ(audio.load("blip.wav"), blip); // loaded once
    EXPECT_EQ(audio.load("missing.wav"), 0);
    // A link to itself cannot be looked at: not there either, rather than an exception.
    std::filesystem::create_symlink("loop.wav", dir / "loop.wav");
    EXPECT_EQ(audio.load("loop.wav"), 0);

    // The game's channel numbers are the mixer's: 1 and 31 work, 0 and 32 do not.
    EXPECT_FALSE(audio.play(0, tone, 0));
    EXPECT_FALSE(audio.play(32, tone, 0));
    EXPECT_FALSE(audio.play(1, 99, 0));
    ASSERT_TRUE(audio.play(1, tone, 0));
    ASSERT_TRUE(audio.play(31, tone, 0));
    EXPECT_TRUE(audio.isChannelActive(1));
    EXPECT_TRUE(audio.isChannelActive(31));
    EXPECT_FALSE(audio.isChannelActive(2));
    audio.stop(1);
    EXPECT_FALSE(audio.isChannelActive(1));
    EXPECT_TRUE(audio.isChannelActive(31));

    // A short sound played once ends; the same sound repeated for ever does not.
    ASSERT_TRUE(audio.play(3, blip, 0));
    ASSERT_TRUE(audio.play(4, blip, -1));
    EXPECT_TRUE(within(3000, [&] { return !audio.isChannelActive(3); }));
    EXPECT_TRUE(audio.isChannelActive(4));
    audio.stop(4);
    EXPECT_FALSE(audio.isChannelActive(4));

    // A file that is there but is no sound: decoded off the game thread, it plays nothing
    // and says so once.
    {
        std::ofstream(dir / "broken.wav") << "RIFF, but not really";
        engine::console::Capture lines;
        const auto broken = audio.load("broken.wav");
        EXPECT_GT(broken, 0);
        EXPECT_FALSE(audio.play(7, broken, 0));
        EXPECT_FALSE(audio.play(7, broken, 0));
        EXPECT_EQ(lines.lines().size(), 1u);
        EXPECT_EQ(lines.count("SOUND NOT DECODED: " + (dir / "broken.wav").string() + " (it stays silent)"),
                  1u);
    }

    audio.setVolume(5, 0.25);
    audio.setVolume(6, 7); // clamped
    EXPECT_DOUBLE_EQ(audio.volume(5), 0.25);
    EXPECT_DOUBLE_EQ(audio.volume(6), 1.0);
    // The mixer's channel volume keeps the headroom: a quarter of the channel gain.
    EXPECT_EQ(Mix_Volume(5, -1),
              static_cast<int>(std::lround(0.25 * MixerAudio::kChannelGain * MIX_MAX_VOLUME)));
    EXPECT_EQ(Mix_Volume(6, -1), static_cast<int>(std::lround(MixerAudio::kChannelGain * MIX_MAX_VOLUME)));
    EXPECT_DOUBLE_EQ(audio.volume(2), 1.0);
}

// Held sound keeps its place: a paused channel and a held output stay busy and play on from
// there; holding the output pauses the mixer's own device.
TEST_F(AudioTest, PausedChannelsAndAHeldOutputKeepTheirSounds) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    MixerAudio audio(dir);
    ASSERT_FALSE(audio.silent());
    ASSERT_NE(audio.device(), 0u);
    EXPECT_EQ(SDL_GetAudioDeviceStatus(audio.device()), SDL_AUDIO_PLAYING);
    const auto tone = audio.load("long.wav");
    // Two sounds of one length: the paused one outlasts the other however fast the device runs.
    ASSERT_TRUE(audio.play(2, tone, 0));
    audio.pause(2);
    ASSERT_TRUE(audio.play(3, tone, 0));
    EXPECT_TRUE(audio.isChannelPaused(2));
    EXPECT_FALSE(audio.isChannelPaused(3));
    EXPECT_TRUE(within(5000, [&] { return !audio.isChannelActive(3); }));
    EXPECT_TRUE(audio.isChannelActive(2));
    audio.resume(2);
    EXPECT_FALSE(audio.isChannelPaused(2));
    EXPECT_TRUE(within(5000, [&] { return !audio.isChannelActive(2); }));

    // A held output: the device stands still, so a sound outlasts its own length.
    ASSERT_TRUE(audio.play(4, tone, 0));
    audio.holdOutput(true);
    EXPECT_TRUE(audio.outputHeld());
    EXPECT_EQ(SDL_GetAudioDeviceStatus(audio.device()), SDL_AUDIO_PAUSED);
    SDL_Delay(2500);
    EXPECT_TRUE(audio.isChannelActive(4));
    EXPECT_FALSE(audio.isChannelPaused(4)); // the channel's own state is untouched
    audio.holdOutput(false);
    EXPECT_EQ(SDL_GetAudioDeviceStatus(audio.device()), SDL_AUDIO_PLAYING);
    EXPECT_TRUE(within(5000, [&] { return !audio.isChannelActive(4); }));
}

// Opened later: what was asked for meanwhile is busy, paused, stopped and held as asked, and
// starts when the device opens where it would be by then.
TEST_F(AudioTest, AnOutputOpenedLaterStartsItsSoundsWhereTheyWouldBe) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    MixerAudio audio(dir, true);
    EXPECT_FALSE(audio.silent());
    EXPECT_TRUE(audio.openingLater());
    EXPECT_EQ(audio.device(), 0u);
    const auto blip = audio.load("blip.wav");
    const auto tone = audio.load("long.wav");
    ASSERT_GT(blip, 0);
    ASSERT_GT(tone, 0);
    EXPECT_FALSE(audio.play(0, tone, 0));
    EXPECT_FALSE(audio.play(2, 99, 0));
    ASSERT_TRUE(audio.play(1, tone, 0));
    ASSERT_TRUE(audio.play(2, tone, -1));
    ASSERT_TRUE(audio.play(3, blip, 0));
    ASSERT_TRUE(audio.play(4, tone, 0));
    audio.pause(4);
    ASSERT_TRUE(audio.play(5, tone, 0));
    audio.stop(5);
    audio.holdOutput(true);
    for (int c : {1, 2, 3, 4})
        EXPECT_TRUE(audio.isChannelActive(c)) << c;
    EXPECT_FALSE(audio.isChannelActive(5));
    EXPECT_TRUE(audio.isChannelPaused(4));
    EXPECT_FALSE(audio.isChannelPaused(1));

    SDL_Delay(1200);
    audio.openOutput();
    EXPECT_FALSE(audio.openingLater());
    ASSERT_FALSE(audio.silent());
    ASSERT_NE(audio.device(), 0u);
    EXPECT_EQ(SDL_GetAudioDeviceStatus(audio.device()), SDL_AUDIO_PAUSED); // still held
    audio.holdOutput(false);
    // The short sound was over before the device opened; the stopped one stays stopped.
    EXPECT_FALSE(audio.isChannelActive(3));
    EXPECT_FALSE(audio.isChannelActive(5));
    EXPECT_TRUE(audio.isChannelPaused(4));
    // The tone asked for 1.2 s ago ends before the same tone started now.
    ASSERT_TRUE(audio.play(6, tone, 0));
    ASSERT_TRUE(audio.isChannelActive(1));
    EXPECT_TRUE(within(5000, [&] { return !audio.isChannelActive(1); }));
    EXPECT_TRUE(audio.isChannelActive(6));
    EXPECT_TRUE(audio.isChannelActive(2)); // a loop goes on
    EXPECT_TRUE(audio.isChannelActive(4)); // paused where it was
    audio.resume(4);
    EXPECT_TRUE(within(5000, [&] { return !audio.isChannelActive(4); }));
    audio.stop(2);
    EXPECT_FALSE(audio.isChannelActive(2));
}

TEST_F(AudioTest, NoDeviceMeansSilenceAndOneLine) {
    SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    engine::console::Capture lines;
    {
        MixerAudio audio(dir);
        EXPECT_TRUE(audio.silent());
        const auto blip = audio.load("blip.wav");
        EXPECT_GT(blip, 0);
        EXPECT_EQ(audio.load("missing.wav"), 0);
        // A link to itself cannot be looked at: not there either, rather than an exception.
        std::filesystem::create_symlink("loop.wav", dir / "loop.wav");
        EXPECT_EQ(audio.load("loop.wav"), 0);
        EXPECT_TRUE(audio.play(1, blip, -1));
        EXPECT_FALSE(audio.isChannelActive(1));
        audio.stop(1);
        audio.setVolume(1, 0.5);
        EXPECT_DOUBLE_EQ(audio.volume(1), 0.5);
        audio.pause(1);
        audio.holdOutput(true);
        EXPECT_TRUE(audio.outputHeld());
        audio.holdOutput(false);
    }
    ASSERT_EQ(lines.lines().size(), 1u);
    EXPECT_EQ(lines.lines()[0].rfind("NO AUDIO DEVICE: sound is off", 0), 0u);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
}

} // namespace
