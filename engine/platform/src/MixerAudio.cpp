#include "engine/platform/MixerAudio.hpp"

#include "engine/Console.hpp"
#include "engine/Files.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#if defined(__EMSCRIPTEN__)
extern "C" void peaHoldAudioContext(int held);
#endif

namespace engine::platform {

namespace {

// A sound file beyond this is not one of the game's sounds.
constexpr std::size_t kMaxSoundFileBytes = 64u << 20;

// Read through the engine's file helper (a regular file, without blocking, of sane size) and
// decoded from memory; nullptr when it cannot be read or decoded.
Mix_Chunk* decodeSound(const std::filesystem::path& file) {
    const files::ReadResult read = files::readRegularFile(file, kMaxSoundFileBytes);
    if (read.status != files::ReadStatus::Ok) return nullptr;
    return Mix_LoadWAV_RW(SDL_RWFromConstMem(read.bytes.data(), static_cast<int>(read.bytes.size())), 1);
}

// SDL's ids of the open output devices. The mixer keeps its own to itself; the one that opens
// with it is its.
constexpr SDL_AudioDeviceID kMaxDeviceId = 32;
std::vector<SDL_AudioDeviceID> openDevices() {
    std::vector<SDL_AudioDeviceID> ids;
    for (SDL_AudioDeviceID id = 1; id <= kMaxDeviceId; ++id)
        if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) ids.push_back(id);
    return ids;
}

} // namespace

MixerAudio::MixerAudio(std::filesystem::path resourceDir, bool openLater)
    : resourceDir_(std::move(resourceDir)), later_(openLater) {
    std::fill(std::begin(volumes_), std::end(volumes_), 1.0);
    if (!later_) openDevice();
}

void MixerAudio::openDevice() {
    subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (subsystem_) {
        Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
        const std::vector<SDL_AudioDeviceID> before = openDevices();
        open_ = Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
        if (open_)
            for (SDL_AudioDeviceID id : openDevices())
                if (std::find(before.begin(), before.end(), id) == before.end()) device_ = id;
    }
    if (!open_) {
        console::print(std::string("NO AUDIO DEVICE: sound is off (") + SDL_GetError() + ")");
        return;
    }
    Mix_AllocateChannels(kChannels + 1);
}

void MixerAudio::openOutput() {
    if (!later_) return;
    later_ = false;
    openDevice();
    if (PEA_THREADS && open_ && !queue_.empty() && !decoder_.joinable())
        decoder_ = std::thread([this] { decodeLoop(); });
    const Uint64 now = SDL_GetTicks64();
    for (int c = 1; c <= kChannels; ++c) {
        Waiting w = waiting_[c];
        waiting_[c] = {};
        if (!open_ || !w.sound) continue;
        startPartway(c, *sounds_[static_cast<size_t>(w.sound - 1)], w.loops,
                     (w.paused ? w.pausedAt : now) - w.startedAt);
        if (w.paused) Mix_Pause(c);
    }
    if (!open_) {
        // Silent after all: the sounds loaded meanwhile have nothing to decode.
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.clear();
        for (auto& sound : sounds_)
            sound->decoded = sound->reported = true;
        return;
    }
    if (held_) applyOutputHold();
}

void MixerAudio::startPartway(int channel, Sound& s, int loops, Uint64 elapsedMs) {
    Mix_Chunk* chunk = samples(s);
    if (!chunk) return;
    int rate = 0, outChannels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &outChannels);
    const Uint64 frameBytes = static_cast<Uint64>(SDL_AUDIO_BITSIZE(format) / 8) * outChannels;
    const Uint64 frames = frameBytes ? chunk->alen / frameBytes : 0;
    if (!frames) return;
    Uint64 skip = elapsedMs * static_cast<Uint64>(rate) / 1000;
    if (loops >= 0) {
        // Whole plays already over by now.
        const Uint64 over = skip / frames;
        if (over > static_cast<Uint64>(loops)) return;
        loops -= static_cast<int>(over);
    }
    skip %= frames;
    Mix_Chunk* play = chunk;
    if (skip) {
        const Uint64 at = skip * frameBytes;
        Chunk part;
        if (loops == 0) {
            // Played once: the rest of the sound's own samples.
            part.reset(Mix_QuickLoad_RAW(chunk->abuf + at, static_cast<Uint32>(chunk->alen - at)));
        } else {
            // Repeated: a copy that begins there and goes round to it (the last round of a
            // counted loop so ends where the sound began, at most one round late).
            auto* buf = static_cast<Uint8*>(SDL_malloc(chunk->alen));
            if (buf) {
                std::copy(chunk->abuf + at, chunk->abuf + chunk->alen, buf);
                std::copy(chunk->abuf, chunk->abuf + at, buf + (chunk->alen - at));
                part.reset(Mix_QuickLoad_RAW(buf, chunk->alen));
                if (part)
                    part->allocated = 1; // freed with the chunk
                else
                    SDL_free(buf);
            }
        }
        if (part) play = part.get();
        Mix_HaltChannel(channel);
        partway_[channel] = std::move(part);
    }
    Mix_Volume(channel, static_cast<int>(std::lround(volumes_[channel] * kChannelGain * MIX_MAX_VOLUME)));
    Mix_PlayChannel(channel, play, loops < 0 ? -1 : loops);
}

MixerAudio::~MixerAudio() {
    if (decoder_.joinable()) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            quit_ = true;
        }
        changed_.notify_all();
        decoder_.join();
    }
    if (open_) {
        Mix_HaltChannel(-1);
        for (Chunk& part : partway_)
            part.reset();
        sounds_.clear(); // before the device closes
        Mix_CloseAudio();
    }
    if (subsystem_) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void MixerAudio::decodeLoop() {
    for (;;) {
        Sound* next = nullptr;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [&] { return quit_ || !queue_.empty(); });
            if (quit_) return;
            next = queue_.front();
            queue_.pop_front();
        }
        Chunk chunk(decodeSound(next->file));
        {
            std::lock_guard<std::mutex> lock(mutex_);
            next->chunk = std::move(chunk);
            next->decoded = true;
        }
        changed_.notify_all();
    }
}

Mix_Chunk* MixerAudio::samples(Sound& s) {
    if (s.late) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(s.file, ec)) {
            if (!s.reported)
                console::print("SOUND NOT IN YET: " + files::utf8(s.file) + " (silent until it arrives)");
            s.reported = true;
            return nullptr;
        }
        s.late = false;
        s.reported = false;
        s.chunk.reset(decodeSound(s.file));
        s.decoded = true;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    // Still waiting its turn: decoded here at once rather than after the sounds before it.
    if (auto it = std::find(queue_.begin(), queue_.end(), &s); it != queue_.end()) {
        queue_.erase(it);
        lock.unlock();
        Chunk chunk(decodeSound(s.file));
        lock.lock();
        s.chunk = std::move(chunk);
        s.decoded = true;
    }
    changed_.wait(lock, [&] { return s.decoded; });
    if (!s.chunk && !s.reported) {
        s.reported = true;
        lock.unlock();
        console::print("SOUND NOT DECODED: " + files::utf8(s.file) + " (it stays silent)");
        return nullptr;
    }
    return s.chunk.get();
}

SoundId MixerAudio::load(const std::string& path) {
    auto known = byPath_.find(path);
    if (known != byPath_.end()) return known->second;
    std::filesystem::path file(path);
    if (file.is_relative() && !resourceDir_.empty()) file = resourceDir_ / file;
    // Failures are the caller's to report: 0 says the sound is not there (a link loop or a name
    // too long included).
    std::error_code ec;
    const bool there = std::filesystem::is_regular_file(file, ec);
    if (!there && !lateFiles) return 0;
    auto sound = std::make_unique<Sound>();
    sound->file = file;
    if (!there) {
        sound->late = true;
    } else if (open_ || later_) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            queue_.push_back(sound.get());
        }
        changed_.notify_all();
        // Without threads the queue waits for play(), which decodes a sound the first time.
        // Decoding needs the device's format: opened later, the queue waits for it.
        if (PEA_THREADS && open_ && !decoder_.joinable()) decoder_ = std::thread([this] { decodeLoop(); });
    } else {
        sound->decoded = true; // silent: nothing to decode
        sound->reported = true;
    }
    sounds_.push_back(std::move(sound));
    const SoundId id = static_cast<SoundId>(sounds_.size());
    byPath_.emplace(path, id);
    return id;
}

bool MixerAudio::play(int channel, SoundId sound, int loops) {
    if (!validChannel(channel) || sound < 1 || sound > static_cast<SoundId>(sounds_.size())) return false;
    if (later_) {
        waiting_[channel] = {sound, loops, SDL_GetTicks64(), 0, false};
        return true;
    }
    if (!open_) return true;
    Mix_Chunk* chunk = samples(*sounds_[static_cast<size_t>(sound - 1)]);
    if (!chunk) return false;
    Mix_Volume(channel, static_cast<int>(std::lround(volumes_[channel] * kChannelGain * MIX_MAX_VOLUME)));
    const bool playing = Mix_PlayChannel(channel, chunk, loops < 0 ? -1 : loops) == channel;
    partway_[channel].reset(); // no longer on the channel
    return playing;
}

bool MixerAudio::isChannelActive(int channel) const {
    if (!validChannel(channel)) return false;
    if (later_) return waiting_[channel].sound != 0;
    return open_ && Mix_Playing(channel) != 0;
}

void MixerAudio::stop(int channel) {
    if (!validChannel(channel)) return;
    if (later_) waiting_[channel] = {};
    if (!open_) return;
    Mix_HaltChannel(channel);
    partway_[channel].reset();
}

void MixerAudio::setVolume(int channel, double v) {
    if (!validChannel(channel)) return;
    volumes_[channel] = std::clamp(v, 0.0, 1.0);
    if (open_)
        Mix_Volume(channel, static_cast<int>(std::lround(volumes_[channel] * kChannelGain * MIX_MAX_VOLUME)));
}

double MixerAudio::volume(int channel) const {
    return validChannel(channel) ? volumes_[channel] : 0;
}

void MixerAudio::pause(int channel) {
    if (!validChannel(channel)) return;
    if (later_) {
        Waiting& w = waiting_[channel];
        if (w.sound && !w.paused) {
            w.paused = true;
            w.pausedAt = SDL_GetTicks64();
        }
    }
    if (open_) Mix_Pause(channel);
}

void MixerAudio::resume(int channel) {
    if (!validChannel(channel)) return;
    if (later_) {
        Waiting& w = waiting_[channel];
        if (w.paused) {
            w.paused = false;
            w.startedAt += SDL_GetTicks64() - w.pausedAt;
        }
    }
    if (open_) Mix_Resume(channel);
}

bool MixerAudio::isChannelPaused(int channel) const {
    if (!validChannel(channel)) return false;
    if (later_) return waiting_[channel].paused;
    return open_ && Mix_Paused(channel) != 0;
}

void MixerAudio::holdOutput(bool held) {
    if (held == held_) return;
    held_ = held;
    if (open_) applyOutputHold();
}

void MixerAudio::applyOutputHold() {
    if (device_) SDL_PauseAudioDevice(device_, held_ ? 1 : 0);
#if defined(__EMSCRIPTEN__)
    // Silence alone keeps the page's audio running; the context itself stops (web/shims.js).
    peaHoldAudioContext(held_ ? 1 : 0);
#endif
}

} // namespace engine::platform
