/*
 * Round-trips 16-bit PCM through the WAV encoder and decoder in memory, then feeds the decoder
 * files with extra chunks, open sizes and damaged headers. Those files start as an encoded
 * Stereo() and are patched at fixed offsets, so they depend on "data" starting at byte 36.
 * Refusals are compared with the full reason text, so rewording a message means changing the table
 * here.
 */
#include "platform/resources/WavFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace silkline::testing {
namespace {

PcmData Stereo() {
    PcmData pcm;
    pcm.sampleRate = 48000;
    pcm.channels = 2;
    pcm.samples = {0, -1, 32767, -32768, 1234, -4321};
    return pcm;
}

// Low byte first, as WAV stores its numbers; an offset outside the file throws.
void PutU16(std::vector<uint8_t>& bytes, size_t at, uint16_t value) {
    bytes.at(at) = static_cast<uint8_t>(value & 0xff);
    bytes.at(at + 1) = static_cast<uint8_t>(value >> 8);
}

void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes.at(at + static_cast<size_t>(i)) = static_cast<uint8_t>(value >> (8 * i));
}

TEST(WavFormatTest, WhatIsEncodedDecodesToTheSameSamples) {
    for (int channels : {1, 2}) {
        PcmData pcm = Stereo();
        // The same six samples count as six mono frames or three stereo ones.
        pcm.channels = channels;
        auto decoded = WavFormat::Decode(WavFormat::Encode(pcm));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->sampleRate, 48000);
        EXPECT_EQ(decoded->channels, channels);
        EXPECT_EQ(decoded->samples, pcm.samples);
    }
}

TEST(WavFormatTest, ExtraChunksAreSkippedAndAnOpenDataSizeTakesTheWholeFramesThatAreThere) {
    std::vector<uint8_t> plain = WavFormat::Encode(Stereo());
    // A LIST chunk of odd size (padded to even) between "fmt " and "data".
    std::vector<uint8_t> bytes(plain.begin(), plain.begin() + 36);
    // The size of 3 counts "abc" but not the padding zero after it. A reader that forgets the
    // padding looks for the next chunk one byte too early.
    const std::vector<uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
    bytes.insert(bytes.end(), list.begin(), list.end());
    // The RIFF size at offset 4 still describes the shorter file, so the decoder must not stop
    // where it says the file ends.
    bytes.insert(bytes.end(), plain.begin() + 36, plain.end());
    auto decoded = WavFormat::Decode(bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->samples, Stereo().samples);

    // A streaming writer's open size, and a file cut in the middle of a frame.
    std::vector<uint8_t> open = plain;
    PutU32(open, 40, 0xffffffffu);
    // Nine of the 12 sample bytes remain: two whole frames and one stray byte, which is dropped.
    open.resize(open.size() - 3);
    decoded = WavFormat::Decode(open);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->samples, (std::vector<int16_t>{0, -1, 32767, -32768}));
}

TEST(WavFormatTest, FilesThatAreNotSixteenBitPcmAreRefusedWithTheReason) {
    const std::vector<uint8_t> good = WavFormat::Encode(Stereo());
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string reason;
    };
    auto with = [&](auto change) {
        std::vector<uint8_t> bytes = good;
        change(bytes);
        return bytes;
    };
    // Some cases break two rules at once, and the expected reason then fixes the order of the
    // checks. Zero channels or 8 bits also disagree with the block size of 4, yet the channels and
    // the bits are what gets reported. Renaming the "fmt " tag turns it into an unknown chunk that
    // is skipped, so "data" is met first.
    const Case cases[] = {
        {"empty", {}, "no RIFF/WAVE header"},
        {"not RIFF", with([](auto& b) { b[0] = 'X'; }), "no RIFF/WAVE header"},
        {"float samples", with([](auto& b) { PutU16(b, 20, 3); }), "not integer PCM"},
        {"8-bit", with([](auto& b) { PutU16(b, 34, 8); }), "not 16 bits per sample"},
        {"no channels", with([](auto& b) { PutU16(b, 22, 0); }), "unsupported channels"},
        {"zero rate", with([](auto& b) { PutU32(b, 24, 0); }), "unsupported sample rate"},
        {"block size", with([](auto& b) { PutU16(b, 32, 6); }), "inconsistent block size"},
        {"fmt past the end", with([](auto& b) { PutU32(b, 16, 0x7fffffff); }), "damaged fmt chunk"},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 36), "no data chunk"},
        {"no fmt", with([](auto& b) { b[12] = 'x'; }), "data chunk before the fmt chunk"},
    };
    for (const Case& c : cases) {
        std::string reason;
        EXPECT_FALSE(WavFormat::Decode(c.bytes, &reason)) << c.name;
        EXPECT_EQ(reason, c.reason) << c.name;
    }
}

}  // namespace
}  // namespace silkline::testing
