// The world width of a 3D text: its laid-out width times its object's world scale on x, in metres.
#pragma once

#include "engine/render/text_mesh.h"

namespace pw {

float UITextWorldWidth(const TextMesh& text);

}  // namespace pw
