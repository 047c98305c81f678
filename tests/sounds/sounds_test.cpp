// Checks the generated sound files and fonts the way the game will use them: decoded by SDL_mixer
// and opened by SDL_ttf from the build's resource folder.
#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include "engine/platform/MixerAudio.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;
const std::string kResources = PEA_TEST_RESOURCES;
// PEA_SOUND_DIR names another set of the same files (the browser's copies).
const std::string kSoundDir = std::getenv("PEA_SOUND_DIR") ? std::string(std::getenv("PEA_SOUND_DIR")) + "/"
                                                           : kResources + "/assets/sound/";

// Every file the sound manager loads, with the longest time it may reasonably take to play.
struct SoundFile {
    const char* name;
    double maxSeconds;
};
const SoundFile kSounds[] = {
    {"button.mp3", 0.5},
    {"button_click.wav", 0.5},
    {"AlertGood1.mp3", 2},
    {"AlertGood3.mp3", 2},
    {"claw_detach.wav", 2},
    {"claw_release_item.wav", 2},
    {"CoinGrab.mp3", 2},
    {"drop.wav", 1},
    {"Crowd_cheer6.mp3", 6},
    {"Crowd2.mp3", 6},
    {"fail.mp3", 2},
    {"machine.wav", 5},
    {"pluck.mp3", 1},
    {"prize_caught.mp3", 2},
    {"Tap.mp3", 0.5},
    {"Water drip small_BLASTWAVEFX_09707.mp3", 1.5},
    {"wheel_spin.mp3", 5},
    {"win1.mp3", 4},
    {"win2.mp3", 4},
    {"win3.mp3", 4},
    {"win4.mp3", 4},
    {"Winner_Egg.mp3", 4},
    {"YouLoseAwwww.mp3", 4},
    {"pinball_bumper.mp3", 1},
    {"pinball_bumper2.mp3", 1},
    {"pinball_bumper3.mp3", 1},
    {"pinball_bumper4.mp3", 1},
    {"coin_plinko.mp3", 6},
    {"pinball_shoot.mp3", 1.5},
    {"game_over.mp3", 4},
    {"music_background.mp3", 120},
};

// Decoded audio as the mixer holds it: interleaved signed 16-bit stereo at 44.1 kHz.
struct Pcm {
    std::vector<std::int16_t> samples;
    std::size_t frames() const { return samples.size() / 2; }
    double seconds() const { return static_cast<double>(frames()) / kRate; }
    int at(std::size_t frame, int channel) const {
        return samples[frame * 2 + static_cast<std::size_t>(channel)];
    }
};

double dbfs(double linear16) {
    return 20.0 * std::log10(std::max(linear16, 1e-3) / 32768.0);
}

class Sounds : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // No sound card is needed to decode; keep an explicit choice from the environment.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
        int rate = 0, channels = 0;
        Uint16 format = 0;
        ASSERT_TRUE(Mix_QuerySpec(&rate, &format, &channels));
        ASSERT_EQ(rate, kRate);
        ASSERT_EQ(format, AUDIO_S16SYS);
        ASSERT_EQ(channels, 2);
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        SDL_Quit();
    }

    static Pcm load(const std::string& name) {
        Pcm pcm;
        Mix_Chunk* chunk = Mix_LoadWAV((kSoundDir + name).c_str());
        EXPECT_NE(chunk, nullptr) << name << ": " << Mix_GetError();
        if (!chunk) return pcm;
        const auto* data = reinterpret_cast<const std::int16_t*>(chunk->abuf);
        pcm.samples.assign(data, data + chunk->alen / 2);
        Mix_FreeChunk(chunk);
        return pcm;
    }
};

double rms(const Pcm& pcm, std::size_t from, std::size_t count) {
    double sum = 0.0;
    for (std::size_t f = from; f < from + count; ++f)
        for (int c = 0; c < 2; ++c)
            sum += double(pcm.at(f, c)) * pcm.at(f, c);
    return std::sqrt(sum / (2.0 * static_cast<double>(count)));
}

TEST_F(Sounds, EveryFileDecodesNonSilentWithSaneLengthAndPeakUnderMinusOneDbfs) {
    for (const SoundFile& s : kSounds) {
        SCOPED_TRACE(s.name);
        Pcm pcm = load(s.name);
        ASSERT_GT(pcm.frames(), 0u);
        EXPECT_GE(pcm.seconds(), 0.05);
        EXPECT_LE(pcm.seconds(), s.maxSeconds);
        int peak = 0;
        for (std::int16_t v : pcm.samples)
            peak = std::max(peak, std::abs(int(v)));
        EXPECT_LE(dbfs(peak), -1.0);
        EXPECT_GT(dbfs(rms(pcm, 0, pcm.frames())), -40.0) << "barely audible";
    }
}

TEST_F(Sounds, OneShotsStartAndEndOnSilence) {
    // A sound that starts or stops mid-wave clicks; loops are exempt, they continue into themselves.
    // The bound leaves room for MP3 pre-echo, a few hundred units of codec noise ahead of an attack.
    const int edgeLimit = 1036; // -30 dBFS
    for (const SoundFile& s : kSounds) {
        const std::string name = s.name;
        if (name == "machine.wav" || name == "coin_plinko.mp3" || name == "music_background.mp3") continue;
        SCOPED_TRACE(name);
        Pcm pcm = load(name);
        ASSERT_GT(pcm.frames(), 0u);
        for (int c = 0; c < 2; ++c) {
            EXPECT_LE(std::abs(pcm.at(0, c)), edgeLimit);
            EXPECT_LE(std::abs(pcm.at(pcm.frames() - 1, c)), edgeLimit);
        }
    }
}

TEST_F(Sounds, MusicIsLongEnoughToLoopAsBackground) {
    EXPECT_GE(load("music_background.mp3").seconds(), 30.0);
}

// A loop played back to back must not gap or jump where its end meets its start: the last samples
// must carry on into the first ones as smoothly as the signal moves anywhere near the seam, and
// neither end may be the near-silence that encoder padding leaves behind.
TEST_F(Sounds, LoopsJoinWithoutGapOrClick) {
    for (const char* name : {"machine.wav", "coin_plinko.mp3", "music_background.mp3"}) {
        SCOPED_TRACE(name);
        Pcm pcm = load(name);
        const std::size_t n = pcm.frames();
        ASSERT_GT(n, 4096u);
        const std::size_t edge = kRate / 200; // 5 ms
        EXPECT_GT(dbfs(rms(pcm, 0, edge)), -60.0) << "silent start";
        EXPECT_GT(dbfs(rms(pcm, n - edge, edge)), -60.0) << "silent end";

        const std::size_t window = 256;
        for (int c = 0; c < 2; ++c) {
            // Typical size of one sample step on either side of the seam.
            double sum = 0.0;
            for (std::size_t k = 1; k < window; ++k) {
                const double a = pcm.at(k, c) - pcm.at(k - 1, c);
                const double b = pcm.at(n - k, c) - pcm.at(n - k - 1, c);
                sum += a * a + b * b;
            }
            const double typical = std::sqrt(sum / (2.0 * (window - 1)));
            const double seam = std::abs(pcm.at(0, c) - pcm.at(n - 1, c));
            EXPECT_LE(seam, 4.0 * typical + 8.0) << "channel " << c << ", typical step " << typical;
        }
    }
}

TEST(Fonts, BothFontsOpenAndHaveTheirGlyphs) {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    struct FontCase {
        const char* file;
        const char* sample;
    };
    for (const FontCase& f :
         {FontCase{"CartoonistKooky.otf", "Prize Egg 98"}, FontCase{"digital-7.ttf", "0123456789"}}) {
        SCOPED_TRACE(f.file);
        TTF_Font* font = TTF_OpenFont((kResources + "/" + f.file).c_str(), 32);
        ASSERT_NE(font, nullptr) << TTF_GetError();
        for (const char* p = f.sample; *p; ++p) {
            if (*p == ' ') continue;
            EXPECT_TRUE(TTF_GlyphIsProvided32(font, static_cast<Uint32>(*p))) << *p;
        }
        int w = 0, h = 0;
        EXPECT_EQ(TTF_SizeUTF8(font, f.sample, &w, &h), 0);
        EXPECT_GT(w, 0);
        EXPECT_GT(h, 0);
        TTF_CloseFont(font);
    }
    TTF_Quit();
    const auto licences = std::filesystem::path(kResources) / "fonts-LICENSES";
    EXPECT_TRUE(std::filesystem::exists(licences / "fonts-comic-neue.copyright"));
    EXPECT_TRUE(std::filesystem::exists(licences / "fonts-dseg.copyright"));
}

} // namespace

namespace {

int peakOf(const std::vector<double>& v) {
    double p = 0;
    for (double x : v)
        p = std::max(p, std::abs(x));
    return static_cast<int>(p);
}

// Two sounds started in the same frame, summed sample by sample as the mixer adds them.
std::vector<double> together(const Pcm& a, const Pcm& b) {
    std::vector<double> sum(std::max(a.samples.size(), b.samples.size()), 0.0);
    for (std::size_t i = 0; i < a.samples.size(); ++i)
        sum[i] += a.samples[i];
    for (std::size_t i = 0; i < b.samples.size(); ++i)
        sum[i] += b.samples[i];
    return sum;
}

} // namespace

// The loudest moment the game makes: the claw button's click and the claw's release start in the
// same frame while the machine hums and the music plays. At the mixer's channel gain their sum
// (taking the hum and the music at their own peaks, whatever their phase) stays below full scale.
TEST_F(Sounds, TheLoudestCombinationStaysBelowFullScale) {
    const std::vector<double> press = together(load("button_click.wav"), load("claw_detach.wav"));
    auto peak = [](const Pcm& p) {
        int m = 0;
        for (auto v : p.samples)
            m = std::max(m, std::abs(int(v)));
        return m;
    };
    const double worst = peakOf(press) + peak(load("machine.wav")) + peak(load("music_background.mp3"));
    const double mixed = worst * engine::platform::MixerAudio::kChannelGain;
    EXPECT_LT(dbfs(mixed), -0.5) << "unscaled worst case " << dbfs(worst) << " dBFS";
    // With one sound alone, the gain still leaves it well audible.
    EXPECT_GT(engine::platform::MixerAudio::kChannelGain, 0.25);
}

TEST_F(Sounds, TheMusicHasNoOffset) {
    const Pcm music = load("music_background.mp3");
    ASSERT_GT(music.frames(), 0u);
    for (int c = 0; c < 2; ++c) {
        double sum = 0;
        for (std::size_t f = 0; f < music.frames(); ++f)
            sum += music.at(f, c);
        const double mean = sum / static_cast<double>(music.frames()) / 32768.0;
        EXPECT_LT(std::abs(mean), 0.002) << "channel " << c;
    }
}
