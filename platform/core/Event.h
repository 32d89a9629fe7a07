#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/MethodKey.h"
#include "platform/core/Trackable.h"

namespace silkline {

// One entry of an event: a target and an operation. Two handlers are equal when both their
// targets and their operations are the same. A handler bound to a tracked object holds it weakly
// and is never called once that object is destroyed.
template <class... Args>
class Handler {
public:
    Handler() = default;

    template <class T, class C>
    requires std::is_base_of_v<Trackable, T> && std::is_base_of_v<C, T> Handler(
        T* target, void (C::*operation)(Args...))
        : target_(static_cast<const void*>(static_cast<const Trackable*>(target))),
          lifeline_(static_cast<const Trackable*>(target)->GetLifeline()),
          key_(MethodKey::Of(operation)),
          call_([target, operation](Args... args) { (target->*operation)(args...); }) {}

    static Handler Function(void (*function)(Args...)) {
        Handler handler;
        handler.key_ = MethodKey::Of(function);
        handler.call_ = function;
        return handler;
    }

    // A callable with an identity of its own: only copies of this handler equal it.
    template <class F>
    static Handler Lambda(F&& callable) {
        Handler handler;
        handler.key_ = MethodKey::Unique();
        handler.call_ = std::forward<F>(callable);
        return handler;
    }

    // As Lambda, but never called once `owner` is destroyed.
    template <class F>
    static Handler Lambda(const Trackable& owner, F&& callable) {
        Handler handler = Lambda(std::forward<F>(callable));
        handler.target_ = &owner;
        handler.lifeline_ = owner.GetLifeline();
        return handler;
    }

    bool IsSet() const { return static_cast<bool>(call_); }
    // False once the target of a bound handler has been destroyed.
    bool IsCallable() const { return call_ && (!lifeline_ || lifeline_->alive); }

    void operator()(Args... args) const {
        if (IsCallable()) call_(args...);
    }

    bool operator==(const Handler& other) const {
        return target_ == other.target_ && key_ == other.key_;
    }

private:
    const void* target_ = nullptr;
    std::shared_ptr<const Lifeline> lifeline_;
    MethodKey key_;
    std::function<void(Args...)> call_;
};

// An ordered multicast list of handlers. Subscribing appends; unsubscribing removes the last equal
// handler, or does nothing; raising calls the handlers present when the raise began, in order.
// Copying an event copies its list as it is at that moment: later subscriptions do not reach the
// copy. The list is shared until written, so a raise or a copy costs no allocation.
template <class... Args>
class Event {
public:
    using HandlerType = Handler<Args...>;

    void Subscribe(HandlerType handler) {
        auto next = Copy();
        next->push_back(std::move(handler));
        handlers_ = std::move(next);
    }
    template <class T, class C>
    void Subscribe(T* target, void (C::*operation)(Args...)) {
        Subscribe(HandlerType(target, operation));
    }

    void Unsubscribe(const HandlerType& handler) {
        if (!handlers_) return;
        for (size_t i = handlers_->size(); i-- > 0;) {
            if ((*handlers_)[i] == handler) {
                auto next = Copy();
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                handlers_ = std::move(next);
                return;
            }
        }
    }
    template <class T, class C>
    void Unsubscribe(T* target, void (C::*operation)(Args...)) {
        Unsubscribe(HandlerType(target, operation));
    }

    void Raise(Args... args) {
        auto snapshot = handlers_;
        if (!snapshot) return;
        bool sawDestroyedTarget = false;
        for (const HandlerType& handler : *snapshot) {
            if (handler.IsCallable()) {
                handler(args...);
            } else {
                sawDestroyedTarget = true;
            }
        }
        if (sawDestroyedTarget) PurgeDestroyedTargets();
    }

    // Handlers whose targets were destroyed do not count.
    size_t Count() const {
        size_t count = 0;
        if (handlers_) {
            for (const HandlerType& handler : *handlers_)
                count += handler.IsCallable() ? 1 : 0;
        }
        return count;
    }
    bool IsEmpty() const { return Count() == 0; }
    bool Contains(const HandlerType& handler) const {
        if (!handlers_) return false;
        for (const HandlerType& h : *handlers_) {
            if (h == handler && h.IsCallable()) return true;
        }
        return false;
    }
    void Clear() { handlers_.reset(); }

private:
    std::shared_ptr<std::vector<HandlerType>> Copy() const {
        return handlers_ ? std::make_shared<std::vector<HandlerType>>(*handlers_)
                         : std::make_shared<std::vector<HandlerType>>();
    }
    void PurgeDestroyedTargets() {
        auto next = Copy();
        std::erase_if(*next, [](const HandlerType& h) { return !h.IsCallable(); });
        handlers_ = std::move(next);
    }

    std::shared_ptr<const std::vector<HandlerType>> handlers_;
};

}  // namespace silkline
