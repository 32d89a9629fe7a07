#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace silkline {

class SceneObject;

// A designer's recipe for an object tree: copying the template runs the recipe on a fresh root
// object, which adds the children, components and internal wiring. Copies of a template share
// its recipe and compare equal.
class Template {
public:
    using Recipe = std::function<void(SceneObject& root)>;

    Template() = default;
    Template(std::string name, Recipe recipe)
        : name_(std::move(name)), recipe_(std::make_shared<const Recipe>(std::move(recipe))) {}

    const std::string& Name() const { return name_; }
    explicit operator bool() const { return recipe_ && *recipe_; }
    bool operator==(const Template& other) const { return recipe_ == other.recipe_; }

private:
    friend class Runtime;
    std::string name_;
    std::shared_ptr<const Recipe> recipe_;
};

}  // namespace silkline
