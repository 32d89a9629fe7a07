/*
 * Converts between a RIFF/WAVE byte image and 16-bit PCM samples, entirely in memory. Decode walks
 * the chunks with one running offset, remembers what the fmt chunk says and returns at the first
 * data chunk, so fmt has to come before data and whatever follows the samples is not read. Encode
 * writes a fixed header and then the samples. The integer helpers assemble little-endian values
 * byte by byte, so neither direction depends on the host's byte order or alignment.
 */
#include "platform/resources/WavFormat.h"

#include <cstring>

namespace silkline {

namespace {

// Does no bounds check of its own; Decode compares sizes before it reads.
uint16_t ReadU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t ReadU32(const uint8_t* p) {
    // Each byte is widened before its shift: a byte of 0x80 or more, promoted to int, would not
    // fit after a shift by 24.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

void WriteU16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value & 0xff));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void WriteU32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>((value >> shift) & 0xff));
}

void WriteTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(tag[i]));
}

// Compares exactly four bytes, so the trailing space of "fmt " counts.
bool HasTag(const uint8_t* p, const char* tag) {
    return std::memcmp(p, tag, 4) == 0;
}

std::optional<PcmData> Fail(std::string* error, const char* reason) {
    if (error) *error = reason;
    return std::nullopt;
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xfffe;

}  // namespace

std::optional<PcmData> WavFormat::Decode(std::span<const uint8_t> bytes, std::string* error) {
    const size_t size = bytes.size();
    const uint8_t* data = bytes.data();
    if (size < 12 || !HasTag(data, "RIFF") || !HasTag(data + 8, "WAVE"))
        return Fail(error, "no RIFF/WAVE header");

    bool haveFormat = false;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t blockAlign = 0;
    // Skips the RIFF tag, its size and the WAVE tag. The RIFF size itself is not consulted; the
    // span's length sets the limit.
    size_t at = 12;
    // Chunks follow one another, each padded to an even size; unknown ones are skipped.
    while (at + 8 <= size) {
        const uint8_t* chunk = data + at;
        const size_t declared = ReadU32(chunk + 4);
        const size_t bodyStart = at + 8;
        // Cannot wrap, since the loop condition keeps bodyStart within size. Sizes are compared
        // with this remainder before they are added to an offset.
        const size_t available = size - bodyStart;
        if (HasTag(chunk, "fmt ")) {
            if (declared < 16 || declared > available) return Fail(error, "damaged fmt chunk");
            const uint8_t* fmt = data + bodyStart;
            uint16_t format = ReadU16(fmt);
            if (format == kFormatExtensible) {
                // The sub-format GUID starts with the plain format code.
                if (declared < 40) return Fail(error, "damaged fmt chunk");
                // In the extensible layout the GUID follows 16 bytes of common fields, the
                // extension size (2), the valid bits (2) and the channel mask (4), hence 24.
                format = ReadU16(fmt + 24);
            }
            if (format != kFormatPcm) return Fail(error, "not integer PCM");
            channels = ReadU16(fmt + 2);
            sampleRate = ReadU32(fmt + 4);
            blockAlign = ReadU16(fmt + 12);
            const uint16_t bits = ReadU16(fmt + 14);
            if (bits != 16) return Fail(error, "not 16 bits per sample");
            if (channels < 1 || channels > kMaxChannels) return Fail(error, "unsupported channels");
            if (sampleRate < 1 || sampleRate > static_cast<uint32_t>(kMaxSampleRate))
                return Fail(error, "unsupported sample rate");
            // With at least one channel this also keeps blockAlign from being zero, which the
            // modulo in the data branch relies on.
            if (blockAlign != channels * 2) return Fail(error, "inconsistent block size");
            haveFormat = true;
        } else if (HasTag(chunk, "data")) {
            if (!haveFormat) return Fail(error, "data chunk before the fmt chunk");
            // Streaming writers leave the size open (0xffffffff) or too large; take what is
            // there, in whole frames.
            size_t length = declared < available ? declared : available;
            // For stereo, blockAlign is 4: with an open size and 10 bytes left, length drops from
            // 10 to 8, which gives 4 samples or 2 frames.
            length -= length % blockAlign;
            PcmData pcm;
            pcm.sampleRate = static_cast<int>(sampleRate);
            pcm.channels = channels;
            pcm.samples.resize(length / 2);
            const uint8_t* in = data + bodyStart;
            for (size_t i = 0; i < pcm.samples.size(); ++i)
                pcm.samples[i] = static_cast<int16_t>(ReadU16(in + 2 * i));
            return pcm;
        }
        // A skipped chunk that claims more than is left ends the walk, so the error then names the
        // chunk that was not found.
        if (declared > available) break;
        // A 5-byte body at offset 20 ends at 25, and its pad byte moves the next chunk to 26.
        at = bodyStart + declared + (declared & 1);
    }
    return Fail(error, haveFormat ? "no data chunk" : "no fmt chunk");
}

std::vector<uint8_t> WavFormat::Encode(const PcmData& pcm) {
    const uint16_t channels = static_cast<uint16_t>(pcm.channels);
    const uint32_t rate = static_cast<uint32_t>(pcm.sampleRate);
    const uint32_t dataBytes = static_cast<uint32_t>(pcm.samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    WriteTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field, so it is the 44-byte header less 8,
    // plus the samples: 4 samples give 36 + 8 = 44.
    WriteU32(out, 36 + dataBytes);
    WriteTag(out, "WAVE");
    WriteTag(out, "fmt ");
    WriteU32(out, 16);
    WriteU16(out, kFormatPcm);
    WriteU16(out, channels);
    WriteU32(out, rate);
    // Bytes per second: 44100 Hz in stereo gives 176400.
    WriteU32(out, rate * channels * 2);
    WriteU16(out, static_cast<uint16_t>(channels * 2));
    WriteU16(out, 16);
    WriteTag(out, "data");
    WriteU32(out, dataBytes);
    for (int16_t sample : pcm.samples)
        WriteU16(out, static_cast<uint16_t>(sample));
    return out;
}

}  // namespace silkline
