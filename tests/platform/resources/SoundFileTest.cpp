/*
 * Encodes PCM samples as WAV, FLAC and Ogg Vorbis in memory and decodes them again, then checks
 * which files are refused and why. The damaged files are made by encoding good samples and
 * overwriting header fields at fixed offsets, which relies on the encoder writing a 44-byte WAV
 * header. The lossless formats must return the exact samples, while Vorbis is judged by length and
 * loudness.
 */
#include "platform/resources/SoundFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace silkline::testing {
namespace {

using Container = SoundFile::Container;

// Three interleaved frames that hold both 16-bit extremes and -1, so a mistake in sign, byte order
// or clipping shows up. Six samples also divide evenly into mono frames when a test changes the
// channel count.
PcmData Stereo() {
    PcmData pcm;
    pcm.sampleRate = 48000;
    pcm.channels = 2;
    pcm.samples = {0, -1, 32767, -32768, 1234, -4321};
    return pcm;
}

// A quarter of a second of a 440 Hz tone at half scale.
PcmData Tone() {
    PcmData pcm;
    pcm.sampleRate = 22050;
    pcm.channels = 1;
    // The integer division gives 5512 samples.
    for (int i = 0; i < pcm.sampleRate / 4; ++i) {
        pcm.samples.push_back(static_cast<int16_t>(
            16000.0 * std::sin(2.0 * 3.14159265358979 * 440.0 * i / pcm.sampleRate)));
    }
    return pcm;
}

// Root mean square, a measure of loudness that survives lossy coding even where single samples
// differ. Summing as double avoids integer overflow, and an empty list gives 0 instead of a
// division by zero.
double Rms(const std::vector<int16_t>& samples) {
    double sum = 0.0;
    for (int16_t sample : samples)
        sum += static_cast<double>(sample) * sample;
    return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

// WAV fields are little-endian, so the low byte goes first. at() throws if the offset lies outside
// the file, so a wrong offset cannot pass unnoticed.
void PutU16(std::vector<uint8_t>& bytes, size_t at, uint16_t value) {
    bytes.at(at) = static_cast<uint8_t>(value & 0xff);
    bytes.at(at + 1) = static_cast<uint8_t>(value >> 8);
}

// Lowest byte first again: 400000 is 0x00061a80 and is stored as 80 1a 06 00.
void PutU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes.at(at + static_cast<size_t>(i)) = static_cast<uint8_t>(value >> (8 * i));
}

TEST(SoundFileTest, WavAndFlacDecodeToTheSameSamples) {
    for (Container container : {Container::Wav, Container::Flac}) {
        for (int channels : {1, 2}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(container)) + "/" +
                         std::to_string(channels));
            PcmData pcm = Stereo();
            pcm.channels = channels;
            std::string reason;
            auto decoded = SoundFile::Decode(SoundFile::Encode(pcm, container), &reason);
            ASSERT_TRUE(decoded) << reason;
            EXPECT_EQ(decoded->sampleRate, 48000);
            EXPECT_EQ(decoded->channels, channels);
            EXPECT_EQ(decoded->samples, pcm.samples);
        }
    }
}

TEST(SoundFileTest, OggVorbisDecodesToTheToneItWasMadeOf) {
    const PcmData tone = Tone();
    const std::vector<uint8_t> bytes = SoundFile::Encode(tone, Container::OggVorbis);
    ASSERT_FALSE(bytes.empty());
    EXPECT_LT(bytes.size(), tone.samples.size()) << "less than half the 16-bit size";
    std::string reason;
    auto decoded = SoundFile::Decode(bytes, &reason);
    ASSERT_TRUE(decoded) << reason;
    EXPECT_EQ(decoded->sampleRate, 22050);
    EXPECT_EQ(decoded->channels, 1);
    // Lossy coding may alter the values but not the number of samples, so padding added by the
    // codec must not show.
    EXPECT_EQ(decoded->samples.size(), tone.samples.size());
    EXPECT_NEAR(Rms(decoded->samples), Rms(tone.samples), 0.05 * Rms(tone.samples));
}

TEST(SoundFileTest, OtherWavEncodingsBecomeSixteenBitsAndAnOpenDataSizeTakesTheWholeFrames) {
    // Eight-bit unsigned samples: 0x80 is silence.
    std::vector<uint8_t> eightBit = SoundFile::Encode(Stereo());
    // The header is rewritten for one byte per sample: 48000 frames of two channels make 96000
    // bytes a second.
    PutU32(eightBit, 28, 48000 * 2);  // byte rate
    PutU16(eightBit, 32, 2);          // block size
    PutU16(eightBit, 34, 8);          // bits per sample
    PutU32(eightBit, 40, 4);
    // Keeps the header alone, then adds two stereo frames of one byte per sample.
    eightBit.resize(44);
    eightBit.insert(eightBit.end(), {0x80, 0xff, 0x00, 0x80});
    // The RIFF size leaves out the first 8 bytes, so a file of 48 bytes states 40.
    PutU32(eightBit, 4, static_cast<uint32_t>(eightBit.size() - 8));
    auto decoded = SoundFile::Decode(eightBit);
    ASSERT_TRUE(decoded);
    // Each byte becomes (value - 128) * 256: 0xff gives 32512 and 0x00 gives -32768.
    EXPECT_EQ(decoded->samples, (std::vector<int16_t>{0, 127 * 256, -32768, 0}));

    // A streaming writer's open size, and a file cut in the middle of a frame.
    std::vector<uint8_t> open = SoundFile::Encode(Stereo());
    PutU32(open, 40, 0xffffffffu);
    // Of the 12 sample bytes 9 remain, which is two whole frames of 4 bytes and one stray byte to
    // drop.
    open.resize(open.size() - 3);
    decoded = SoundFile::Decode(open);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->samples, (std::vector<int16_t>{0, -1, 32767, -32768}));
}

TEST(SoundFileTest, DamagedOrUnfitFilesAreRefusedWithAReason) {
    const std::vector<uint8_t> good = SoundFile::Encode(Stereo());
    ASSERT_EQ(good.size(), 44u + 12u) << "a canonical 44-byte header";
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        // Ours exactly; libsndfile's only as "some reason".
        std::string reason;
    };
    // Each call changes a fresh copy, so the cases do not affect one another.
    auto with = [&](auto change) {
        std::vector<uint8_t> bytes = good;
        change(bytes);
        return bytes;
    };
    // The offsets used here are 12 for the "fmt " tag, 16 for its size, 20 for the format, 22 for
    // the channels, 24 for the rate, 32 for the block size and 40 for the data size.
    const Case cases[] = {
        {"empty", {}, ""},
        {"not RIFF", with([](auto& b) { b[0] = 'X'; }), ""},
        {"text", {'h', 'e', 'l', 'l', 'o'}, ""},
        {"float tag on 16 bits", with([](auto& b) { PutU16(b, 20, 3); }), ""},
        {"no channels", with([](auto& b) { PutU16(b, 22, 0); }), ""},
        {"zero rate", with([](auto& b) { PutU32(b, 24, 0); }), ""},
        {"fmt past the end", with([](auto& b) { PutU32(b, 16, 0x7fffffff); }), ""},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 36), ""},
        {"no fmt", with([](auto& b) { b[12] = 'x'; }), ""},
        {"empty data", with([](auto& b) {
             PutU32(b, 40, 0);
             b.resize(44);
         }),
         "no sound data"},
        {"too many channels", with([](auto& b) {
             PutU16(b, 22, 9);
             // Nine channels of two bytes need a block of 18. Setting it too leaves the channel
             // count as the reason for refusal.
             PutU16(b, 32, 18);
         }),
         "unsupported channels (9)"},
        {"rate too high", with([](auto& b) { PutU32(b, 24, 400000); }),
         "unsupported sample rate (400000)"},
        {"block size", with([](auto& b) { PutU16(b, 32, 6); }),
         "block size disagrees with the channels and bits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string reason;
        EXPECT_FALSE(SoundFile::Decode(c.bytes, &reason));
        EXPECT_FALSE(reason.empty());
        // An empty expectation accepts whatever reason was given, as long as there is one.
        if (!c.reason.empty()) {
            EXPECT_EQ(reason, c.reason);
        }
    }
}

TEST(SoundFileTest, AFileThatWouldUnpackIntoTooManySamplesIsRefused) {
    const std::vector<uint8_t> flac = SoundFile::Encode(Tone(), Container::Flac);
    // The limit is inclusive: 5512 samples pass at a limit of 5512 and fail at 5511, and the
    // message names the limit and not the file's length.
    const size_t samples = Tone().samples.size();
    std::string reason;
    EXPECT_TRUE(SoundFile::Decode(flac, &reason, samples)) << "exactly at the limit";
    EXPECT_FALSE(SoundFile::Decode(flac, &reason, samples - 1));
    EXPECT_EQ(reason, "more than " + std::to_string(samples - 1) + " samples");
}

TEST(SoundFileTest, NothingIsWrittenForSamplesNoFileCanHold) {
    PcmData none = Stereo();
    none.samples.clear();
    PcmData noRate = Stereo();
    noRate.sampleRate = 0;
    // Encode reports failure through an empty result, so callers have to check for it before
    // writing a file.
    for (const PcmData& pcm : {none, noRate})
        EXPECT_TRUE(SoundFile::Encode(pcm).empty());
}

}  // namespace
}  // namespace silkline::testing
