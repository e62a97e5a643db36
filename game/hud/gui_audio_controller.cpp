/*
 * Publishes itself at Awake as the instance other scripts look up, binds two sources by object
 * name and plays clips by id on an idle one.
 */
#include "game/hud/gui_audio_controller.h"

#include "engine/audio/audio_source.h"
#include "engine/core/app.h"

namespace pw {

void Gui_Audio_Controller::Reflect(TypeBuilder<Gui_Audio_Controller>& t) {
    PW_FIELD(t, audio_sources);
    PW_FIELD(t, audio_effects);
}

Gui_Audio_Controller* Gui_Audio_Controller::Instance() {
    App* app = App::Current();
    return app ? app->Instances().Get<Gui_Audio_Controller>().Get() : nullptr;
}

void Gui_Audio_Controller::Awake() {
    App& app = GetApp();
    app.Instances().Set(this);
    // The loop below writes slots 0 and 1, so the list must hold two entries. A name that is not
    // found leaves its slot as the scene data set it.
    if (audio_sources.size() < 2) audio_sources.resize(2);
    const char* names[] = {"AudioSource_1", "AudioSource_2"};
    for (int i = 0; i < 2; ++i)
        if (GameObject* go = app.Find(names[i])) audio_sources[size_t(i)] = go->GetComponent<AudioSource>();
}

void Gui_Audio_Controller::PlaySound(int id) {
    if (id < 0 || id >= int(audio_effects.size()) || !audio_effects[size_t(id)]) return;
    for (auto& s : audio_sources) {
        if (!s || s->IsPlaying()) continue;
        s->clip = audio_effects[size_t(id)];
        s->Play();
        return;
    }
}

}  // namespace pw
