/*
 * Exchanges the textures of two materials by list index: one is emptied, the other is loaded by
 * path.
 */
#include "game/hud/gui_texture_loader.h"

#include "engine/core/app.h"
#include "engine/render/material.h"
#include "engine/render/texture2d.h"

namespace pw {

void GuiTextureLoader::MatText::Reflect(TypeBuilder<MatText>& t) {
    PW_FIELD(t, mat);
    PW_FIELD(t, text_res);
}

void GuiTextureLoader::Reflect(TypeBuilder<GuiTextureLoader>& t) {
    PW_FIELD(t, mats);
    PW_MESSAGE(t, PauseGame);
    PW_MESSAGE(t, UnPauseGame);
}

void GuiTextureLoader::Swap(size_t off, size_t on) {
    App& app = GetApp();
    if (off < mats.size())
        if (Material* m = mats[off].mat.Get()) m->mainTexture = nullptr;
    if (on < mats.size())
        if (Material* m = mats[on].mat.Get())
            m->mainTexture = mats[on].text_res.empty() ? nullptr : app.GetResources().Load<Texture2D>(mats[on].text_res);
    // Has to follow the clearing above: until then the outgoing material still refers to its
    // texture, which would count as in use.
    app.GetResources().UnloadUnusedAssets();
}

}  // namespace pw
