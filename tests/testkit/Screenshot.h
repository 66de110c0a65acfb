#pragma once
// Screenshot checks: render the current frame off-screen, load PNGs as RGBA pixels, and compare a
// frame with a committed reference within a per-channel tolerance. With FOREST_UPDATE_REFERENCE
// set, the reference is rewritten from the new frame first.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class SdlRenderer;
}

namespace testkit {

struct Pixels {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    const std::uint8_t* at(int x, int y) const {
        return rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                              static_cast<std::size_t>(x)) *
                                 4;
    }
};

// Empty pixels (w == 0) when the file is missing or unreadable.
Pixels LoadPng(const std::string& path);

// Lays out and renders the current frame, saves it as <temp>/forest_<name>.png and returns that
// path (empty when it could not be written).
std::string RenderFrameToPng(engine::SdlRenderer& renderer, const std::string& name);

// Rewrites `reference` from `frame` when FOREST_UPDATE_REFERENCE is set.
void UpdateReferenceIfAsked(const std::string& frame, const std::string& reference);

// Pixels whose red, green or blue differ by more than `tolerance`; -1 when the sizes differ.
int CountDifferingPixels(const Pixels& got, const Pixels& want, int tolerance = 24);

// Renders the current frame off-screen at w x h and expects it to match
// tests/<folder>/reference/<name>.png: font hinting and blending may move a few pixels (under one
// in 500), a layout or text change may not.
void ExpectFrameMatchesReference(const std::string& folder, const std::string& name, int w, int h);

}  // namespace testkit
