#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/MethodKey.h"
#include "platform/core/Trackable.h"

namespace silkline {

// One entry of an event: a target and an operation. Two handlers are equal when both their
// targets and their operations are the same. A handler bound to a tracked object holds its
// handle and is never called once that object is destroyed.
template <class... Args>
class Handler {
public:
    Handler() = default;

    template <class T, class C>
    requires std::is_base_of_v<Trackable, T> && std::is_base_of_v<C, T> Handler(
        T* target, void (C::*operation)(Args...))
        : owner_(static_cast<const Trackable*>(target)->GetHandle()),
          key_(MethodKey::Of(operation)) {
        if constexpr (std::is_base_of_v<Trackable, C>) {
            // Called straight through the member pointer, seen from the tracked base: valid
            // because the target's own class holds the operation.
            target_ = static_cast<Trackable*>(target);
            method_ = static_cast<void (Trackable::*)(Args...)>(operation);
        } else {
            call_ = [target, operation](Args... args) { (target->*operation)(args...); };
        }
    }

    static Handler Function(void (*function)(Args...)) {
        Handler handler;
        handler.key_ = MethodKey::Of(function);
        if (function) handler.call_ = function;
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
        handler.owner_ = owner.GetHandle();
        return handler;
    }

    bool IsSet() const { return method_ != nullptr || static_cast<bool>(call_); }
    // False once the target of a bound handler has been destroyed.
    bool IsCallable() const { return IsSet() && (!owner_.IsSet() || owner_.IsLive()); }

    void operator()(Args... args) const { CallIfCallable(args...); }

    bool operator==(const Handler& other) const {
        return owner_ == other.owner_ && key_ == other.key_;
    }

private:
    template <class...>
    friend class Event;

    // Calls the handler unless its target is gone; false when it is.
    bool CallIfCallable(Args... args) const {
        if (method_ && owner_.IsLive()) [[likely]] {
            (target_->*method_)(args...);
            return true;
        }
        return CallOther(args...);
    }
    // Everything but a bound operation whose target lives.
    bool CallOther(Args... args) const {
        if (method_ || !IsCallable()) return false;
        call_(args...);
        return true;
    }

    // What a raise reads comes first.
    Trackable* target_ = nullptr;
    void (Trackable::*method_)(Args...) = nullptr;
    // The target's life; it is also the target's identity, so a handler of a destroyed object
    // never equals one of whatever takes its place.
    Handle owner_;
    MethodKey key_;
    // Free functions, lambdas, and operations of a class outside the tracked hierarchy.
    std::function<void(Args...)> call_;
};

// An ordered multicast list of handlers. Subscribing appends; unsubscribing removes the last equal
// handler, or does nothing; raising calls the handlers present when the raise began, in order.
// Copying an event copies its list as it is at that moment: later subscriptions do not reach the
// copy.
//
// A raise takes no snapshot: it walks the list itself, and changes made while any raise runs
// are kept aside and applied when the outermost raise ends. Each entry carries the moment it
// was added and removed, so every raise (a nested one too) sees exactly the list as it was
// when it began. A raise costs no allocation and no reference count.
template <class... Args>
class Event {
public:
    using HandlerType = Handler<Args...>;

    Event() = default;
    Event(const Event& other) { other.CopyPresentInto(*this); }
    Event& operator=(const Event& other) {
        if (this == &other) return *this;
        Event copy(other);
        if (raising_) {
            // A raise of this event is walking its list: the old entries end, the copies begin.
            ClearEntries();
            for (Entry& entry : copy.entries_)
                Add(std::move(entry.handler));
        } else {
            entries_ = std::move(copy.entries_);
            pending_.clear();
        }
        return *this;
    }
    ~Event() {
        // A handler may destroy the event that is calling it: the raise must notice and stop.
        for (RaiseScope* scope = raising_; scope; scope = scope->outer)
            scope->eventGone = true;
    }

    void Subscribe(HandlerType handler) { Add(std::move(handler)); }
    template <class T, class C>
    void Subscribe(T* target, void (C::*operation)(Args...)) {
        Subscribe(HandlerType(target, operation));
    }

    void Unsubscribe(const HandlerType& handler) {
        for (size_t i = pending_.size(); i-- > 0;) {
            Entry& entry = *pending_[i];
            if (entry.removed == kPresent && entry.handler == handler) {
                entry.removed = ++version_;
                return;
            }
        }
        for (size_t i = entries_.size(); i-- > 0;) {
            Entry& entry = entries_[i];
            if (entry.removed != kPresent || !(entry.handler == handler)) continue;
            if (!raising_) {
                entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                entry.removed = ++version_;
                dirty_ = true;
            }
            return;
        }
    }
    template <class T, class C>
    void Unsubscribe(T* target, void (C::*operation)(Args...)) {
        Unsubscribe(HandlerType(target, operation));
    }

    void Raise(Args... args) {
        if (entries_.empty() && !raising_) return;
        RaiseScope scope(*this);
        // No entry moves while a raise runs: additions wait in `pending_`, removals are marked,
        // so the walk can hold on to the list's storage.
        const Entry* const entries = entries_.data();
        const size_t count = entries_.size();
        // Every entry of the main list was there before any raise began; it is left out only
        // when it was removed before this raise began.
        const uint32_t began = scope.began;
        for (size_t i = 0; i < count; ++i) {
            const Entry* entry = entries + i;
            if (began >= entry->removed) [[unlikely]]
                continue;
            if (!entry->handler.CallIfCallable(args...)) {
                scope.sawDestroyedTarget = true;
                continue;
            }
            if (scope.eventGone) [[unlikely]]
                return;
        }
        if (pending_.empty()) return;
        // Handlers added by a raise that is still running, before this (nested) one began.
        for (size_t i = 0; i < pending_.size(); ++i) {
            const Entry& entry = *pending_[i];
            if (!entry.PresentAt(began)) continue;
            entry.handler.CallIfCallable(args...);
            if (scope.eventGone) return;
        }
    }

    // Handlers whose targets were destroyed do not count.
    size_t Count() const {
        size_t count = 0;
        ForEachPresent([&](const HandlerType& handler) { count += handler.IsCallable() ? 1 : 0; });
        return count;
    }
    bool IsEmpty() const { return Count() == 0; }
    bool Contains(const HandlerType& handler) const {
        bool found = false;
        ForEachPresent(
            [&](const HandlerType& h) { found = found || (h == handler && h.IsCallable()); });
        return found;
    }
    void Clear() {
        if (!raising_) {
            entries_.clear();
            pending_.clear();
        } else {
            ClearEntries();
        }
    }

private:
    static constexpr uint32_t kPresent = std::numeric_limits<uint32_t>::max();

    struct Entry {
        HandlerType handler;
        // Versions of the list: the entry is part of it from `added` on, until `removed`. Only
        // entries added while a raise runs have an `added` above 0.
        uint32_t added = 0;
        uint32_t removed = kPresent;
        bool PresentAt(uint32_t version) const { return added <= version && version < removed; }
    };

    // One raise in progress. `raising_` is the innermost; the outermost has no outer one.
    struct RaiseScope {
// The scope takes itself off the event before it ends (or the event is gone); g++ 12 cannot
// always see that through the inlined raise.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif
        explicit RaiseScope(Event& raised)
            : event(raised), outer(raised.raising_), began(raised.version_) {
            event.raising_ = this;
        }
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic pop
#endif
        ~RaiseScope() {
            if (eventGone) return;
            event.raising_ = outer;
            if (!outer && (event.dirty_ || sawDestroyedTarget)) event.Settle();
        }
        RaiseScope(const RaiseScope&) = delete;
        RaiseScope& operator=(const RaiseScope&) = delete;

        Event& event;
        RaiseScope* outer;
        uint32_t began;
        bool eventGone = false;
        bool sawDestroyedTarget = false;
    };

    void Add(HandlerType handler) {
        if (!raising_) {
            entries_.push_back({std::move(handler), 0, kPresent});
        } else {
            pending_.push_back(std::make_unique<Entry>(Entry{std::move(handler), ++version_}));
            dirty_ = true;
        }
    }

    void ClearEntries() {
        const uint32_t now = ++version_;
        for (Entry& entry : entries_) {
            if (entry.removed == kPresent) entry.removed = now;
        }
        for (auto& entry : pending_) {
            if (entry->removed == kPresent) entry->removed = now;
        }
        dirty_ = true;
    }

    // The outermost raise has ended: removals and destroyed targets leave, additions join.
    void Settle() {
        std::erase_if(entries_, [](const Entry& entry) {
            return entry.removed != kPresent || !entry.handler.IsCallable();
        });
        for (auto& entry : pending_) {
            if (entry->removed == kPresent) entries_.push_back({std::move(entry->handler)});
        }
        pending_.clear();
        version_ = 0;
        dirty_ = false;
    }

    template <class F>
    void ForEachPresent(F&& visit) const {
        for (const Entry& entry : entries_) {
            if (entry.removed == kPresent) visit(entry.handler);
        }
        for (const auto& entry : pending_) {
            if (entry->removed == kPresent) visit(entry->handler);
        }
    }

    void CopyPresentInto(Event& copy) const {
        ForEachPresent([&](const HandlerType& handler) { copy.entries_.push_back({handler}); });
    }

    std::vector<Entry> entries_;
    // Added while a raise runs; their own allocations keep them in place for nested raises.
    std::vector<std::unique_ptr<Entry>> pending_;
    uint32_t version_ = 0;
    bool dirty_ = false;
    RaiseScope* raising_ = nullptr;
};

}  // namespace silkline
