// DesktopBackend::SaveScreenshot, and stb_image_write's implementation (private to this file).
#include "engine/backends/desktop/desktop_backend.h"

#include "engine/core/log.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace pw {

bool DesktopBackend::SaveScreenshot(const std::string& pngPath) {
    int w = lastFrameWidth_, h = lastFrameHeight_;
    std::vector<uint8_t> pixels = keepLastFrame_ && !lastFrame_.empty() ? lastFrame_ : CapturePixels(w, h);
    if (w <= 0 || h <= 0) {
        Log::Error("desktop: no picture to save as " + pngPath);
        return false;
    }
    // The window has no alpha to speak of: save it opaque.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    if (!stbi_write_png(pngPath.c_str(), w, h, 4, pixels.data(), w * 4)) {
        Log::Error("desktop: cannot write the screenshot " + pngPath);
        return false;
    }
    Log::Info("desktop: screenshot saved to " + pngPath);
    return true;
}

}  // namespace pw
