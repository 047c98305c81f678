// File writers: 16-bit PCM WAV, and MP3 through LAME with a LAME info tag so that gapless decoders
// drop the encoder delay and padding and give back exactly the frames that went in.
#pragma once

#include "sound.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

using Bytes = std::vector<std::uint8_t>;

Bytes encodeWav(const Sound& s);
// `kbps` is the constant bit rate; mono sounds use mono mode, stereo ones joint stereo.
Bytes encodeMp3(const Sound& s, int kbps);
// Decodes an MP3 stream and returns the largest absolute sample (1.0 = full scale). Decoded samples
// are 16 bit, so anything that clips reads as 1.0.
double decodedMp3Peak(const Bytes& mp3);

bool writeFile(const std::string& path, const Bytes& bytes);

} // namespace soundgen
