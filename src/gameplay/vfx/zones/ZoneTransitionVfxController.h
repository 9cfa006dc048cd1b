#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/services/IService.h"
#include "core/signals/GameMode.h"
#include "engine/math/Vector.h"

#include <string>
#include <vector>

namespace Corvel {

class MeshRenderer;
class SkinModel;
class ZoneTransitionVfxElement;

/// Shows territory that changes hands outside a capture, as when a killer takes its victim's zone.
class ZoneTransitionVfxController final : public AsyncBehaviour, public IService {
public:
    void OnServiceInitialize() override;

    /// Wipes `skin`'s look off the polygon, from `origin` outward. Answers the renderer that shows it, or none when
    /// nothing plays: out of view, or in a team battle.
    Handle<MeshRenderer> PlayZoneTransitionVfx(std::span<const Vector2> points, Vector2 origin, const SkinModel& skin,
                                               const std::string& outfitId, int stencilRef, CancellationToken token);

private:
    ZoneTransitionVfxElement& AddElement();
    ZoneTransitionVfxElement& GetVfx();
    void OnVfxCompleted(const Handle<ZoneTransitionVfxElement>& element);
    void ReleaseAll(GameMode mode);

    /// An inactive element is free.
    std::vector<Handle<ZoneTransitionVfxElement>> _vfxPool;
    std::vector<Handle<ZoneTransitionVfxElement>> _activeVfx;
};

} // namespace Corvel
