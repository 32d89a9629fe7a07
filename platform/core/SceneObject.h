#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/PooledComponent.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Ref.h"
#include "platform/core/Trackable.h"
#include "platform/core/Vector3.h"

namespace silkline {

class Runtime;

// An object of the scene: a name, a tag, a show/hide state, a place in the hierarchy, a transform
// and components. Objects are made by the runtime (Runtime::CreateObject, Spawn, Copy) and owned
// by it; keep a Ref to one, never a pointer.
class SceneObject : public Trackable {
public:
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject() override;

    Runtime& GetRuntime() const { return *runtime_; }

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool HasTag(std::string_view tag) const { return tag_ == tag; }

    // Show/hide. An object is shown in the hierarchy when it and all its ancestors are shown;
    // only then do its components run.
    void SetShown(bool shown);
    void Show() { SetShown(true); }
    void Hide() { SetShown(false); }
    bool IsShownSelf() const { return shownSelf_; }
    bool IsShown() const { return shownInHierarchy_; }

    // Hierarchy. Re-parenting keeps the world pose unless told otherwise; nullptr makes the
    // object a root.
    Ref<SceneObject> Parent() const { return Ref<SceneObject>(parent_); }
    void SetParent(SceneObject* parent, bool keepWorldPose = true);
    size_t ChildCount() const { return children_.size(); }
    SceneObject& Child(size_t index) const { return *children_.at(index); }
    // A direct child by name, or a path of names separated by '/'.
    SceneObject* FindChild(std::string_view path) const;
    SceneObject& Root();
    bool IsDescendantOf(const SceneObject& ancestor) const;

    // Transform: local values relative to the parent, world values in the scene.
    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& position) {
        localPosition_ = position;
        Moved();
    }
    Quaternion LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& rotation) {
        localRotation_ = rotation.Normalized();
        Moved();
    }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(const Vector3& scale) {
        localScale_ = scale;
        Moved();
    }
    Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(const Vector3& degrees) {
        SetLocalRotation(Quaternion::Euler(degrees));
    }

    Vector3 Position() const;
    void SetPosition(const Vector3& position);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& rotation);
    // World scale as the product of the scales up the hierarchy (exact without skewing rotations).
    Vector3 LossyScale() const;
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(const Vector3& degrees) { SetRotation(Quaternion::Euler(degrees)); }
    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;

    // Components. Adding one to an object already in the scene creates (and, when shown,
    // enables) it at once; during a scene build or a template recipe that waits for the object
    // to be added.
    template <class T, class... A>
    T& Add(A&&... args);
    // The first component of type T on this object, or nullptr.
    template <class T>
    T* Find() const;
    // The first T on this object or below it, depth first; hidden objects are skipped unless
    // asked for.
    template <class T>
    T* FindInChildren(bool includeHidden = false) const;
    template <class T>
    T* FindInParents() const;
    template <class T>
    std::vector<T*> FindAll() const;
    template <class T>
    std::vector<T*> FindAllInChildren(bool includeHidden = false) const;
    size_t ComponentCount() const { return components_.size(); }
    Component& ComponentAt(size_t index) const { return *components_.at(index); }

    // Keeps the object's root (and so the object) alive when another scene is loaded.
    void SurviveSceneLoads();
    bool SurvivesSceneLoads() const;
    bool IsDestroyRequested() const { return destroyRequested_; }

private:
    friend class Runtime;
    SceneObject(Runtime& runtime, std::string name);

    // Memory for a component of the type, from the runtime's pool of that type.
    void* AllocateComponent(const ComponentType& type);
    void FreeComponent(const ComponentType& type, void* memory);
    Component& Attach(Component& component, const ComponentType& type);
    void UpdateShownInHierarchy();
    // Counts the move with the runtime (Runtime::TransformChanges).
    void Moved();

    Runtime* runtime_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool shownSelf_ = true;
    bool shownInHierarchy_ = true;
    bool born_ = false;
    bool survivesLoads_ = false;
    bool destroyRequested_ = false;
    bool destroyed_ = false;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    // Owned: built in the runtime's pools, handed back to them when the object goes.
    std::vector<Component*> components_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::One();
};

template <class T, class... A>
T& SceneObject::Add(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "only components can be added");
    const ComponentType& type = detail::ComponentTypeOf<T>();
    void* memory = AllocateComponent(type);
    T* added = nullptr;
    try {
        added = detail::ConstructComponent<T>(memory, std::forward<A>(args)...);
    } catch (...) {
        FreeComponent(type, memory);
        throw;
    }
    Attach(*added, type);
    return *added;
}

template <class T>
T* SceneObject::Find() const {
    for (Component* component : components_) {
        if (auto* found = dynamic_cast<T*>(component)) return found;
    }
    return nullptr;
}

template <class T>
T* SceneObject::FindInChildren(bool includeHidden) const {
    if (!includeHidden && !shownInHierarchy_) return nullptr;
    if (T* found = Find<T>()) return found;
    for (SceneObject* child : children_) {
        if (T* found = child->FindInChildren<T>(includeHidden)) return found;
    }
    return nullptr;
}

template <class T>
T* SceneObject::FindInParents() const {
    for (const SceneObject* object = this; object; object = object->parent_) {
        if (T* found = object->Find<T>()) return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::FindAll() const {
    std::vector<T*> found;
    for (Component* component : components_) {
        if (auto* typed = dynamic_cast<T*>(component)) found.push_back(typed);
    }
    return found;
}

template <class T>
std::vector<T*> SceneObject::FindAllInChildren(bool includeHidden) const {
    std::vector<T*> found;
    if (!includeHidden && !shownInHierarchy_) return found;
    found = FindAll<T>();
    for (SceneObject* child : children_) {
        auto below = child->FindAllInChildren<T>(includeHidden);
        found.insert(found.end(), below.begin(), below.end());
    }
    return found;
}

}  // namespace silkline
