#pragma once

#include <exception>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/core/CallGuard.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/StepList.h"

namespace silkline::detail {

// How a component of class T is stored: as a final class of its own derived from T, so that the
// frame's runs of T call T's steps by name, with no table lookup, and the compiler can inline
// them. Nothing else changes: the object is a T, Find<T> and dynamic_cast see it as one, and
// log lines name T (DemangleTypeName looks through this wrapper).
template <class T>
class PooledComponent final : public T {
public:
    // Everything T can be made from, a copy of another T included.
    template <class... A>
    explicit PooledComponent(std::in_place_t, A&&... args) : T(std::forward<A>(args)...) {}

    static const ComponentType& Type() {
        static const ComponentType type{typeid(T),
                                        ComponentType::NextId(),
                                        sizeof(PooledComponent),
                                        alignof(PooledComponent),
                                        Overrides<false>(),
                                        Overrides<true>(),
                                        &RunSteps<false>,
                                        &RunSteps<true>,
                                        CopyFunction()};
        return type;
    }

private:
    // Whether T (or a class between it and Component) has a step of its own. An override that
    // cannot be named from here is a private one, so it exists.
    template <bool kPhysics>
    static constexpr bool Overrides() {
        if constexpr (kPhysics) {
            if constexpr (requires { &PooledComponent::OnPhysicsStep; }) {
                return !std::is_same_v<decltype(&PooledComponent::OnPhysicsStep),
                                       void (Component::*)()>;
            } else {
                return true;
            }
        } else {
            if constexpr (requires { &PooledComponent::OnFrame; }) {
                return !std::is_same_v<decltype(&PooledComponent::OnFrame), void (Component::*)()>;
            } else {
                return true;
            }
        }
    }

    template <bool kPhysics>
    static void Step(PooledComponent* component) {
        if constexpr (kPhysics) {
            if constexpr (requires { component->T::OnPhysicsStep(); }) {
                component->T::OnPhysicsStep();
            } else {
                static_cast<Component*>(component)->OnPhysicsStep();
            }
        } else {
            if constexpr (requires { component->T::OnFrame(); }) {
                component->T::OnFrame();
            } else {
                static_cast<Component*>(component)->OnFrame();
            }
        }
    }

    template <bool kPhysics>
    static size_t RunSteps(Component* const* items, size_t begin, size_t end, StepList& list) {
        size_t i = begin;
        while (i < end) {
            try {
                for (; i < end; ++i) {
                    auto* component = static_cast<PooledComponent*>(items[i]);
                    if (!component->awake_) [[unlikely]]
                        continue;
                    Step<kPhysics>(component);
                    if (list.Changed()) [[unlikely]]
                        return i + 1;
                }
            } catch (...) {
                CallGuard::LogFailure(*items[i], kPhysics ? "OnPhysicsStep" : "OnFrame",
                                      std::current_exception());
                ++i;
                if (list.Changed()) return i;
            }
        }
        return end;
    }

    static constexpr ComponentType::CopyInto CopyFunction() {
        if constexpr (std::is_copy_constructible_v<T>) {
            return [](void* memory, const Component& original) -> Component* {
                return new (memory) PooledComponent(std::in_place, static_cast<const T&>(original));
            };
        } else {
            return nullptr;
        }
    }
};

template <class T>
Component* CopyFinal(void* memory, const Component& original) {
    return new (memory) T(static_cast<const T&>(original));
}

// A final class cannot be derived from: it is stored as itself, and its runs call its steps
// through the table, as before.
template <class T>
const ComponentType& FinalComponentType() {
    ComponentType::CopyInto copy = nullptr;
    if constexpr (std::is_copy_constructible_v<T>) copy = &CopyFinal<T>;
    static const ComponentType type{typeid(T),
                                    ComponentType::NextId(),
                                    sizeof(T),
                                    alignof(T),
                                    true,
                                    true,
                                    &StepList::RunVirtualFrameSteps,
                                    &StepList::RunVirtualPhysicsSteps,
                                    copy};
    return type;
}

template <class T>
const ComponentType& ComponentTypeOf() {
    if constexpr (std::is_final_v<T>) {
        return FinalComponentType<T>();
    } else {
        return PooledComponent<T>::Type();
    }
}

// Builds a T in `memory`, a slot of T's pool.
template <class T, class... A>
T* ConstructComponent(void* memory, A&&... args) {
    if constexpr (std::is_final_v<T>) {
        return new (memory) T(std::forward<A>(args)...);
    } else {
        return new (memory) PooledComponent<T>(std::in_place, std::forward<A>(args)...);
    }
}

}  // namespace silkline::detail
