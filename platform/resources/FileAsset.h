#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Asset.h"

namespace silkline {

// A resource file of a kind the loader does not decode: its bytes as they are on disk. Named by
// the file's stem like every asset; `FileName` keeps the extension.
class FileAsset : public Asset {
public:
    FileAsset(std::string name, std::string fileName, std::vector<uint8_t> bytes)
        : Asset(std::move(name)), fileName_(std::move(fileName)), bytes_(std::move(bytes)) {}

    const std::string& FileName() const { return fileName_; }
    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    std::string fileName_;
    std::vector<uint8_t> bytes_;
};

}  // namespace silkline
