#pragma once

#include <memory>

namespace silkline {

// Shared between a tracked object and every weak reference to it. The object clears `alive` when
// it is destroyed, which may be before its memory is released.
struct Lifeline {
    bool alive = true;
};

// Base of everything a weak reference (Ref) can point at: scene objects, components, assets.
class Trackable {
public:
    Trackable() : lifeline_(std::make_shared<Lifeline>()) {}
    // A copy is a new object: references to the original never see it.
    Trackable(const Trackable&) : Trackable() {}
    Trackable& operator=(const Trackable&) { return *this; }
    virtual ~Trackable() { lifeline_->alive = false; }

    bool IsAlive() const { return lifeline_->alive; }
    const std::shared_ptr<Lifeline>& GetLifeline() const { return lifeline_; }

protected:
    // From here on every reference reads empty, while the memory stays valid until it is freed.
    void EndLife() { lifeline_->alive = false; }

private:
    std::shared_ptr<Lifeline> lifeline_;
};

}  // namespace silkline
