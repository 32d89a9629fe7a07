#pragma once

#include "platform/core/Component.h"

namespace silkline {

// Lays out the children of its object in cells, in hierarchy order: the first child at the
// origin, then along the line (rightwards for Horizontal, downwards for Vertical), starting a
// new line (downwards, or rightwards) after `maxPerLine` cells. Only the x and y of each child's
// local position change; its depth (z) is left alone.
class Grid : public Component {
public:
    enum class Arrangement { Horizontal, Vertical };

    Arrangement arrangement = Arrangement::Horizontal;
    // In UI units.
    float cellWidth = 200.0f;
    float cellHeight = 200.0f;
    // Cells per line; 0 (or less) keeps every child on one line.
    int maxPerLine = 0;
    // Hidden children normally give up their cell to the next one.
    bool includeHidden = false;
    bool repositionOnStart = true;

    // Children already waiting to be destroyed get no cell, since they are gone at the end of
    // the frame.
    void Reposition();

protected:
    void OnStarted() override;
};

}  // namespace silkline
