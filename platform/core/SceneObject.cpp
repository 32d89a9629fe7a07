/*
 * Keeps the object tree, its visibility and its transforms. Objects store only local pose values;
 * world values are worked out on request by recursing up the parents, and the world setters
 * convert back into the parent's space. Changes to visibility or parent save the old shown state
 * first and pass it to the runtime, while component memory is taken from and returned to the
 * runtime's pools.
 */
#include "platform/core/SceneObject.h"

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace silkline {

namespace {

// A zero divisor gives 0 instead of infinity or NaN, so an axis flattened by scale stays finite:
// (4, 6, 5) by (2, 3, 0) gives (2, 2, 0).
Vector3 DivideComponents(const Vector3& v, const Vector3& by) {
    auto divide = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {divide(v.x, by.x), divide(v.y, by.y), divide(v.z, by.z)};
}

}  // namespace

SceneObject::SceneObject(Runtime& runtime, std::string name)
    : runtime_(&runtime), name_(std::move(name)) {}

SceneObject::~SceneObject() {
    for (Component* component : components_)
        runtime_->ReleaseComponent(*component);
}

void SceneObject::SetShown(bool shown) {
    if (shownSelf_ == shown || destroyed_) return;
    bool wasShown = shownInHierarchy_;
    shownSelf_ = shown;
    runtime_->HierarchyChanged(*this, wasShown);
}

void SceneObject::UpdateShownInHierarchy() {
    // The parent's flag must already be current, so the update runs top down: each object settles
    // its own flag before its children read it.
    shownInHierarchy_ = shownSelf_ && (!parent_ || parent_->shownInHierarchy_);
    for (SceneObject* child : children_)
        child->UpdateShownInHierarchy();
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPose) {
    if (parent == parent_ || destroyed_) return;
    // A cycle would leave Root, IsDescendantOf and the world getters climbing parents without end.
    if (parent && (parent == this || parent->IsDescendantOf(*this))) {
        Log::Error("Can't make '" + name_ + "' a child of '" + parent->name_ +
                   "': that would put it inside itself");
        return;
    }
    if (parent && parent->destroyed_) {
        Log::Error("Can't make '" + name_ + "' a child of the destroyed '" + parent->name_ + "'");
        return;
    }
    // The world pose is read before relinking, because these getters go through parent_.
    Vector3 worldPosition = Position();
    Quaternion worldRotation = Rotation();
    Vector3 worldScale = LossyScale();
    bool wasShown = shownInHierarchy_;

    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);

    if (keepWorldPose) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        // World scale 6 under a new parent of scale 2 becomes local 3.
        localScale_ = parent_ ? DivideComponents(worldScale, parent_->LossyScale()) : worldScale;
    }
    // Kept or not, the world pose of the subtree may have changed.
    Moved();
    runtime_->HierarchyChanged(*this, wasShown);
}

// Each step takes the first child with a matching name and never backtracks: with two children
// "a", "a/b" fails if only the second has a "b". An empty path gives nullptr.
SceneObject* SceneObject::FindChild(std::string_view path) const {
    const SceneObject* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (SceneObject* child : current->children_) {
            if (child->name_ == name) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return current == this ? nullptr : const_cast<SceneObject*>(current);
}

SceneObject& SceneObject::Root() {
    SceneObject* object = this;
    while (object->parent_)
        object = object->parent_;
    return *object;
}

bool SceneObject::IsDescendantOf(const SceneObject& ancestor) const {
    for (const SceneObject* object = parent_; object; object = object->parent_) {
        if (object == &ancestor) return true;
    }
    return false;
}

Vector3 SceneObject::Position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void SceneObject::SetPosition(const Vector3& position) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(position) : position;
    Moved();
}

Quaternion SceneObject::Rotation() const {
    return parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
}

void SceneObject::SetRotation(const Quaternion& rotation) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    localRotation_ =
        (parent_ ? parent_->Rotation().Inverse() * rotation.Normalized() : rotation).Normalized();
    Moved();
}

void SceneObject::Moved() {
    ++runtime_->transformChanges_;
}

Vector3 SceneObject::LossyScale() const {
    return parent_ ? Vector3::Scale(parent_->LossyScale(), localScale_) : localScale_;
}

Vector3 SceneObject::TransformPoint(const Vector3& local) const {
    // Scale, then rotation, then translation; InverseTransformPoint undoes them in reverse.
    // Unrotated at x = 1 with scale 2, local x = 3 maps to 7, and back by (7 - 1) / 2.
    return Position() + Rotation() * Vector3::Scale(LossyScale(), local);
}

Vector3 SceneObject::InverseTransformPoint(const Vector3& world) const {
    return DivideComponents(Rotation().Inverse() * (world - Position()), LossyScale());
}

void* SceneObject::AllocateComponent(const ComponentType& type) {
    return runtime_->PoolFor(type).Allocate();
}

void SceneObject::FreeComponent(const ComponentType& type, void* memory) {
    runtime_->PoolFor(type).Free(memory);
}

Component& SceneObject::Attach(Component& component, const ComponentType& type) {
    component.object_ = this;
    component.type_ = &type;
    try {
        components_.push_back(&component);
    } catch (...) {
        // The component never got into components_, so the destructor would not release it.
        runtime_->ReleaseComponent(component);
        throw;
    }
    // On an unborn, hidden or destroyed object the component is only stored here.
    if (born_ && shownInHierarchy_ && !destroyed_) runtime_->CreateComponent(component);
    return component;
}

void SceneObject::SurviveSceneLoads() {
    // The flag sits on the current root, so after re-parenting, the new root's flag decides.
    Root().survivesLoads_ = true;
}

bool SceneObject::SurvivesSceneLoads() const {
    const SceneObject* object = this;
    while (object->parent_)
        object = object->parent_;
    return object->survivesLoads_;
}

}  // namespace silkline
