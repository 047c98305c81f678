// pea_soundgen: synthesises the game's sound files.
//
//   pea_soundgen [--browser] <output-dir> <report-file> <file name>...
//
// Writes each named file into <output-dir> (".wav" as 16-bit PCM, ".mp3" through LAME), every one
// normalised to the same loudness with its peak kept under -1 dBFS, and writes a table of figures to
// <report-file>. The output depends on nothing but this program, so runs are byte-for-byte repeatable.
// --browser writes the set the page downloads: every sound as MP3 under its own name (the game tells
// the format from a file's first bytes), mono at 64 kbps (a few at 80) and stereo at 96 kbps.
#include "recipes.hpp"
#include "writers.hpp"

#include <cli/commandLine.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

using namespace soundgen;

namespace {

struct Recipe {
    std::function<Sound()> make;
    int kbps = 96; // MP3 only
    // The browser's mono copy: 64 kbps, or 80 where an attack at the very start would come out of
    // 64 kbps with a click of pre-echo ahead of it.
    int browserKbps = 64;
};

const std::map<std::string, Recipe>& recipes() {
    static const std::map<std::string, Recipe> table = {
        {"button.mp3", {buttonPop}},
        {"button_click.wav", {clawButtonClack}},
        {"AlertGood1.mp3", {goodAlertTwoNotes}},
        {"AlertGood3.mp3", {goodAlertArpeggio}},
        {"claw_detach.wav", {clawDetach}},
        {"claw_release_item.wav", {clawRelease, 96, 80}},
        {"CoinGrab.mp3", {coinGrab}},
        {"drop.wav", {waterDrop}},
        {"Crowd_cheer6.mp3", {[] { return crowdCheer(81, 3.0, true); }}},
        {"Crowd2.mp3", {[] { return crowdCheer(82, 2.6, false); }}},
        {"fail.mp3", {failBuzzer}},
        {"machine.wav", {motorHumLoop}},
        {"pluck.mp3", {pluck}},
        {"prize_caught.mp3", {prizeCaught}},
        {"Tap.mp3", {tap}},
        {"Water drip small_BLASTWAVEFX_09707.mp3", {waterDripSmall}},
        {"wheel_spin.mp3", {wheelRatchet}},
        {"win1.mp3", {[] { return winFanfare(1); }}},
        {"win2.mp3", {[] { return winFanfare(2); }}},
        {"win3.mp3", {[] { return winFanfare(3); }}},
        {"win4.mp3", {[] { return winFanfare(4); }}},
        {"Winner_Egg.mp3", {winnerEgg}},
        {"YouLoseAwwww.mp3", {loseAww}},
        {"pinball_bumper.mp3", {[] { return bumper(1); }}},
        {"pinball_bumper2.mp3", {[] { return bumper(2); }}},
        {"pinball_bumper3.mp3", {[] { return bumper(3); }}},
        {"pinball_bumper4.mp3", {[] { return bumper(4); }, 96, 80}},
        {"coin_plinko.mp3", {plinkoLoop}},
        {"pinball_shoot.mp3", {pinballShoot}},
        {"game_over.mp3", {gameOver}},
        {"music_background.mp3", {menuMusic, 128}},
    };
    return table;
}

constexpr double kTargetLufs = -18.0;
// Headroom below the -1 dBFS ceiling: WAV rounding needs almost none, MP3 decoding overshoots a bit.
constexpr double kWavCeilingDb = -1.2;
constexpr double kMp3CeilingDb = -1.6;
constexpr double kMp3DecodedLimitDb = -1.15;
// How far a spiky sound may be driven into the soft limiter to reach the target loudness.
constexpr double kMaxDriveDb = 6.0;

double toDb(double gain) {
    return 20.0 * std::log10(std::max(gain, 1e-12));
}

// Brings the sound to the target loudness. Where the peak would pass the ceiling first, the sound is
// driven (at most kMaxDriveDb) into a tanh soft limiter, which rounds off transients sample by
// sample; being memoryless, it keeps loops exactly periodic.
void normalise(Sound& s, double ceilingDb) {
    const double ceiling = dbToGain(ceilingDb);
    const double gainForLoudness = dbToGain(kTargetLufs - loudnessLufs(s));
    const double gainForPeak = ceiling / std::max(peakOf(s), 1e-9);
    if (gainForLoudness <= gainForPeak) {
        applyGain(s, gainForLoudness);
        return;
    }
    const double drive = std::min(gainForLoudness, gainForPeak * dbToGain(kMaxDriveDb));
    auto limit = [&](Buffer& b) {
        for (auto& v : b)
            v = static_cast<float>(ceiling * std::tanh(drive * v / ceiling));
    };
    limit(s.left);
    limit(s.right);
}

struct Result {
    std::string name;
    bool ok = false;
    double seconds = 0, lufs = 0, peakDb = 0, decodedPeakDb = 0;
    std::size_t bytes = 0;
    int channels = 1;
};

// The page's bitrate of a stereo sound (the music); a mono one's is its recipe's.
constexpr int kBrowserStereoKbps = 96;

Result build(const std::string& dir, const std::string& name, const Recipe& recipe, bool browser) {
    Result r;
    r.name = name;
    Sound s = recipe.make();
    const bool mp3 = browser || (name.size() > 4 && name.compare(name.size() - 4, 4, ".mp3") == 0);
    const int kbps = browser ? (s.stereo() ? kBrowserStereoKbps : recipe.browserKbps) : recipe.kbps;
    normalise(s, mp3 ? kMp3CeilingDb : kWavCeilingDb);
    Bytes bytes;
    if (mp3) {
        // The decoder can overshoot the encoder's input; pull the level down until it does not.
        for (int attempt = 0; attempt < 6; ++attempt) {
            bytes = encodeMp3(s, kbps);
            if (bytes.empty()) return r;
            const double decoded = decodedMp3Peak(bytes);
            r.decodedPeakDb = toDb(decoded);
            if (r.decodedPeakDb <= kMp3DecodedLimitDb) break;
            applyGain(s, dbToGain(kMp3DecodedLimitDb - r.decodedPeakDb - 0.1));
        }
    } else {
        bytes = encodeWav(s);
        r.decodedPeakDb = toDb(peakOf(s));
    }
    r.seconds = s.seconds();
    r.lufs = loudnessLufs(s);
    r.peakDb = toDb(peakOf(s));
    r.channels = s.stereo() ? 2 : 1;
    r.bytes = bytes.size();
    r.ok = writeFile(dir + "/" + name, bytes);
    return r;
}

} // namespace

int main(int argc, char** argv) {
    std::string dir, reportPath;
    std::vector<std::string> names;
    bool browser = false;
    CLI::App app{"Synthesises the game's sounds (MP3 where a name ends in .mp3, WAV where .wav) into a\n"
                 "folder, with a report of their loudness.",
                 "pea_soundgen"};
    cli::setup(app);
    app.add_flag("--browser", browser, "every sound as MP3 at the browser's bitrates");
    app.add_option("OUTPUT-DIR", dir, "the folder the sounds go to")->required()->type_name("");
    app.add_option("REPORT-FILE", reportPath, "the loudness report")->required()->type_name("");
    app.add_option("NAME", names, "the sounds' file names")->required()->type_name("");
    if (const int exit = cli::parse(app, argc, argv); exit >= 0) return exit;
    for (const auto& n : names)
        if (!recipes().count(n)) {
            std::fprintf(stderr, "pea_soundgen: no recipe for \"%s\"\n", n.c_str());
            return 2;
        }

    const auto start = std::chrono::steady_clock::now();
    // Longest jobs first, so the music does not start last and hold up the end.
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return (a == "music_background.mp3") > (b == "music_background.mp3");
    });
    std::vector<Result> results(names.size());
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        for (std::size_t i; (i = next++) < names.size();)
            results[i] = build(dir, names[i], recipes().at(names[i]), browser);
    };
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back(worker);
    for (auto& t : pool)
        t.join();
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    std::sort(results.begin(), results.end(),
              [](const Result& a, const Result& b) { return a.name < b.name; });
    std::FILE* report = std::fopen(reportPath.c_str(), "w");
    bool ok = report != nullptr;
    std::size_t total = 0;
    if (report)
        std::fprintf(report, "%-40s %7s %3s %8s %8s %8s %9s\n", "file", "seconds", "ch", "LUFS", "peak",
                     "decoded", "bytes");
    for (const Result& r : results) {
        if (!r.ok) {
            std::fprintf(stderr, "pea_soundgen: could not write %s/%s\n", dir.c_str(), r.name.c_str());
            ok = false;
        }
        total += r.bytes;
        if (report)
            std::fprintf(report, "%-40s %7.3f %3d %8.2f %8.2f %8.2f %9zu\n", r.name.c_str(), r.seconds,
                         r.channels, r.lufs, r.peakDb, r.decodedPeakDb, r.bytes);
    }
    if (report) {
        std::fprintf(report, "total %zu bytes in %zu files, %.2f s\n", total, results.size(), elapsed);
        std::fclose(report);
    }
    std::printf("pea_soundgen: %zu files, %zu bytes, %.2f s\n", results.size(), total, elapsed);
    return ok ? 0 : 1;
}
