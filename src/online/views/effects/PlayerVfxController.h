#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "online/simulation/model/Types.h"

#include <array>
#include <vector>

namespace Corvel {
class IVfxColorProvider;
class PlayerVfxInstanceView;
class SkinModel;
} // namespace Corvel

namespace Corvel::Online {

class PlayerViewCuller;

/// A zone that a player of the online match moves through, and the colours of the stream that it leaves there.
struct ZoneTransition {
    Simulation::Entity ZoneEntity;
    bool IsFriendly = false;
    Ref<IVfxColorProvider> ColorProvider;
};

/// Owns one player's effects in the online match: the stream inside a zone, the bursts of a loop closing, and the
/// spawn and respawn. Each is made when it is first wanted, and kept.
class PlayerVfxController final : public Component {
public:
    /// -1 tiny, 0 small, 1 medium, 2 big.
    enum LoopSize { Tiny = -1, Small = 0, Medium = 1, Big = 2 };

    explicit PlayerVfxController(Handle<PlayerViewCuller> culler) : _viewCuller(std::move(culler)) {}

    bool ClosingZoneFxsEnabled() const { return _closingZoneFxsEnabled; }
    const std::vector<ZoneTransition>& TrackedZones() const { return _zoneTransitions; }
    bool IsTracking(Simulation::Entity zone) const;

    /// `skinVariant` picks the skin's own look (0) or a twin look.
    void InitializeVfx(const SkinModel& skin, bool isLocalPlayer, int skinVariant);
    void OverrideTeamColors(Color color);
    void RefreshColors(int skinVariant);
    void OnZoneEnter(Simulation::Entity zone, bool isFriendly, Ref<IVfxColorProvider> colors);
    void OnZoneExit(Simulation::Entity zone);
    void SetPaused(bool paused);
    void PlayLoopVFX(int size);
    void PlaySpawn();
    void PlayRespawn();
    void ResetVfx();
    void SetStencilRef(int id);
    bool IsPlayerVisible() const;

private:
    enum class Fx { FriendlyZone, EnemyZone, TinyLoop, SmallLoop, MediumLoop, BigLoop, Spawn, Respawn, Count };

    Handle<PlayerVfxInstanceView> Effect(Fx kind);
    void UpdateStreams();
    void ApplyColor();
    void ReapplyCullingIfHidden() const;

    Handle<PlayerViewCuller> _viewCuller;
    std::array<Handle<PlayerVfxInstanceView>, static_cast<std::size_t>(Fx::Count)> _effects;
    std::vector<ZoneTransition> _zoneTransitions;
    Ref<IVfxColorProvider> _colorProvider;
    const SkinModel* _skinModel = nullptr;
    int _skinVariant = 0;
    bool _closingZoneFxsEnabled = false;
    bool _isPaused = false;
    bool _enemyEmits = false;
    bool _friendlyEmits = false;
};

} // namespace Corvel::Online
