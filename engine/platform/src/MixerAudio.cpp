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

MixerAudio::MixerAudio(std::filesystem::path resourceDir) : resourceDir_(std::move(resourceDir)) {
    std::fill(std::begin(volumes_), std::end(volumes_), 1.0);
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
    } else if (open_) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            queue_.push_back(sound.get());
        }
        changed_.notify_all();
        // Without threads the queue waits for play(), which decodes a sound the first time.
        if (PEA_THREADS && !decoder_.joinable()) decoder_ = std::thread([this] { decodeLoop(); });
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
    if (!open_) return true;
    Mix_Chunk* chunk = samples(*sounds_[static_cast<size_t>(sound - 1)]);
    if (!chunk) return false;
    Mix_Volume(channel, static_cast<int>(std::lround(volumes_[channel] * kChannelGain * MIX_MAX_VOLUME)));
    return Mix_PlayChannel(channel, chunk, loops < 0 ? -1 : loops) == channel;
}

bool MixerAudio::isChannelActive(int channel) const {
    return open_ && validChannel(channel) && Mix_Playing(channel) != 0;
}

void MixerAudio::stop(int channel) {
    if (open_ && validChannel(channel)) Mix_HaltChannel(channel);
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
    if (open_ && validChannel(channel)) Mix_Pause(channel);
}

void MixerAudio::resume(int channel) {
    if (open_ && validChannel(channel)) Mix_Resume(channel);
}

bool MixerAudio::isChannelPaused(int channel) const {
    return open_ && validChannel(channel) && Mix_Paused(channel) != 0;
}

void MixerAudio::holdOutput(bool held) {
    if (held == held_) return;
    held_ = held;
    if (!open_) return;
    if (device_) SDL_PauseAudioDevice(device_, held ? 1 : 0);
#if defined(__EMSCRIPTEN__)
    // Silence alone keeps the page's audio running; the context itself stops (web/shims.js).
    peaHoldAudioContext(held ? 1 : 0);
#endif
}

} // namespace engine::platform
