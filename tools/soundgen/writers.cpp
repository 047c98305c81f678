#include "writers.hpp"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>

namespace soundgen {

namespace {

// Little-endian writers into a buffer sized up front.
struct ByteWriter {
    Bytes& out;
    std::size_t pos = 0;
    void u16(std::uint32_t v) {
        out[pos++] = static_cast<std::uint8_t>(v & 0xff);
        out[pos++] = static_cast<std::uint8_t>((v >> 8) & 0xff);
    }
    void u32(std::uint32_t v) {
        u16(v & 0xffff);
        u16(v >> 16);
    }
    void tag(const char* t) {
        for (int i = 0; i < 4; ++i)
            out[pos++] = static_cast<std::uint8_t>(t[i]);
    }
};

std::int16_t toPcm16(float v) {
    double x = std::clamp(static_cast<double>(v), -1.0, 1.0) * 32767.0;
    return static_cast<std::int16_t>(std::lround(x));
}

// LAME's encoder and its mpglib decoder fill shared global tables when an instance starts, so two
// threads using them at once can corrupt each other's output. Synthesis runs in parallel; coding
// takes turns.
std::mutex codecMutex;

struct LameDeleter {
    void operator()(lame_global_flags* g) const { lame_close(g); }
};
struct HipDeleter {
    void operator()(hip_global_flags* h) const { hip_decode_exit(h); }
};

} // namespace

Bytes encodeWav(const Sound& s) {
    const std::uint32_t channels = s.stereo() ? 2 : 1;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(s.frames() * channels * 2);
    Bytes out(44 + dataBytes);
    ByteWriter w{out};
    w.tag("RIFF");
    w.u32(36 + dataBytes);
    w.tag("WAVE");
    w.tag("fmt ");
    w.u32(16);
    w.u16(1); // PCM
    w.u16(channels);
    w.u32(kSampleRate);
    w.u32(kSampleRate * channels * 2);
    w.u16(channels * 2);
    w.u16(16);
    w.tag("data");
    w.u32(dataBytes);
    for (std::size_t i = 0; i < s.frames(); ++i) {
        w.u16(static_cast<std::uint16_t>(toPcm16(s.left[i])));
        if (channels == 2) w.u16(static_cast<std::uint16_t>(toPcm16(s.right[i])));
    }
    return out;
}

Bytes encodeMp3(const Sound& s, int kbps) {
    std::lock_guard lock(codecMutex);
    std::unique_ptr<lame_global_flags, LameDeleter> gf(lame_init());
    lame_set_in_samplerate(gf.get(), kSampleRate);
    lame_set_out_samplerate(gf.get(), kSampleRate);
    lame_set_num_channels(gf.get(), s.stereo() ? 2 : 1);
    lame_set_mode(gf.get(), s.stereo() ? JOINT_STEREO : MONO);
    lame_set_brate(gf.get(), kbps);
    lame_set_VBR(gf.get(), vbr_off);
    lame_set_quality(gf.get(), 2);
    // The info tag carries the encoder delay and padding; without it a loop would gain a gap.
    lame_set_bWriteVbrTag(gf.get(), 1);
    lame_set_write_id3tag_automatic(gf.get(), 0);
    if (lame_init_params(gf.get()) < 0) return {};

    const int frames = static_cast<int>(s.frames());
    Bytes out(static_cast<std::size_t>(1.25 * frames + 7200 + 8192));
    const float* right = s.stereo() ? s.right.data() : s.left.data();
    int written = lame_encode_buffer_ieee_float(gf.get(), s.left.data(), right, frames, out.data(),
                                                static_cast<int>(out.size()));
    if (written < 0) return {};
    int flushed = lame_encode_flush(gf.get(), out.data() + written, static_cast<int>(out.size()) - written);
    if (flushed < 0) return {};
    out.resize(static_cast<std::size_t>(written + flushed));

    // LAME put an empty frame first; the finished tag frame replaces it.
    unsigned char tag[2880];
    std::size_t tagBytes = lame_get_lametag_frame(gf.get(), tag, sizeof tag);
    if (tagBytes == 0 || tagBytes > sizeof tag || tagBytes > out.size()) return {};
    std::copy(tag, tag + tagBytes, out.begin());
    return out;
}

double decodedMp3Peak(const Bytes& mp3) {
    std::lock_guard lock(codecMutex);
    std::unique_ptr<hip_global_flags, HipDeleter> hip(hip_decode_init());
    // Room for one frame of output at a time, with slack for the decoder's internal buffering.
    std::vector<short> left(1152 * 4), right(1152 * 4);
    int peak = 0;
    auto account = [&](int n, bool stereo) {
        for (int i = 0; i < n; ++i) {
            peak = std::max(peak, std::abs(static_cast<int>(left[static_cast<std::size_t>(i)])));
            if (stereo) peak = std::max(peak, std::abs(static_cast<int>(right[static_cast<std::size_t>(i)])));
        }
    };
    Bytes chunk;
    const std::size_t step = 256;
    for (std::size_t pos = 0; pos < mp3.size(); pos += step) {
        chunk.assign(mp3.begin() + static_cast<long>(pos),
                     mp3.begin() + static_cast<long>(std::min(mp3.size(), pos + step)));
        mp3data_struct info{};
        int n = hip_decode1_headers(hip.get(), chunk.data(), chunk.size(), left.data(), right.data(), &info);
        while (n > 0) {
            account(n, info.stereo == 2);
            n = hip_decode1_headers(hip.get(), chunk.data(), 0, left.data(), right.data(), &info);
        }
        if (n < 0) return 2.0; // undecodable: report as clipping so the caller notices
    }
    return peak / 32768.0;
}

bool writeFile(const std::string& path, const Bytes& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

} // namespace soundgen
