#pragma once

#include <type_traits>
#include <utility>

namespace silkline {

// Every piece of static game state (singleton references, static events, static flags) registers
// here, so that tests can put the whole process back to its start state between cases.
class StaticState {
public:
    class Entry {
    public:
        Entry();
        virtual ~Entry();
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;
        virtual void ResetToInitial() = 0;
    };

    static void ResetAll();
};

namespace detail {

template <class T>
class ScalarBox {
public:
    ScalarBox() = default;
    ScalarBox(T value) : value_(value) {}
    operator T() const { return value_; }
    ScalarBox& operator=(T value) {
        value_ = value;
        return *this;
    }

private:
    T value_{};
};

template <class T>
using StaticBase = std::conditional_t<std::is_class_v<T>, T, ScalarBox<T>>;

}  // namespace detail

// A static value that goes back to its initial value on StaticState::ResetAll. Class types (Ref,
// Event) are used as themselves; scalars convert to and from their plain type.
template <class T>
class Static : public detail::StaticBase<T>, private StaticState::Entry {
public:
    Static() : initial_{} {}
    template <class U>
    Static(U&& initial) : detail::StaticBase<T>(initial), initial_(std::forward<U>(initial)) {}

    template <class U>
    Static& operator=(U&& value) {
        static_cast<detail::StaticBase<T>&>(*this) = std::forward<U>(value);
        return *this;
    }

private:
    void ResetToInitial() override { static_cast<detail::StaticBase<T>&>(*this) = initial_; }

    T initial_;
};

}  // namespace silkline
