// MusicController: the persistent music player, as far as the scene flow needs it: it survives
// scene loads and answers "DeAssignReferences". The playlists, fades and moods grow here later.
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class MusicController final : public Behaviour {
public:
    float volume = 1.0f;

    static void Reflect(TypeBuilder<MusicController>& t) {
        PW_FIELD(t, volume);
        PW_MESSAGE(t, DeAssignReferences);
    }

    void Awake() override;
    // Drops references to the old scene's controllers (called before every scene change).
    void DeAssignReferences();
    int DeAssignCount() const { return deAssignCount_; }

private:
    int deAssignCount_ = 0;
};

}  // namespace pw
