#pragma once

#include "platform/core/Component.h"

namespace silkline {

// The root of a screen-space UI: the Sprites, Labels and TouchAreas on its object and below it
// are drawn over the 3D view, in hierarchy order (parent first, children in order), and touched
// through the window.
//
// Positions below it are UI units around the canvas's centre, y up. The canvas is laid out for
// its reference size and scaled uniformly to fit the window, so the whole reference rectangle
// always shows and the layout keeps its shape at any window size; a window of another shape
// shows more around it.
class ScreenCanvas : public Component {
public:
    float referenceWidth = 1080.0f;
    float referenceHeight = 1920.0f;
    // Canvases draw in increasing order (later ones over earlier ones), and touches reach the
    // topmost first.
    int sortingOrder = 0;

    // Pixels per UI unit in a window of that size.
    float ScaleFor(int pixelWidth, int pixelHeight) const;
};

}  // namespace silkline
