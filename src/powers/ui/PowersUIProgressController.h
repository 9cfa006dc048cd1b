#pragma once

#include "engine/object/Object.h"
#include "gameplay/match/pools/ObjectPoolManager.h"
#include "powers/core/IPowersTrigger.h"

#include <cstdint>

namespace Corvel {

class CharacterController;
class IPlayer;
class IPowerUIProgressView;
class PowerUIProgressViewV2;
class PowersController;
enum class GameMode : uint8_t;
struct CharacterClass;

/// Binds one player's gauge to the charge of its powers and to the match.
class PowersUIProgressController final : public Object {
public:
    /// The pool of the reskinned gauge, and the player's pooled element of the classic one.
    static constexpr const char* ReskinnedPoolKey = "PowersUI2";
    static constexpr const char* ClassicPoolKey = "PowersUI";

    /// Null when the character has no class, or the gauge has nowhere to go.
    static Ref<PowersUIProgressController> Create(CharacterController& character);
    static bool IsReskinEnabled();
    /// The pools of both gauges, for the scene's pool manager.
    static PoolPreRegisteredItemsConfig PoolEntries();
    /// Hands a reskinned view back to its pool.
    void ReturnView();

    PowersUIProgressController(Handle<IPlayer> owner, Handle<PowersController> powersController,
                               const CharacterClass* characterClass, PowersTriggerType triggerType,
                               IPowerUIProgressView& view);

    void Dispose();
    void SubscribeToSkinVisibilityChange(IPlayer& player);
    /// Shows or hides a bot's gauge as the player's skin is now.
    void ApplySkinVisibility(const IPlayer& player);
    /// Once a frame, after the powers.
    void Update();
    void PauseAnimation();
    void OnPlayerRespawned();
    void SetMultiplierEnabled(bool isEnabled);
    void SetVisible(bool isVisible);
    void SetCtaSuppressed(bool suppress);
    void SetJumpSuppressed(bool suppress);

    bool IsViewValid() const;
    bool VisibleCta() const;
    IPowerUIProgressView* View() const { return IsViewValid() ? _view : nullptr; }

private:
    void OnPowersChargeUpdated(float charge);
    void OnPowersActivated(bool isActive);
    void OnGameStarted(GameMode mode);
    void OnGameFinished(GameMode mode);
    void OnPlayerVisibilityChanged(bool isHidden);
    void OnSkinVisibilityChanged(bool isVisible);

    IPowerUIProgressView* _view = nullptr;
    Handle<Object> _viewObject;
    Handle<PowersController> _powersController;
    bool _isLocalPlayer = false;
    Handle<IPlayer> _owner;
    Handle<IPlayer> _skinVisibilitySource;
    /// The reskinned view, which goes back to its pool.
    Handle<PowerUIProgressViewV2> _pooledView;
};

} // namespace Corvel
