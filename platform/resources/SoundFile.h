#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/PcmData.h"

namespace silkline {

// Sound files in memory, read and written through libsndfile: WAV (any of its integer and float
// encodings), FLAC, Ogg Vorbis and the other containers libsndfile knows, decoded to 16-bit PCM.
// The bytes come from disk, so nothing in them is trusted: a damaged file is refused with
// libsndfile's reason or one of ours, and no file may decode into more than kMaxSamples.
class SoundFile {
public:
    enum class Container { Wav, Flac, OggVorbis };

    static constexpr int kMaxChannels = 8;
    static constexpr int kMaxSampleRate = 384000;
    // A few kilobytes of FLAC or Vorbis can unpack into gigabytes; no sound of this game comes
    // near this (64 MiB of samples, six minutes of stereo at 48 kHz).
    static constexpr size_t kMaxSamples = 32u * 1024u * 1024u;

    // The file's samples; nullopt with the reason in `error` when they cannot be read, or when
    // they would be more than `maxSamples` (then `tooMany` is set). A header that says so is
    // refused before anything is decoded.
    static std::optional<PcmData> Decode(std::span<const uint8_t> bytes,
                                         std::string* error = nullptr,
                                         size_t maxSamples = kMaxSamples, bool* tooMany = nullptr);
    // A 16-bit file of the container (Ogg Vorbis is lossy); empty when libsndfile refuses the
    // data (no samples, or a rate or channel count outside the limits above).
    static std::vector<uint8_t> Encode(const PcmData& pcm, Container container = Container::Wav);
};

}  // namespace silkline
