#include "platform/resources/SoundFile.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace silkline {

namespace {

// The bytes of one file, as libsndfile's virtual file: read from a span, or written to a
// growing vector.
struct MemoryFile {
    // Borrowed, not copied: the caller's bytes must outlive the open handle.
    std::span<const uint8_t> input;
    // When set, Size and Data look at this vector instead of `input`; when null, Write accepts
    // nothing.
    std::vector<uint8_t>* output = nullptr;
    sf_count_t position = 0;

    sf_count_t Size() const {
        return static_cast<sf_count_t>(output ? output->size() : input.size());
    }
    const uint8_t* Data() const { return output ? output->data() : input.data(); }
};

MemoryFile& FileOf(void* user) {
    return *static_cast<MemoryFile*>(user);
}

sf_count_t Length(void* user) {
    return FileOf(user).Size();
}

sf_count_t Seek(sf_count_t offset, int whence, void* user) {
    MemoryFile& file = FileOf(user);
    sf_count_t base = 0;
    if (whence == SEEK_CUR) base = file.position;
    if (whence == SEEK_END) base = file.Size();
    // SEEK_SET leaves the base at 0. From the end of 100 bytes, an offset of -4 gives 96. A target
    // past the end is allowed: Read then returns 0, and Write fills the gap with zeros.
    const sf_count_t target = base + offset;
    if (target < 0) return -1;
    file.position = target;
    return target;
}

sf_count_t Read(void* destination, sf_count_t count, void* user) {
    MemoryFile& file = FileOf(user);
    if (count <= 0 || file.position >= file.Size()) return 0;
    // The position is below the size here, so the difference is positive: at position 8 of 10
    // bytes, a request for 4 copies 2.
    const sf_count_t available = std::min(count, file.Size() - file.position);
    std::memcpy(destination, file.Data() + file.position, static_cast<size_t>(available));
    file.position += available;
    return available;
}

sf_count_t Write(const void* source, sf_count_t count, void* user) {
    MemoryFile& file = FileOf(user);
    if (!file.output || count <= 0) return 0;
    const size_t end = static_cast<size_t>(file.position + count);
    // The vector only grows, so seeking back to rewrite a header keeps the data after it. The data
    // pointer is fetched after the resize, which may move the buffer.
    if (file.output->size() < end) file.output->resize(end);
    std::memcpy(file.output->data() + file.position, source, static_cast<size_t>(count));
    file.position += count;
    return count;
}

sf_count_t Tell(void* user) {
    return FileOf(user).position;
}

// The order is fixed by libsndfile's struct: length, seek, read, write, tell.
SF_VIRTUAL_IO kMemoryIo{&Length, &Seek, &Read, &Write, &Tell};

struct CloseFile {
    // unique_ptr calls this only for a non-null handle, so a failed open is not closed.
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using FileHandle = std::unique_ptr<SNDFILE, CloseFile>;

bool Fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return false;
}

uint16_t LittleU16(const uint8_t* p) {
    // Built from single bytes, so the host's byte order and the pointer's alignment do not matter:
    // 0x44 0xAC gives 0xAC44, which is 44100.
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t LittleU32(const uint8_t* p) {
    return static_cast<uint32_t>(LittleU16(p)) | (static_cast<uint32_t>(LittleU16(p + 2)) << 16);
}

// libsndfile works out a plain WAV's frame size from its channels and bits and never reads
// the header's block size, so a header whose fields contradict one another would play as
// whatever one of them says. Such a file is damaged; refuse it as such. Compressed encodings
// have their own block sizes and are left to the library.
bool BlockSizeAgrees(std::span<const uint8_t> bytes) {
    constexpr uint16_t kPcm = 1;
    constexpr uint16_t kFloat = 3;
    constexpr uint16_t kExtensible = 0xfffe;
    // True means no objection rather than a valid file: whatever this function cannot judge is
    // left to libsndfile.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        return true;
    }
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + at;
        const size_t declared = LittleU32(chunk + 4);
        const size_t available = bytes.size() - at - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fields read below reach to byte 16 of the chunk, so it must both declare that
            // many and really have them.
            if (declared < 16 || declared > available) return true;
            const uint8_t* fmt = chunk + 8;
            uint16_t format = LittleU16(fmt);
            // An extensible header keeps the real encoding in the first two bytes of its
            // sub-format, at offset 24; that part is present only in a chunk of 40 bytes or more.
            if (format == kExtensible && declared >= 40) format = LittleU16(fmt + 24);
            if (format != kPcm && format != kFloat) return true;
            const unsigned channels = LittleU16(fmt + 2);
            // Bits are rounded up to whole bytes: 12 bits give 19 / 8 = 2 bytes, so a stereo file
            // must state a block size of 4.
            const unsigned bytesPerSample = (LittleU16(fmt + 14) + 7u) / 8u;
            return LittleU16(fmt + 12) == channels * bytesPerSample;
        }
        if (declared > available) return true;
        // RIFF chunks are padded to an even length: one that declares 5 bytes advances by 8 + 5 +
        // 1 = 14. Each step is at least 8, so the loop ends.
        at += 8 + declared + (declared & 1);
    }
    return true;
}

int FormatOf(SoundFile::Container container) {
    switch (container) {
        case SoundFile::Container::Flac:
            return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
        case SoundFile::Container::OggVorbis:
            return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
        case SoundFile::Container::Wav:
            break;
    }
    return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
}

}  // namespace

std::optional<PcmData> SoundFile::Decode(std::span<const uint8_t> bytes, std::string* error,
                                         size_t maxSamples, bool* tooMany) {
    if (tooMany) *tooMany = false;
    auto refuseTooMany = [&] {
        if (tooMany) *tooMany = true;
        Fail(error, "more than " + std::to_string(maxSamples) + " samples");
        return std::nullopt;
    };
    if (!BlockSizeAgrees(bytes)) {
        Fail(error, "block size disagrees with the channels and bits");
        return std::nullopt;
    }
    MemoryFile memory{bytes};
    SF_INFO info{};
    FileHandle file(sf_open_virtual(&kMemoryIo, SFM_READ, &info, &memory));
    if (!file) {
        Fail(error, sf_strerror(nullptr));
        return std::nullopt;
    }
    if (info.channels < 1 || info.channels > kMaxChannels) {
        Fail(error, "unsupported channels (" + std::to_string(info.channels) + ")");
        return std::nullopt;
    }
    if (info.samplerate < 1 || info.samplerate > kMaxSampleRate) {
        Fail(error, "unsupported sample rate (" + std::to_string(info.samplerate) + ")");
        return std::nullopt;
    }
    // The header's count, where it has one, is checked before any decoding; the reading below
    // holds to the limit whatever the header says.
    if (info.frames > 0 && info.frames != SF_COUNT_MAX &&
        static_cast<uint64_t>(info.frames) > maxSamples / static_cast<uint64_t>(info.channels)) {
        return refuseTooMany();
    }
    // Float files beyond full scale are held at it instead of wrapping around.
    sf_command(file.get(), SFC_SET_CLIPPING, nullptr, SF_TRUE);

    PcmData pcm;
    pcm.sampleRate = info.samplerate;
    pcm.channels = info.channels;
    // The header's frame count is only a hint (a streamed file has none): read until the end,
    // whole frames at a time, and stop at the limit.
    constexpr sf_count_t kChunkFrames = 4096;
    const size_t chunkSamples =
        static_cast<size_t>(kChunkFrames) * static_cast<size_t>(info.channels);
    for (;;) {
        const size_t before = pcm.samples.size();
        pcm.samples.resize(before + chunkSamples);
        const sf_count_t frames =
            sf_readf_short(file.get(), pcm.samples.data() + before, kChunkFrames);
        pcm.samples.resize(before + static_cast<size_t>(std::max<sf_count_t>(frames, 0)) *
                                        static_cast<size_t>(info.channels));
        if (frames <= 0) break;
        if (pcm.samples.size() > maxSamples) return refuseTooMany();
    }
    if (sf_error(file.get()) != SF_ERR_NO_ERROR) {
        Fail(error, sf_strerror(file.get()));
        return std::nullopt;
    }
    if (pcm.samples.empty()) {
        Fail(error, "no sound data");
        return std::nullopt;
    }
    return pcm;
}

std::vector<uint8_t> SoundFile::Encode(const PcmData& pcm, Container container) {
    std::vector<uint8_t> bytes;
    if (pcm.channels < 1 || pcm.channels > kMaxChannels || pcm.sampleRate < 1 ||
        pcm.sampleRate > kMaxSampleRate || pcm.FrameCount() == 0) {
        return bytes;
    }
    MemoryFile memory{{}, &bytes};
    SF_INFO info{};
    info.samplerate = pcm.sampleRate;
    info.channels = pcm.channels;
    info.format = FormatOf(container);
    {
        // The inner block closes the file before `bytes` is returned, because closing lets
        // libsndfile flush its data and finish the header through Write. A short write returns an
        // empty vector rather than a partial file.
        FileHandle file(sf_open_virtual(&kMemoryIo, SFM_WRITE, &info, &memory));
        if (!file) return {};
        const auto frames = static_cast<sf_count_t>(pcm.FrameCount());
        if (sf_writef_short(file.get(), pcm.samples.data(), frames) != frames) return {};
    }
    return bytes;
}

}  // namespace silkline
