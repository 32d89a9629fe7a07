#pragma once

#include "platform/core/Colour.h"

namespace silkline {

class CanvasPass;
class SimulatedAdNetwork;

// The simulated ad network's ads as the player sees them, drawn over the game and plainly marked
// as test ads: the banner as a strip at the bottom centre, an interstitial over the whole screen
// until it is clicked away, a rewarded video over the whole screen with the countdown of its
// length, paying when the countdown ends (the network does that) and closing with a click.
class AdOverlay {
public:
    // Whether a full-screen ad is up; while it is, every click belongs to it.
    static bool IsFullScreen(const SimulatedAdNetwork& network);
    // The player clicked while a full-screen ad was up: it closes (a video closed before its
    // end pays nothing). Returns whether the click was the overlay's.
    static bool Click(SimulatedAdNetwork& network);

    static void Draw(CanvasPass& canvas, const SimulatedAdNetwork& network, int width, int height);

    // The banner's strip in pixels, for a window of that size.
    struct Strip {
        float x0, y0, x1, y1;
    };
    static Strip BannerStrip(int width, int height);

private:
    static void DrawBanner(CanvasPass& canvas, const Colour& background, int width, int height);
    static void DrawFullScreen(CanvasPass& canvas, const SimulatedAdNetwork& network, int width,
                               int height);
};

}  // namespace silkline
