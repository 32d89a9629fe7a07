#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/PcmData.h"

namespace silkline {

// The RIFF/WAVE container with 16-bit integer PCM, the one sound format of the resource
// folders. Decoding takes files from disk, so it trusts no size field: every chunk is checked
// against the bytes that are really there.
class WavFormat {
public:
    static constexpr int kMaxChannels = 8;
    static constexpr int kMaxSampleRate = 384000;

    // The file's bytes; nullopt with the reason in `error` when they are not 16-bit PCM WAV.
    static std::optional<PcmData> Decode(std::span<const uint8_t> bytes,
                                         std::string* error = nullptr);
    // A canonical 44-byte-header file.
    static std::vector<uint8_t> Encode(const PcmData& pcm);
};

}  // namespace silkline
