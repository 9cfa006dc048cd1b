#pragma once

#include "core/async/AsyncBehaviour.h"
#include "core/services/IService.h"
#include "engine/math/Polygon.h"
#include "gameplay/vfx/zones/ZoneDissolveOverlay.h"

#include <vector>

namespace Corvel {

class ZoneBase;

/// Dissolves territory that disappears. What is out of view, or cannot be drawn, is passed over in silence.
class ZoneDestructionVfxController final : public AsyncBehaviour, public IService {
public:
    /// Only while matches play by themselves, to keep their measurements even.
    static constexpr int MaxConcurrentDissolves = 8;

    void OnServiceInitialize() override;

    /// The whole zone, from where the local player is.
    void PlayBotDeathDissolve(ZoneBase& zone);
    void PlayCutChunkDissolve(PointSpan chunkPoints, ZoneBase& zone, Vector2 origin);
    /// In any game mode.
    void PlayDissolveFromContour(PointSpan contour, const Ref<Material>& zoneMaterial, const ZoneHueShift& hueShift,
                                 Color zoneColor, Color shadowColor, Vector2 origin);
    void StopAllDissolves();

private:
    void Dissolve(PointSpan outline, DissolveRequest request);
    ZoneDissolveOverlay& TakeOverlay();

    /// In the order in which they were last played.
    std::vector<Handle<ZoneDissolveOverlay>> _overlays;
};

} // namespace Corvel
