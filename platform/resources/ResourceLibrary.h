#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Ref.h"

namespace silkline {

// The game's resource folders: every root's `Resources/<path>/` holds the assets that a load by
// that path returns. Sound files (.wav, .flac, .ogg, .oga) become audio clips; other files become
// FileAssets. Every asset is named by its file's stem.
//
// A runtime service: loaded assets stay alive as long as the runtime, since designer fields keep
// only weak references to them. A path is read from disk once; later loads return the same
// assets.
//
// The clips' samples, all together, stay within kBudgetSamples (the game's own sounds have about
// a million): a clip that would go past it is skipped with one warning naming its file, so that
// a folder of huge sounds cannot take the memory, and the game plays on with the clips that fit.
class ResourceLibrary {
public:
    // Files larger than this are not resources of this game; they are skipped with a warning
    // rather than read into memory.
    static constexpr uintmax_t kMaxFileBytes = 64u * 1024u * 1024u;
    static constexpr size_t kBudgetSamples = 16u * 1024u * 1024u;

    // Starts with DefaultRoots().
    ResourceLibrary();
    explicit ResourceLibrary(size_t budgetSamples);
    ~ResourceLibrary();
    ResourceLibrary(const ResourceLibrary&) = delete;
    ResourceLibrary& operator=(const ResourceLibrary&) = delete;

    // The library of the current runtime.
    static ResourceLibrary& Current();

    // The directories named by the environment variable SILKLINE_ASSETS (separated by ':')
    // when it is set; otherwise the source tree's assets and the build's generated assets.
    static std::vector<std::filesystem::path> DefaultRoots();

    const std::vector<std::filesystem::path>& Roots() const { return roots_; }
    // Later loads read the new roots. Assets loaded before stay alive (references to them stay
    // valid) but are no longer returned.
    void SetRoots(std::vector<std::filesystem::path> roots);

    // Every asset under the resource path of type T, sorted by name (ties keep the order of the
    // roots, then of the file names). A path that is absolute or climbs out with ".." is refused
    // with a warning.
    template <class T = Asset>
    std::vector<Ref<T>> LoadAll(std::string_view path);

    // The first asset of type T and that name under the path, or an empty reference.
    template <class T = Asset>
    Ref<T> Load(std::string_view path, std::string_view name);

    // For whoever asked for an asset and found none: true the first time a name under a path is
    // noted, unless a file of that name was there and could not be read, which its skipping
    // already said. So a scene built again and again says once what it is missing.
    bool NoteMissing(std::string_view path, std::string_view name);

private:
    const std::vector<std::shared_ptr<Asset>>& Assets(std::string_view path);
    std::vector<std::shared_ptr<Asset>> ReadFolder(const std::string& path);

    std::vector<std::filesystem::path> roots_;
    size_t budgetSamples_ = kBudgetSamples;
    size_t decodedSamples_ = 0;
    std::map<std::string, std::vector<std::shared_ptr<Asset>>, std::less<>> loaded_;
    // Per path, the names of files that were skipped, and of assets noted as missing.
    std::map<std::string, std::set<std::string, std::less<>>, std::less<>> skipped_;
    std::map<std::string, std::set<std::string, std::less<>>, std::less<>> missing_;
    std::vector<std::shared_ptr<Asset>> retired_;
};

template <class T>
std::vector<Ref<T>> ResourceLibrary::LoadAll(std::string_view path) {
    std::vector<Ref<T>> found;
    for (const auto& asset : Assets(path)) {
        if (T* typed = dynamic_cast<T*>(asset.get())) found.emplace_back(typed);
    }
    return found;
}

template <class T>
Ref<T> ResourceLibrary::Load(std::string_view path, std::string_view name) {
    for (const auto& asset : Assets(path)) {
        if (asset->Name() != name) continue;
        if (T* typed = dynamic_cast<T*>(asset.get())) return Ref<T>(typed);
    }
    return {};
}

}  // namespace silkline
