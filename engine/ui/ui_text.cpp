/*
 * Uses the absolute scale, so a mirrored text keeps a positive width.
 */
#include "engine/ui/ui_text.h"

#include <cmath>

#include "engine/core/transform.h"

namespace pw {

float UITextWorldWidth(const TextMesh& text) {
    return text.RenderedWidth() * std::fabs(text.GetTransform().LossyScale().x);
}

}  // namespace pw
