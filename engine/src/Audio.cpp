/*
 * Stands in for a sound device by bookkeeping alone: loads, plays and stops go into lists, and a
 * channel is just flags, a volume and two time counters. Time moves only when advance is called,
 * and a playing channel goes idle only through advance or stop. Channels run from 1 to kChannels;
 * calls outside that range do nothing or return a neutral value.
 */
#include "engine/Audio.hpp"

#include <algorithm>

namespace engine {

SoundId RecordingAudio::load(const std::string& path) {
    if (std::find(unloadable.begin(), unloadable.end(), path) != unloadable.end()) return 0;
    loaded.push_back(path);
    // Ids are positions in loaded counted from 1, which leaves 0 to mean failure; loading a path
    // twice gives two ids.
    return static_cast<SoundId>(loaded.size());
}

bool RecordingAudio::play(int channel, SoundId sound, int loops) {
    if (channel < 1 || channel > kChannels || sound < 1 || sound > static_cast<SoundId>(loaded.size()))
        return false;
    const std::string& file = fileOf(sound);
    auto d = durations.find(file);
    const double once = d == durations.end() ? defaultDurationMs : d->second;
    // The volume is not reset, so it carries over to the next sound on the channel.
    Channel& c = channels_[channel];
    c.active = true;
    c.paused = false;
    c.played = 0;
    // A negative loop count plays without end, marked by -1; otherwise loops counts the repeats,
    // so 500 ms with loops 2 leaves 1500 ms.
    c.remaining = loops < 0 ? -1 : once * (loops + 1);
    if (keepRecord_) plays.push_back({channel, file, loops});
    return true;
}

bool RecordingAudio::isChannelActive(int channel) const {
    return channel >= 1 && channel <= kChannels && channels_[channel].active;
}

void RecordingAudio::stop(int channel) {
    if (channel < 1 || channel > kChannels) return;
    channels_[channel].active = false;
    channels_[channel].paused = false;
    if (keepRecord_) stops.push_back(channel);
}

void RecordingAudio::setVolume(int channel, double v) {
    if (channel >= 1 && channel <= kChannels) channels_[channel].volume = std::clamp(v, 0.0, 1.0);
}

double RecordingAudio::volume(int channel) const {
    return channel >= 1 && channel <= kChannels ? channels_[channel].volume : 0;
}

void RecordingAudio::pause(int channel) {
    if (channel >= 1 && channel <= kChannels && channels_[channel].active) channels_[channel].paused = true;
}

void RecordingAudio::resume(int channel) {
    if (channel >= 1 && channel <= kChannels) channels_[channel].paused = false;
}

bool RecordingAudio::isChannelPaused(int channel) const {
    return channel >= 1 && channel <= kChannels && channels_[channel].paused;
}

double RecordingAudio::position(int channel) const {
    return channel >= 1 && channel <= kChannels ? channels_[channel].played : 0;
}

void RecordingAudio::advance(double dtMs) {
    if (outputHeld_) return;
    for (int i = 1; i <= kChannels; ++i) {
        Channel& c = channels_[i];
        if (!c.active || c.paused) continue;
        c.played += dtMs;
        if (c.remaining < 0) continue;
        c.remaining -= dtMs;
        // The tolerance ends a sound whose many small steps leave a tiny rounding remainder.
        if (c.remaining <= 1e-6) c.active = false;
    }
}

} // namespace engine
