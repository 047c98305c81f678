#include "sound/soundManager.hpp"

#include "engine/Console.hpp"
#include "main/app.hpp"
#include "main/globals.hpp"

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace game::soundManager {

namespace {

struct State {
    std::map<std::string, engine::SoundId> loaded; // by file name; 0: could not be loaded
    std::map<std::string, int> lastChannel;        // by sound event name
    std::string currentMusic;
    // The listeners of the last initialize(), and the runtime whose bus holds them.
    const engine::Runtime* owner = nullptr;
    std::vector<std::pair<std::string, engine::Handler>> listeners;
} state;

void listen(const std::string& name, std::function<void(const engine::Event&)> fn) {
    auto h = engine::makeListener(std::move(fn));
    rt().bus().addEventListener(name, h);
    state.listeners.emplace_back(name, h);
}

engine::SoundId loadFile(const std::string& file) {
    auto it = state.loaded.find(file);
    if (it != state.loaded.end()) return it->second;
    const engine::SoundId id = rt().audio().load(kSoundFolder + file);
    if (!id)
        engine::console::print("SOUND NOT LOADED: " + std::string(kSoundFolder) + file +
                               " (it stays silent)");
    state.loaded.emplace(file, id);
    return id;
}

constexpr int kMostLoops = 1000;

// Repeat counts from events: -1 repeats for ever; anything that is not a whole count in range
// is refused with one line and plays once.
int loopsOf(const SoundEntry& entry, const engine::Event& e) {
    if (!e.has("loops")) return 0;
    const engine::Value& v = e.get("loops");
    const double n = v.asNumber(0);
    if (v.isNumber() && std::isfinite(n) && n >= -1 && n <= kMostLoops) return static_cast<int>(n);
    engine::console::print("SOUND LOOPS REFUSED: " + entry.event + " \"loops\" " + v.toString() +
                           " (a count from -1 to " + std::to_string(kMostLoops) + "); playing once");
    return 0;
}

// A stop delay from an event, in ms; nothing (with one line) when it is not a usable number.
std::optional<double> stopDelayOf(const SoundEntry& entry, const engine::Event& e) {
    const engine::Value& v = e.get("stopAfterDelay");
    const double ms = v.asNumber(0);
    if (v.isNumber() && std::isfinite(ms) && ms >= 0) return ms;
    engine::console::print("SOUND STOP DELAY REFUSED: " + entry.event + " \"stopAfterDelay\" " +
                           v.toString() + " (not a number of ms); it plays out");
    return std::nullopt;
}

void playSound(const SoundEntry& entry, const engine::Event& e) {
    auto& audio = rt().audio();
    const int loops = loopsOf(entry, e);
    engine::console::print(entry.event + " " + std::to_string(entry.files.size()));
    const auto pick = rt().random().integer(1, static_cast<long long>(entry.files.size()));
    const engine::SoundId id = state.loaded[entry.files[static_cast<size_t>(pick - 1)]];
    if (!id) return;
    for (int ch = kFirstEffectChannel; ch <= kLastEffectChannel; ++ch) {
        if (audio.isChannelActive(ch)) continue;
        if (!audio.play(ch, id, loops)) return;
        engine::console::print("stop_" + entry.event);
        state.lastChannel[entry.event] = ch;
        if (e.has("stopAfterDelay")) {
            // Stops whatever plays on the channel by then: the delay belongs to the channel.
            if (const auto ms = stopDelayOf(entry, e))
                rt().timers().performWithDelay(*ms, [ch] { rt().audio().stop(ch); });
        }
        return;
    }
    // Every effect channel is busy: the request is dropped.
}

void playMusic(const SoundEntry& entry) {
    if (state.currentMusic == entry.event) return; // never restarts from the beginning
    state.currentMusic = entry.event;
    auto& audio = rt().audio();
    audio.stop(kMusicChannel);
    if (const engine::SoundId id = state.loaded[entry.files.front()]) audio.play(kMusicChannel, id, -1);
}

void effectsToggle(const engine::Event& e) {
    if (!e.has("toggle")) return;
    const std::string& t = e.string("toggle");
    if (t != "on" && t != "off") return;
    const double v = t == "on" ? 1 : 0;
    for (int ch = kFirstEffectChannel; ch <= kLastEffectChannel; ++ch)
        rt().audio().setVolume(ch, v);
    SOUND_MUTED = t == "off";
}

void musicToggle(const engine::Event& e) {
    dispatch("button_sound"); // the click, at the effects' current volume
    const std::string& t = e.string("toggle");
    if (t != "on" && t != "off") return;
    rt().audio().setVolume(kMusicChannel, t == "on" ? 1 : 0);
    MUSIC_MUTED = t == "off";
}

void stopSound(const engine::Event& e) {
    auto it = state.lastChannel.find(e.string("sound"));
    if (it != state.lastChannel.end()) rt().audio().stop(it->second);
}

} // namespace

const std::vector<SoundEntry>& soundTable() {
    static const std::vector<SoundEntry> table = {
        {"button_sound", {"button.mp3"}},
        {"button_click_sound", {"button_click.wav"}},
        {"good_alert_sound", {"AlertGood1.mp3", "AlertGood3.mp3"}},
        {"claw_detach_sound", {"claw_detach.wav"}},
        {"claw_release_sound", {"claw_release_item.wav"}},
        {"coin_sound", {"CoinGrab.mp3"}},
        {"water_drop_sound", {"drop.wav"}},
        {"cheer_sound", {"Crowd_cheer6.mp3", "Crowd2.mp3"}},
        {"incorrect_sound", {"fail.mp3"}},
        {"claw_move_sound", {"machine.wav"}},
        {"pop_sound", {"pluck.mp3"}},
        {"item_drop_sound", {"prize_caught.mp3"}},
        {"tap_sound", {"Tap.mp3"}},
        {"water_drop2_sound", {"Water drip small_BLASTWAVEFX_09707.mp3"}},
        {"wheel_spin_sound", {"wheel_spin.mp3"}},
        {"win_sound", {"win1.mp3", "win2.mp3", "win3.mp3", "win4.mp3"}},
        {"win_egg_sound", {"Winner_Egg.mp3"}},
        {"lose_sound", {"YouLoseAwwww.mp3"}},
        {"bumper_sound",
         {"pinball_bumper.mp3", "pinball_bumper2.mp3", "pinball_bumper3.mp3", "pinball_bumper4.mp3"}},
        {"wheel_crowd_sound", {"Crowd2.mp3"}},
        {"plinko_sound", {"coin_plinko.mp3"}},
        {"pinball_shoot_sound", {"pinball_shoot.mp3"}},
        {"flipper_hit_sound", {"pinball_bumper3.mp3"}},
        {"game_over_sound", {"game_over.mp3"}},
        // The claw closing on an egg, and an egg that slipped back landing on the pile.
        {"grab_sound", {"pluck.mp3"}},
        {"prize_fell_sound", {"Tap.mp3"}},
    };
    return table;
}

const std::vector<SoundEntry>& musicTable() {
    static const std::vector<SoundEntry> table = {{"menu_music", {"music_background.mp3"}}};
    return table;
}

void initialize() {
    // A second start on the same runtime replaces the first one's listeners; a new runtime
    // has a bus of its own.
    if (state.owner == &rt())
        for (const auto& [name, h] : state.listeners)
            rt().bus().removeEventListener(name, h);
    state = State{};
    state.owner = &rt();
    // A pause popup holds the effects with the game; the music plays on under it.
    rt().setSceneSoundChannels(kFirstEffectChannel, kLastEffectChannel);
    for (const auto* table : {&soundTable(), &musicTable()})
        for (const SoundEntry& entry : *table)
            for (const std::string& f : entry.files)
                loadFile(f);

    for (const SoundEntry& entry : soundTable())
        listen(entry.event, [&entry](const engine::Event& e) { playSound(entry, e); });
    for (const SoundEntry& entry : musicTable())
        listen(entry.event, [&entry](const engine::Event&) { playMusic(entry); });
    // After the click's own listener, so the click plays first and then the volume changes.
    listen("button_sound", effectsToggle);
    listen("button_music", musicToggle);
    listen("stop_sound", stopSound);
}

int lastChannel(const std::string& event) {
    auto it = state.lastChannel.find(event);
    return it == state.lastChannel.end() ? 0 : it->second;
}

const std::string& currentMusic() {
    return state.currentMusic;
}

} // namespace game::soundManager
