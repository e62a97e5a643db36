// For the desktop screenshot tests: where a 3D text is drawn in a captured picture, through the
// camera that draws it, and how many near-white pixels (the interface's text colour) a box holds.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/backends/desktop/desktop.h"

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_mesh.h"

namespace pw {

// The desktop backend on the App for a screenshot: no vsync, fixed frame times; null (with the
// reason) where no GL 3.3 core context can be had.
inline DesktopBackend* OpenScreenshotDesktop(App& app, std::string& why) {
    DesktopOptions options;
    options.vsync = false;
    options.realTimeFrames = false;
    return OpenDesktopBackend(app, why, options);
}

// A box in picture pixels (top row first).
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Inside(int w, int h) const { return x0 >= 0 && y0 >= 0 && x1 <= w && y1 <= h && x1 > x0 && y1 > y0; }
};

inline PixelBox BoxOf(const Camera& cam, const TextMesh& text, int h) {
    Bounds b = text.GetGameObject().GetComponent<MeshRenderer>()->GetBounds();
    Vector3 lo = cam.WorldToScreenPoint(b.min()), hi = cam.WorldToScreenPoint(b.max());
    PixelBox p;
    p.x0 = int(std::min(lo.x, hi.x)) - 1;
    p.x1 = int(std::max(lo.x, hi.x)) + 2;
    p.y0 = h - int(std::max(lo.y, hi.y)) - 2;  // screen y runs up, picture rows down
    p.y1 = h - int(std::min(lo.y, hi.y)) + 1;
    return p;
}

inline bool IsBright(const uint8_t* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }

// The near-white pixels of an RGBA picture `w` wide inside `box`.
inline int BrightPixels(const std::vector<uint8_t>& px, int w, const PixelBox& box) {
    int n = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) n += IsBright(&px[(size_t(y) * size_t(w) + size_t(x)) * 4]);
    return n;
}

}  // namespace pw
