/*
 * Turns a resource path into a cached list of assets. The first request for a path scans its
 * folder under each root, sorts the files found, then reads them one by one into audio clips or
 * raw file assets. Later requests, loads by name and the missing-asset notes all go through that
 * same cached list. Clips draw on one running sample count that spans all paths, so the order in
 * which paths are first loaded decides which clips still fit.
 */
#include "platform/resources/ResourceLibrary.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "platform/audio/AudioClip.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/resources/FileAsset.h"
#include "platform/resources/SoundFile.h"

namespace silkline {

namespace fs = std::filesystem;

namespace {

// Resource paths name folders inside the resource roots; nothing may reach outside them.
bool IsContainedPath(const fs::path& path) {
    // Joining a root with an absolute path discards the root, so such a path would be read from
    // wherever it points.
    if (path.is_absolute() || path.has_root_name()) return false;
    for (const fs::path& part : path) {
        // Any ".." part is refused, even in a path such as "a/../b" that would end up inside.
        if (part == "..") return false;
    }
    return true;
}

// The sound files that the library decodes into clips, by their extension.
bool IsSoundFile(const fs::path& file) {
    std::string extension = file.extension().string();
    // The match ignores case, so ".WAV" counts too. The parameter is unsigned char because
    // std::tolower is undefined for negative values.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".wav" || extension == ".flac" || extension == ".ogg" ||
           extension == ".oga";
}

bool ReadFile(const fs::path& file, std::vector<uint8_t>& bytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size < 0) return false;
    in.seekg(0, std::ios::beg);
    bytes.resize(static_cast<size_t>(size));
    if (size > 0) in.read(reinterpret_cast<char*>(bytes.data()), size);
    // A file that shrank after it was measured gives a short read, which sets the stream's fail
    // state and ends here as false. An empty file succeeds with no bytes.
    return static_cast<bool>(in);
}

// A file seen by the folder scan, kept until all roots are listed so that the whole set can be
// sorted before anything is read.
struct Found {
    std::string name;
    std::string fileName;
    size_t root = 0;
    fs::path file;
};

}  // namespace

ResourceLibrary::ResourceLibrary() : roots_(DefaultRoots()) {}

ResourceLibrary::ResourceLibrary(size_t budgetSamples)
    : roots_(DefaultRoots()), budgetSamples_(budgetSamples) {}

ResourceLibrary::~ResourceLibrary() = default;

ResourceLibrary& ResourceLibrary::Current() {
    return Runtime::Current().Service<ResourceLibrary>();
}

std::vector<fs::path> ResourceLibrary::DefaultRoots() {
    std::vector<fs::path> roots;
    // A variable that is set but empty gives no roots at all; the built-in folders serve only when
    // it is unset.
    if (const char* configured = std::getenv("SILKLINE_ASSETS")) {
        std::string_view list(configured);
        while (!list.empty()) {
            size_t colon = list.find(':');
            std::string_view entry = list.substr(0, colon);
            if (!entry.empty()) roots.emplace_back(std::string(entry));
            // Empty entries are dropped: "a::b" gives a and b. Without a further colon the list
            // becomes empty, which ends the loop.
            list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
        }
        return roots;
    }
    roots.emplace_back(SILKLINE_SOURCE_ASSETS);
    roots.emplace_back(SILKLINE_GENERATED_ASSETS);
    return roots;
}

void ResourceLibrary::SetRoots(std::vector<fs::path> roots) {
    roots_ = std::move(roots);
    // The old assets move to retired_, which keeps them alive for the weak references.
    // decodedSamples_ is not lowered, since the retired clips still hold their samples.
    for (auto& [path, assets] : loaded_) {
        retired_.insert(retired_.end(), assets.begin(), assets.end());
    }
    loaded_.clear();
}

bool ResourceLibrary::NoteMissing(std::string_view path, std::string_view name) {
    // Loads the folder if need be, so that skipped_ is filled before it is consulted.
    Assets(path);
    if (auto skipped = skipped_.find(path);
        skipped != skipped_.end() && skipped->second.contains(name)) {
        return false;
    }
    return missing_[std::string(path)].emplace(name).second;
}

const std::vector<std::shared_ptr<Asset>>& ResourceLibrary::Assets(std::string_view path) {
    auto it = loaded_.find(path);
    if (it != loaded_.end()) return it->second;
    std::string key(path);
    std::vector<std::shared_ptr<Asset>> assets;
    if (IsContainedPath(fs::path(key))) {
        assets = ReadFolder(key);
    } else {
        Log::Warning("Resource path '" + key +
                     "' refused: it must stay inside the resource folders");
    }
    // A refused path is cached as an empty list, so its warning comes once. The returned reference
    // survives later loads, as map nodes do not move, but not SetRoots.
    return loaded_.emplace(std::move(key), std::move(assets)).first->second;
}

std::vector<std::shared_ptr<Asset>> ResourceLibrary::ReadFolder(const std::string& path) {
    std::vector<Found> files;
    for (size_t root = 0; root < roots_.size(); ++root) {
        fs::path folder = roots_[root] / "Resources" / fs::path(path);
        std::error_code error;
        // A root need not have the folder; the error_code overloads make that a skip instead of an
        // exception.
        if (!fs::is_directory(folder, error)) continue;
        for (fs::directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error)) {
            const fs::path& file = it->path();
            std::string fileName = file.filename().string();
            // Dot files are the tools' business (.gitkeep and the like), never game content.
            if (fileName.empty() || fileName.front() == '.') continue;
            std::error_code kindError;
            if (!it->is_regular_file(kindError)) continue;
            files.push_back({file.stem().string(), std::move(fileName), root, file});
        }
    }
    // Directory order is unspecified, so sorting makes results repeatable. With a.wav and a.ogg in
    // root 0 and a.flac in root 1, the order is a.ogg, a.wav, a.flac, and Load by name takes the
    // first that fits the type.
    std::sort(files.begin(), files.end(), [](const Found& a, const Found& b) {
        if (a.name != b.name) return a.name < b.name;
        if (a.root != b.root) return a.root < b.root;
        return a.fileName < b.fileName;
    });

    std::vector<std::shared_ptr<Asset>> assets;
    std::set<std::string, std::less<>>& skipped = skipped_[path];
    for (const Found& found : files) {
        // Every way out of this iteration but the last is a skipped file.
        skipped.insert(found.name);
        // A file's name is the folder's to say; it reaches the log escaped, as the decoder's
        // reason does.
        const std::string shown =
            Log::Escape(path.empty() ? found.fileName : path + "/" + found.fileName);
        std::error_code error;
        // The size is checked before ReadFile allocates a buffer for it.
        uintmax_t size = fs::file_size(found.file, error);
        if (error || size > kMaxFileBytes) {
            Log::Warning("Resource '" + shown + "' skipped: it is too large or unreadable");
            continue;
        }
        std::vector<uint8_t> bytes;
        if (!ReadFile(found.file, bytes)) {
            Log::Warning("Resource '" + shown + "' skipped: it could not be read");
            continue;
        }
        if (IsSoundFile(found.file)) {
            std::string reason;
            // Cannot wrap below zero: Decode returns no more samples than its limit, which is at
            // most what is left.
            const size_t left = budgetSamples_ - decodedSamples_;
            bool overBudget = false;
            auto pcm = SoundFile::Decode(bytes, &reason, std::min(left, SoundFile::kMaxSamples),
                                         &overBudget);
            // Blames the shared budget only when it was the tighter limit. With a budget of 100
            // and 70 used, a clip of 40 samples lands here; otherwise the per-file limit was hit
            // and the decoder's reason is logged below.
            if (!pcm && overBudget && left < SoundFile::kMaxSamples) {
                Log::Warning("Resource '" + shown +
                             "' skipped: its sound would take more than the " +
                             std::to_string(left) + " samples left (all clips together may take " +
                             std::to_string(budgetSamples_) + ")");
                continue;
            }
            if (!pcm) {
                Log::Warning("Resource '" + shown + "' skipped: not a readable sound file (" +
                             Log::Escape(reason) + ")");
                continue;
            }
            // Counted before the move below empties pcm. Samples count every channel: one second
            // of stereo at 48 kHz adds 96000.
            decodedSamples_ += pcm->samples.size();
            assets.push_back(std::make_shared<AudioClip>(
                found.name, std::make_shared<const PcmData>(std::move(*pcm))));
        } else {
            assets.push_back(
                std::make_shared<FileAsset>(found.name, found.fileName, std::move(bytes)));
        }
        // A loaded name is no longer held as skipped, so asking for it as a type it does not have
        // can still be noted as missing.
        skipped.erase(found.name);
    }
    return assets;
}

}  // namespace silkline
