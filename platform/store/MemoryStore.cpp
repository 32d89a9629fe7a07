/*
 * Keeps settings in one ordered map whose values are either an integer or a string. Setters
 * replace the whole value, so a key can change type; typed getters answer the caller's default
 * both for a missing key and for one that holds the other type.
 */
#include "platform/store/MemoryStore.h"

namespace silkline {

int32_t MemoryStore::GetInt(std::string_view key, int32_t defaultValue) {
    auto found = values_.find(key);
    if (found == values_.end()) return defaultValue;
    const int32_t* value = std::get_if<int32_t>(&found->second);
    return value ? *value : defaultValue;
}

void MemoryStore::SetInt(std::string_view key, int32_t value) {
    // The map's transparent comparator lets a view be looked up without building a string; a key
    // is copied only when it is new.
    auto found = values_.find(key);
    if (found == values_.end()) {
        values_.emplace(std::string(key), value);
    } else {
        found->second = value;
    }
}

std::string MemoryStore::GetString(std::string_view key, std::string_view defaultValue) {
    auto found = values_.find(key);
    if (found == values_.end()) return std::string(defaultValue);
    const std::string* value = std::get_if<std::string>(&found->second);
    return value ? *value : std::string(defaultValue);
}

void MemoryStore::SetString(std::string_view key, std::string_view value) {
    auto found = values_.find(key);
    if (found == values_.end()) {
        values_.emplace(std::string(key), std::string(value));
    } else {
        // Assignment also switches the type held: after SetInt("a", 7), SetString("a", "7") leaves
        // a string, and GetInt("a") then gives its default.
        found->second = std::string(value);
    }
}

bool MemoryStore::HasKey(std::string_view key) {
    return values_.find(key) != values_.end();
}

std::vector<std::string> MemoryStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& [key, value] : values_)
        keys.push_back(key);
    return keys;
}

bool MemoryStore::HoldsInt(std::string_view key) const {
    auto found = values_.find(key);
    return found != values_.end() && std::holds_alternative<int32_t>(found->second);
}

bool MemoryStore::HoldsString(std::string_view key) const {
    auto found = values_.find(key);
    return found != values_.end() && std::holds_alternative<std::string>(found->second);
}

// The pointer survives the adding of other keys, since map nodes stay put, but a later set of this
// key changes what it points to.
const MemoryStore::Value* MemoryStore::Find(std::string_view key) const {
    auto found = values_.find(key);
    return found == values_.end() ? nullptr : &found->second;
}

}  // namespace silkline
