/*
 * Hangs effects on the stages of HomingMissile's flight: tail and warning at launch, tail off at
 * burnout.
 */
#include "game/combat/usb_missile.h"

#include "engine/render/particle_system.h"
#include "game/common/particle_system_extensions.h"
#include "game/hud/main_gui.h"

namespace pw {

void UsbMissile::Reflect(TypeBuilder<UsbMissile>& t) {
    t.Base<HomingMissile>();
    PW_FIELD(t, tail_particles);
}

void UsbMissile::OnLaunch() {
    if (tail_particles) ParticleSystemExtensions::Emit(tail_particles.Get(), true);
    // Without a GUI only the warning is skipped.
    if (MainGui* gui = MainGui::Instance()) gui->OnScreenMessageRedDisplay("Missile Warning !! ", 2);
}

void UsbMissile::OnBurnout() {
    if (tail_particles) ParticleSystemExtensions::Emit(tail_particles.Get(), false);
}

// Covers a detonation that comes while the tail is still on.
void UsbMissile::OnDetonated() { OnBurnout(); }

}  // namespace pw
