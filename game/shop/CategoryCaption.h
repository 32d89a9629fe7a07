#pragma once

#include "game/shop/CategoryButton.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Label.h"

namespace silkline {

// Writes a category button's name under it. The shop screen makes its category buttons from one
// template and gives each only its icon, so the button looks its own name up in the catalogue
// once it starts, by its place among the screen's category buttons.
class CategoryCaption : public Component {
public:
    Ref<CategoryButton> button;
    Ref<Label> label;

protected:
    void OnStarted() override;
};

}  // namespace silkline
