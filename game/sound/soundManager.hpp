#pragma once
// All sound is asked for by events on the bus: a sound event ("win_sound") plays one of its
// files, chosen at random, on the first free effect channel (1 to 30); "menu_music" loops on
// channel 31. "button_sound" and "button_music" with a `toggle` mute or unmute the effects or
// the music for the rest of the run, and "stop_sound" stops the channel a sound last used.
// Every file is loaded into memory by initialize(), so playing never waits for a file.

#include <string>
#include <vector>

namespace game::soundManager {

inline constexpr int kFirstEffectChannel = 1;
inline constexpr int kLastEffectChannel = 30;
inline constexpr int kMusicChannel = 31;
inline constexpr const char* kSoundFolder = "assets/sound/";

struct SoundEntry {
    std::string event;
    std::vector<std::string> files; // in kSoundFolder; one is chosen at random per request
};

// Sound event name -> files, and the one music.
const std::vector<SoundEntry>& soundTable();
const std::vector<SoundEntry>& musicTable();

// Loads every file and starts listening on the bus for the whole run. A file that cannot be
// loaded writes one console line and stays silent. Calling it again (a new runtime) starts
// afresh.
void initialize();

// The channel the named sound last started on, 0 when it has not started since initialize().
int lastChannel(const std::string& event);
// The music last started, empty when none.
const std::string& currentMusic();

} // namespace game::soundManager
