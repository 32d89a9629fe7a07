#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace silkline {

// The persistent key-value store of the player's settings and progress: 32-bit integers and
// strings by key. Every set is committed at once, so a process that is killed loses nothing that
// was already set; Save additionally makes the committed values durable on disk. A key holds one
// type at a time: reading it as the other type gives the caller's default.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    // The store of the current runtime.
    static SettingsStore& Current();

    virtual int32_t GetInt(std::string_view key, int32_t defaultValue = 0) = 0;
    virtual void SetInt(std::string_view key, int32_t value) = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) = 0;
    virtual void Save() = 0;
};

}  // namespace silkline
