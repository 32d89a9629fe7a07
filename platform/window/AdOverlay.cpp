/*
 * Draws the simulated network's ads over a finished game image and passes the player's click on to
 * the network. The functions keep no state: whether an ad is up, when it started and whether it
 * has ended are read from the network on each call, so the picture follows the network's clock.
 * Draw paints the banners first and the full-screen ad after them, so the latter covers the strip.
 * Coordinates are pixels with y growing downwards.
 */
#include "platform/window/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/opengl/CanvasPass.h"

namespace silkline {

namespace {

const Colour kTagColour(1.0f, 0.82f, 0.1f, 1.0f);
const Colour kInk(0.05f, 0.05f, 0.08f, 1.0f);

// The yellow "TEST AD" tag that marks everything the simulated network shows.
void Tag(CanvasPass& canvas, float x, float y, float height) {
    // The text is 0.7 of the tag's height, and the extra 0.6 of the height leaves 0.3 as a margin
    // on either side of it.
    const float width = canvas.MeasureText("TEST AD", height * 0.7f) + height * 0.6f;
    canvas.DrawRect(x, y, x + width, y + height, kTagColour);
    canvas.DrawText("TEST AD", x + width * 0.5f, y + height * 0.5f, height * 0.7f, kInk);
}

}  // namespace

bool AdOverlay::IsFullScreen(const SimulatedAdNetwork& network) {
    return network.Showing().has_value();
}

// The click's position is not asked for: while an ad is up, a click anywhere closes it, not just
// one on the drawn X.
bool AdOverlay::Click(SimulatedAdNetwork& network) {
    if (!IsFullScreen(network)) return false;
    network.Close();
    return true;
}

AdOverlay::Strip AdOverlay::BannerStrip(int width, int height) {
    // In a 540 x 960 window the height is min(72, 84.4) = 72 and the width 460.8, so the strip
    // runs from x 39.6 to 500.4 and from y 888 to 960.
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // A phone banner's proportions (320 x 50), as wide as a portrait screen allows.
    const float stripHeight = std::max(24.0f, std::min(h * 0.075f, w / 6.4f));
    const float stripWidth = std::min(w, stripHeight * 6.4f);
    return {(w - stripWidth) * 0.5f, h - stripHeight, (w + stripWidth) * 0.5f, h};
}

void AdOverlay::Draw(CanvasPass& canvas, const SimulatedAdNetwork& network, int width, int height) {
    for (const SimulatedAdNetwork::BannerView& banner : network.Banners()) {
        if (banner.loaded && banner.shown && banner.position == BannerPosition::BottomCentre)
            DrawBanner(canvas, banner.background, width, height);
    }
    if (IsFullScreen(network)) DrawFullScreen(canvas, network, width, height);
}

void AdOverlay::DrawBanner(CanvasPass& canvas, const Colour& background, int width, int height) {
    const Strip s = BannerStrip(width, height);
    const float h = s.y1 - s.y0;
    // A transparent background colour would leave the strip invisible; a banner always shows.
    const Colour back = background.a > 0.05f ? Colour(background.r, background.g, background.b)
                                             : Colour(0.15f, 0.16f, 0.22f);
    canvas.DrawRect(s.x0, s.y0, s.x1, s.y1, back);
    canvas.DrawRect(s.x0, s.y0, s.x1, s.y0 + 2.0f, kTagColour);
    Tag(canvas, s.x0 + h * 0.15f, s.y0 + h * 0.25f, h * 0.5f);
    // Weighted brightness of the background picks dark or white text. The fallback colour gives
    // about 0.16, so its text is white.
    const float light = back.r * 0.3f + back.g * 0.59f + back.b * 0.11f;
    const Colour text = light > 0.5f ? kInk : Colour(1, 1, 1);
    // The text's centre is moved right by 0.7 of the strip's height to make room for the tag, and
    // its width is held to 62% of the strip.
    canvas.DrawText("Simulated banner ad", (s.x0 + s.x1) * 0.5f + h * 0.7f, (s.y0 + s.y1) * 0.5f,
                    h * 0.38f, text, CanvasPass::Align::Centre, (s.x1 - s.x0) * 0.62f);
}

void AdOverlay::DrawFullScreen(CanvasPass& canvas, const SimulatedAdNetwork& network, int width,
                               int height) {
    // Showing() must hold an ad here; Draw checks that before calling.
    const SimulatedAdNetwork::ShowingAd& ad = *network.Showing();
    const bool rewarded = ad.format == SimulatedAdNetwork::Format::Rewarded;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // Sizes are given for a short side of 540 pixels: at 1080 x 1920 unit is 2 and the 44-unit tag
    // is 88 pixels high.
    const float unit = std::min(w, h) / 540.0f;
    canvas.DrawRect(0, 0, w, h, rewarded ? Colour(0.06f, 0.12f, 0.2f) : Colour(0.16f, 0.07f, 0.2f));
    // A slow sweep of colour, so that the "video" visibly plays.
    const double played = std::max(0.0, network.Now() - ad.startedAt);
    // One sweep takes four seconds: at 6 s played, 1.5 wraps to 0.5 and the colour covers half the
    // width.
    const float sweep = static_cast<float>(std::fmod(played * 0.25, 1.0));
    canvas.DrawRect(0, h * 0.3f, w * sweep, h * 0.7f,
                    rewarded ? Colour(0.1f, 0.35f, 0.55f, 0.5f) : Colour(0.45f, 0.15f, 0.5f, 0.5f));

    Tag(canvas, 20 * unit, 20 * unit, 44 * unit);
    canvas.DrawText(rewarded ? "Rewarded video" : "Interstitial", w * 0.5f, h * 0.36f, 56 * unit,
                    Colour(1, 1, 1), CanvasPass::Align::Centre, w * 0.9f);
    canvas.DrawText("from the simulated ad network", w * 0.5f, h * 0.36f + 60 * unit, 28 * unit,
                    Colour(0.8f, 0.85f, 0.95f), CanvasPass::Align::Centre, w * 0.9f);

    // Rounded up for display, so 4.2 s left reads as 5. The wording below follows the network's
    // ended flag, not this countdown, so a reward is announced once the network has marked the ad
    // as ended.
    const double left = std::max(0.0, ad.length - played);
    std::string line;
    std::string hint;
    if (rewarded && !ad.ended) {
        line = "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s";
        hint = "Click to close now (no reward)";
    } else if (rewarded) {
        line = "Reward earned";
        hint = "Click to close";
    } else {
        line = ad.ended ? "Ad over" : std::to_string(static_cast<int>(std::ceil(left))) + " s";
        hint = "Click to close";
    }
    canvas.DrawText(line, w * 0.5f, h * 0.56f, 64 * unit,
                    rewarded && ad.ended ? kTagColour : Colour(1, 1, 1));
    // Progress of the video.
    const float barWidth = w * 0.7f;
    // An ad without a length shows a full bar instead of dividing by zero.
    const float progress =
        ad.length > 0.0 ? static_cast<float>(std::min(1.0, played / ad.length)) : 1.0f;
    const float barY = h * 0.56f + 60 * unit;
    canvas.DrawRect((w - barWidth) * 0.5f, barY, (w + barWidth) * 0.5f, barY + 10 * unit,
                    Colour(1, 1, 1, 0.25f));
    canvas.DrawRect((w - barWidth) * 0.5f, barY, (w - barWidth) * 0.5f + barWidth * progress,
                    barY + 10 * unit, kTagColour);
    canvas.DrawText(hint, w * 0.5f, h * 0.8f, 32 * unit, Colour(0.85f, 0.88f, 0.95f));
    // The close mark in the corner.
    const float r = 26 * unit;
    canvas.DrawRect(w - 2.8f * r, 0.8f * r, w - 0.8f * r, 2.8f * r, Colour(0, 0, 0, 0.5f));
    canvas.DrawText("X", w - 1.8f * r, 1.8f * r, 1.6f * r, Colour(1, 1, 1));
}

}  // namespace silkline
