#pragma once
// Audio on numbered channels (1 to kChannels), with sounds loaded into memory.
//
// Holding: a paused channel keeps its place in its sound and goes on from there when resumed;
// it still counts as busy. Holding the output stops every channel at once (the device, or the
// browser's AudioContext, is suspended), and letting it go lets each go on where it was. The
// runtime's suspension does both (see Runtime.hpp); the game never calls them.

#include <map>
#include <string>
#include <vector>

namespace engine {

using SoundId = int; // 0: not loaded

class Audio {
public:
    static constexpr int kChannels = 31;
    virtual ~Audio() = default;
    // Loads a file fully into memory; 0 when it cannot be loaded.
    virtual SoundId load(const std::string& path) = 0;
    // Plays on a channel; loops is the number of extra repeats, -1 for ever.
    virtual bool play(int channel, SoundId sound, int loops) = 0;
    virtual bool isChannelActive(int channel) const = 0;
    virtual void stop(int channel) = 0;
    virtual void setVolume(int channel, double volume) = 0; // 0 to 1
    virtual double volume(int channel) const = 0;
    virtual void pause(int channel) = 0;
    virtual void resume(int channel) = 0;
    virtual bool isChannelPaused(int channel) const = 0;
    virtual void holdOutput(bool held) = 0;
    virtual bool outputHeld() const = 0;
    // The frame clock, for backends that simulate playback.
    virtual void advance(double dtMs) { (void)dtMs; }
};

// Simulates playback time, for tests and headless runs, and records every play and stop for
// tests to read. The runtime's own silent backend keeps no record, so that a headless run of
// any length holds no more than its sounds.
class RecordingAudio : public Audio {
public:
    explicit RecordingAudio(bool keepRecord = true) : keepRecord_(keepRecord) {}

    struct Play {
        int channel;
        std::string file;
        int loops;
    };
    // Every sound lasts this long unless set per file.
    double defaultDurationMs = 1000;
    std::map<std::string, double> durations;
    // Files that fail to load.
    std::vector<std::string> unloadable;

    SoundId load(const std::string& path) override;
    bool play(int channel, SoundId sound, int loops) override;
    bool isChannelActive(int channel) const override;
    void stop(int channel) override;
    void setVolume(int channel, double volume) override;
    double volume(int channel) const override;
    void pause(int channel) override;
    void resume(int channel) override;
    bool isChannelPaused(int channel) const override;
    void holdOutput(bool held) override { outputHeld_ = held; }
    bool outputHeld() const override { return outputHeld_; }
    void advance(double dtMs) override;
    // How far the sound on a channel has played, in ms (time held does not count).
    double position(int channel) const;

    std::vector<Play> plays;
    std::vector<std::string> loaded;
    std::vector<int> stops;
    const std::string& fileOf(SoundId id) const { return loaded.at(static_cast<size_t>(id - 1)); }

private:
    struct Channel {
        bool active = false;
        double remaining = 0; // ms; negative: for ever
        double played = 0;    // ms
        double volume = 1;
        bool paused = false;
    };
    Channel channels_[kChannels + 1];
    bool keepRecord_ = true;
    bool outputHeld_ = false;
};

} // namespace engine
