#pragma once
// The engine's audio on SDL_mixer. Channels 1 to 31 are the mixer's channels of the same
// numbers (channel 0 is allocated but never used), so a channel number means the same in
// the game and in the mixer. Sounds are decoded fully into memory (WAV, MP3, OGG) and kept
// for the backend's life; loading the same file twice gives the same sound.
//
// Decoding is off the game thread: load() checks that the file is there and hands it to one
// decoding thread, so the start does not wait for every sound (MP3 decoding was a fifth of
// it). Playing a sound still being decoded waits for it. A build without threads
// (PEA_THREADS=0) decodes each sound when it is first played. A file that is there but cannot be
// decoded plays nothing and writes one console line when first played.
//
// Holding the output pauses the mixer's device (SDL then feeds it silence and the mixer's
// channels stand still); in the browser it also suspends SDL's AudioContext, so the page
// makes no sound at all, and resumes it when let go.
//
// Made to open later (the browser, where opening the device and decoding the first sounds
// would hold back the first frame), the backend takes every call as it would with the device
// open until openOutput(): the sounds asked for meanwhile are busy, paused, stopped and held as
// asked, and start when the device opens where they would be by then (a sound that would have
// ended by then does not start).
//
// Without an audio device the backend is silent: one console line when it opens, then every
// call is accepted and nothing plays (channels are never busy), so the game runs the same.

#include "engine/Audio.hpp"
#include "engine/platform/SdlHandles.hpp"

#include <SDL_mixer.h>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine::platform {

class MixerAudio : public Audio {
public:
    // Relative paths given to load() are taken from resourceDir.
    explicit MixerAudio(std::filesystem::path resourceDir = {}, bool openLater = false);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    // Every channel plays at this share of full scale times its volume. Each sound is made to
    // peak just under full scale on its own, so without headroom two sounds started together
    // already clip; at this gain the loudest combination the game makes stays below it.
    static constexpr double kChannelGain = 0.375; // -8.5 dB

    bool silent() const { return !open_ && !later_; }
    // Opens the device of a backend made to open later and starts what was asked for meanwhile;
    // nothing otherwise.
    void openOutput();
    bool openingLater() const { return later_; }

    // Where resources arrive after start-up (the browser's packages behind the first screen),
    // a file that is not there yet at load() still gets its sound; each play looks for the
    // file again until it is there, and plays nothing meanwhile (one console line).
    bool lateFiles = false;

    SoundId load(const std::string& path) override;
    bool play(int channel, SoundId sound, int loops) override;
    bool isChannelActive(int channel) const override;
    void stop(int channel) override;
    void setVolume(int channel, double volume) override;
    double volume(int channel) const override;
    void pause(int channel) override;
    void resume(int channel) override;
    bool isChannelPaused(int channel) const override;
    void holdOutput(bool held) override;
    bool outputHeld() const override { return held_; }
    // SDL's id of the device the mixer plays on (0: none known).
    SDL_AudioDeviceID device() const { return device_; }

private:
    struct Sound {
        std::filesystem::path file;
        Chunk chunk; // nullptr when silent, or when the file could not be decoded
        bool decoded = false, reported = false;
        bool late = false; // not there at load(): looked for again on each play
    };
    static bool validChannel(int c) { return c >= 1 && c <= kChannels; }
    // The sound's samples, once decoded (waits for the decoding thread).
    Mix_Chunk* samples(Sound& s);
    void decodeLoop();
    void openDevice();
    // The device (and the page's audio context) paused or running as held_ says.
    void applyOutputHold();
    // Starts the sound on the channel as if it had started elapsedMs ago with these loops.
    void startPartway(int channel, Sound& s, int loops, Uint64 elapsedMs);
    std::filesystem::path resourceDir_;
    bool subsystem_ = false, open_ = false, held_ = false, later_ = false;
    // What each channel was asked to play before the device opened (sound 0: nothing); its
    // start moves on by the time it stood paused.
    struct Waiting {
        SoundId sound = 0;
        int loops = 0;
        Uint64 startedAt = 0, pausedAt = 0;
        bool paused = false;
    };
    Waiting waiting_[kChannels + 1];
    // A sound started partway (its remainder, or a copy that begins there for a loop), kept while
    // its channel may play it.
    Chunk partway_[kChannels + 1];
    SDL_AudioDeviceID device_ = 0;
    std::vector<std::unique_ptr<Sound>> sounds_; // index = SoundId - 1
    std::map<std::string, SoundId> byPath_;
    double volumes_[kChannels + 1];
    // The decoding thread and what it has still to decode.
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Sound*> queue_;
    bool quit_ = false;
    std::thread decoder_;
};

} // namespace engine::platform
