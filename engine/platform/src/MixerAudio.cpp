#include "engine/platform/MixerAudio.hpp"

#include "engine/Console.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine::platform {

MixerAudio::MixerAudio(std::filesystem::path resourceDir) : resourceDir_(std::move(resourceDir)) {
    std::fill(std::begin(volumes_), std::end(volumes_), 1.0);
    subsystem_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (subsystem_) {
        Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
        open_ = Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
    }
    if (!open_) {
        console::print(std::string("NO AUDIO DEVICE: sound is off (") + SDL_GetError() + ")");
        return;
    }
    Mix_AllocateChannels(kChannels + 1);
}

MixerAudio::~MixerAudio() {
    if (open_) {
        Mix_HaltChannel(-1);
        chunks_.clear(); // before the device closes
        Mix_CloseAudio();
    }
    if (subsystem_) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

SoundId MixerAudio::load(const std::string& path) {
    auto known = byPath_.find(path);
    if (known != byPath_.end()) return known->second;
    std::filesystem::path file(path);
    if (file.is_relative() && !resourceDir_.empty()) file = resourceDir_ / file;
    Chunk chunk;
    if (open_) {
        // Failures are the caller's to report: 0 says the sound is not there.
        if (!std::filesystem::is_regular_file(file)) return 0;
        chunk.reset(Mix_LoadWAV(file.c_str()));
        if (!chunk) return 0;
    } else if (!std::filesystem::is_regular_file(file)) {
        // Silent, but a missing file is still missing.
        return 0;
    }
    chunks_.push_back(std::move(chunk));
    const SoundId id = static_cast<SoundId>(chunks_.size());
    byPath_.emplace(path, id);
    return id;
}

bool MixerAudio::play(int channel, SoundId sound, int loops) {
    if (!validChannel(channel) || sound < 1 || sound > static_cast<SoundId>(chunks_.size())) return false;
    if (!open_) return true;
    Mix_Volume(channel, static_cast<int>(std::lround(volumes_[channel] * kChannelGain * MIX_MAX_VOLUME)));
    return Mix_PlayChannel(channel, chunks_[static_cast<size_t>(sound - 1)].get(), loops < 0 ? -1 : loops) ==
           channel;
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

} // namespace engine::platform
