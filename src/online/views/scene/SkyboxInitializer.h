#pragma once

#include "core/services/CachedService.h"
#include "engine/math/Color.h"
#include "engine/render/PropertyBlock.h"
#include "online/lockstep/session/EventDispatcher.h"
#include "online/views/common/TeamColors.h"

#include <optional>
#include <vector>

namespace Corvel {
class MainCameraController;
class Renderer;
class Texture;
} // namespace Corvel

namespace Corvel::Online {

class LockstepMatchRunner;

/// Colours the sea behind the online match for the local player's team once it has landed, and for the winners
/// when a team wins, and keeps it large enough for the camera's zoom. What it changed is put back when it goes.
class SkyboxInitializer final : public Component {
public:
    SkyboxGradient Defaults;
    Ref<Texture> DefaultBorderTexture;
    /// Below this camera size the sea keeps its own size.
    float MinOrthoSizeFit = 20.f;

    bool IsInitialized() const { return _isInitialized; }
    /// The gradient that it last showed.
    const std::optional<SkyboxGradient>& Shown() const { return _shown; }

private:
    void OnWake() override;
    void OnUpdate() override;
    void OnDestroy() override;

    void Subscribe();
    Task<> SetSkyboxColors(Simulation::Entity player, int tick, CancellationToken token);
    void Apply(const SkyboxGradient& gradient, const Ref<Texture>& border);
    void FitToCamera();

    CachedService<LockstepMatchRunner> _runner;
    CachedService<MainCameraController> _camera;
    std::vector<Lockstep::EventSubscription> _subscriptions;
    std::vector<std::pair<Handle<Renderer>, PropertyBlock>> _saved;
    std::optional<Vector3> _savedBackgroundScale;
    std::optional<SkyboxGradient> _shown;
    float _lastOrthographicSize = 0.f;
    bool _isInitialized = false;
    CancellationSource _lifetime;
};

} // namespace Corvel::Online
