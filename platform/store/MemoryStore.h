#pragma once

#include "platform/store/SettingsStore.h"

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace silkline {

// The settings store of tests, and the read cache of the file-backed store: values live in memory
// only. Save does nothing but is counted, so a test can tell whether some code asked for one.
class MemoryStore : public SettingsStore {
public:
    using Value = std::variant<int32_t, std::string>;

    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) override;
    void SetInt(std::string_view key, int32_t value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) override;
    void Save() override { ++saveCount_; }

    size_t SaveCount() const { return saveCount_; }
    // Every key that holds a value, in ascending byte order.
    std::vector<std::string> Keys() const;
    bool HoldsInt(std::string_view key) const;
    bool HoldsString(std::string_view key) const;
    // The value of the key, of either type; nullptr when there is none.
    const Value* Find(std::string_view key) const;

private:
    std::map<std::string, Value, std::less<>> values_;
    size_t saveCount_ = 0;
};

}  // namespace silkline
