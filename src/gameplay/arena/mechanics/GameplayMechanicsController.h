#pragma once

#include "core/services/CachedService.h"
#include "core/services/IService.h"
#include "engine/assets/AssetHandle.h"
#include "engine/assets/AssetReference.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/scene/Component.h"
#include "gameplay/arena/mechanics/GameplayMechanicsLoadedVisuals.h"
#include "gameplay/arena/mechanics/plan/GameplayMechanicsResolvedConfig.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace Corvel {

class GameplayMechanicsPad;
class GameplayMechanicsPadPool;
class GameplayMechanicsVfxPool;
class MechanicRuntime;
class Player;
class Spawnee;
class SpawnManager;
struct GameplayMechanicsData;

/// Turns a plan into speed pads, ramps and tunnels on the arena, and hands whoever touches one to its mechanic.
/// See docs/arena-mechanics.md.
class GameplayMechanicsController final : public Component, public IService, public IDisposable {
public:
    static constexpr std::string_view SpeedBoostSpawneeId = "gm_speedboost";
    static constexpr std::string_view JumpingRampSpawneeId = "gm_jumpingramp";
    static constexpr std::string_view TunnelSpawneeId = "gm_tunnel";

    GameplayMechanicsController();
    ~GameplayMechanicsController() override;

    void OnServiceInitialize() override;
    void Dispose() override;

    /// A plan that matches the one in force leaves every pad where it is. No plan removes all mechanics.
    void ApplyResolvedConfig(std::optional<GameplayMechanicsResolvedConfig> resolved);
    const std::optional<GameplayMechanicsResolvedConfig>& LastResolved() const { return _lastResolved; }
    bool HasActiveMechanics() const;
    /// A change takes effect with the next plan that differs.
    GameplayMechanicsData& Data() { return *_data; }

    /// Answers whether the pad's mechanic took the player.
    bool TryUsePad(Player& player, const GameplayMechanicsPad& pad);
    void ReturnPad(GameplayMechanicsPad& pad);
    /// Ends every boost, jump and tunnel run at once.
    void CancelMatchEffects();

    static void SuppressBoostForJump(Player& player);
    /// For a feature that is about to pose the player's model itself.
    static void RestoreSkinPose(Player& player);

    /// Whether the plan, and not their own features, decides how pump towers are placed.
    static bool HasPumpOverride();
    /// Gives the towers the plan's settings, or takes them back. Answers whether the plan has any.
    static bool CheckGameplayMechanicOverrides(Spawnee& pumpTowers);

private:
    /// One kind of pad that is in force.
    struct Mechanic {
        Handle<MechanicRuntime> Runtime;
        Ref<Spawnee> Pads;
    };

    void ForgetPlan();
    void TearDown();
    void RefreshPumpTowers() const;

    // GameplayMechanicsController.setup.cpp
    Task<> ApplyAsync(GameplayMechanicsResolvedConfig plan, CancellationToken token);
    Task<GameplayMechanicsLoadedVisuals> LoadVisualsAsync(GameplayMechanicsResolvedConfig plan,
                                                          CancellationToken token);
    template <class T = TemplateAsset>
    Task<Ref<T>> LoadAsync(AssetReference reference, CancellationToken token);
    void BuildMechanics(const GameplayMechanicsResolvedConfig& plan, const GameplayMechanicsLoadedVisuals& visuals);
    Ref<Spawnee> RegisterPads(std::string_view id, const Ref<TemplateAsset>& padTemplate,
                              const GameplayMechanicsResolvedBlock& block);
    static void ApplyPlacement(const GameplayMechanicsResolvedBlock& block, Spawnee& spawnee);

    CachedService<SpawnManager> _spawnManager;
    std::unique_ptr<GameplayMechanicsData> _data;
    std::optional<GameplayMechanicsResolvedConfig> _lastResolved;
    CancellationSource _load;
    std::vector<AnyAssetHandle> _assetHandles;
    Handle<Node> _root;
    Ref<GameplayMechanicsPadPool> _padPool;
    Ref<GameplayMechanicsVfxPool> _vfxPool;
    Mechanic _boosts;
    Mechanic _ramps;
    Mechanic _tunnels;
    bool _matchActive = false;
    bool _disposed = false;
};

} // namespace Corvel
