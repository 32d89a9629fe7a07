#pragma once

#include "platform/core/Component.h"

namespace silkline {

// Shows how a component listens to the closing of category submenus: it logs every one.
class Example_CategoryButtonSubmenuClose : public Component {
protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void OnSubmenuClose();
};

}  // namespace silkline
