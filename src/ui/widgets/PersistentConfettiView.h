#pragma once

#include "core/services/IService.h"
#include "engine/scene/Component.h"

namespace Corvel {

class ParticleImage;

/// Confetti over the whole screen, for any view to fire.
class PersistentConfettiView final : public Component, public IService {
public:
    /// Under the interface's canvas.
    static Ref<PersistentConfettiView> Build(Node& parent);

    void OnServiceInitialize() override { Stop(); }
    void Play() const;
    void Stop() const;
    /// Plays the running view's confetti; nothing while there is none.
    static void TryPlay();

private:
    Handle<ParticleImage> _uiParticle;
};

} // namespace Corvel
