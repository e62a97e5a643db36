// GuiTextureLoader: keeps only the texture of the view that is shown. On "PauseGame" the game
// view's material (mats[0]) loses its texture and the paused view's material (mats[1]) gets its
// texture by resource path; "UnPauseGame" does the reverse. A path that names no texture leaves
// the material without one. Unreferenced resources are released at each switch.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class Material;

class GuiTextureLoader final : public Behaviour {
public:
    struct MatText {
        Ref<Material> mat;
        std::string text_res;  // resource path of its texture
        static void Reflect(TypeBuilder<MatText>& t);
    };
    std::vector<MatText> mats;  // [0] the game view, [1] the paused view

    static void Reflect(TypeBuilder<GuiTextureLoader>& t);

    void PauseGame() { Swap(0, 1); }
    void UnPauseGame() { Swap(1, 0); }

private:
    // Clears the texture of mats[off] and loads that of mats[on].
    void Swap(size_t off, size_t on);
};

}  // namespace pw
