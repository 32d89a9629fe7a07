#include "platform/ui/Grid.h"

#include "platform/core/SceneObject.h"

namespace silkline {

void Grid::Reposition() {
    const SceneObject& self = Object();
    const size_t perLine = maxPerLine > 0 ? static_cast<size_t>(maxPerLine) : 0;
    size_t cell = 0;
    for (size_t i = 0; i < self.ChildCount(); ++i) {
        SceneObject& child = self.Child(i);
        // The child's own flag: a grid laid out while its own object is hidden still places
        // the children that will show with it.
        if (child.IsDestroyRequested() || (!includeHidden && !child.IsShownSelf())) continue;
        size_t along = perLine == 0 ? cell : cell % perLine;
        size_t across = perLine == 0 ? 0 : cell / perLine;
        size_t column = arrangement == Arrangement::Horizontal ? along : across;
        size_t row = arrangement == Arrangement::Horizontal ? across : along;
        Vector3 position = child.LocalPosition();
        position.x = static_cast<float>(column) * cellWidth;
        position.y = -static_cast<float>(row) * cellHeight;
        child.SetLocalPosition(position);
        ++cell;
    }
}

void Grid::OnStarted() {
    if (repositionOnStart) Reposition();
}

}  // namespace silkline
