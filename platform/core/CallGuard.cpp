/*
 * Composes the error line for an exception that a component's call let out.
 */
#include "platform/core/CallGuard.h"

#include <string>

#include "platform/core/Component.h"
#include "platform/core/ExceptionText.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace silkline {

void CallGuard::LogFailure(const Component& component, const char* what,
                           const std::exception_ptr& error) {
    // The pointer is read directly because Object() dereferences it, and a component without an
    // object must still be reportable.
    const SceneObject* object = component.object_;
    Log::Error(std::string(what) + " of " + component.TypeName() +
               (object ? " on '" + object->Name() + "'" : std::string()) +
               " failed: " + ExceptionText(error));
}

}  // namespace silkline
