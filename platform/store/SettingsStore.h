#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace silkline {

class Runtime;

// The persistent key-value store of the player's settings and progress: 32-bit integers and
// strings by key. Every set is committed at once, so a process that is killed loses nothing that
// was already set; Save additionally makes the committed values durable on disk. A key holds one
// type at a time: reading it as the other type gives the caller's default.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    // The store of the current runtime, or of the given one. Until a host installs a store,
    // an in-memory one is used, which is what tests want.
    static SettingsStore& Current();
    static SettingsStore& Of(Runtime& runtime);
    static SettingsStore& Install(Runtime& runtime, std::unique_ptr<SettingsStore> store);

    virtual int32_t GetInt(std::string_view key, int32_t defaultValue = 0) = 0;
    virtual void SetInt(std::string_view key, int32_t value) = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) = 0;
    virtual void Save() = 0;
};

}  // namespace silkline
