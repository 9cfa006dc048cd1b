#pragma once

#include "core/async/AsyncWatcher.h"
#include "engine/math/Vector.h"
#include "engine/object/Event.h"
#include "powers/core/PowerSettings.h"

#include <array>
#include <memory>
#include <typeinfo>

namespace Corvel {

class CharacterController;
class IPlayer;
class Node;

/// Whether a power does its work at once or stays on for a while.
enum class PowerEffectType : std::uint8_t {
    /// Ended by the host as soon as it has activated.
    Instance = 0,
    /// On until the host's active duration runs out.
    Timer = 1,
};

/// A special power of a character. The host builds it, initialises it with the character, activates it, updates it
/// every frame while it is on, pauses it, and disposes of it.
class PowerBase : public Object {
public:
    /// Raised whenever any power becomes active.
    static Event<> AnyPowerActivated;

    Event<Handle<PowerBase>, bool> PowerActivated;
    Event<Handle<PowerBase>, bool> PowerPaused;
    Event<Handle<PowerBase>> PowerUpdated;

    bool IsActive() const { return _isActive; }
    bool IsPaused() const { return _isPaused; }
    /// The character whose power this is; empty before `Initialize`.
    const Handle<CharacterController>& Character() const { return _character; }
    /// The player of the character; empty before `Initialize`.
    Handle<IPlayer> Owner() const;

    virtual PowerType Type() const = 0;
    virtual PowerEffectType EffectType() const = 0;
    /// How long after an activation its owner still counts as having just used a power.
    virtual float TrackingDelay() const { return 1.f; }
    /// Above 0, a timed power's own active duration in place of the character's.
    virtual float DurationOverride() const { return -1.f; }

    void Initialize(CharacterController& character);
    void Activate(bool isActive);
    void Pause(bool isPaused);
    void Update(float deltaTime);
    /// Stops every pending step of the power and releases what it made. Leaves `IsActive` alone.
    virtual void Dispose();

    /// Called once each time the charge becomes full.
    virtual void OnChargeComplete() {}

protected:
    virtual void OnPowerInitialized() {}
    virtual void OnPowerActivated(bool /*isActive*/) {}
    virtual void OnPowerPaused(bool /*isPaused*/) {}
    virtual void OnPowerUpdated(float /*deltaTime*/) {}
    virtual void OnPowerDestroyed() {}

    /// Cancelled when the power is disposed of: pass it to every wait.
    CancellationToken LifetimeToken();

private:
    Handle<CharacterController> _character;
    AsyncWatcher _lifetimeWatcher;
    bool _isActive = false;
    bool _isPaused = false;
};

namespace Detail {
/// Adds the circle to the owner's zone, killing those caught in it.
void CreatePowerSafeZone(const PowerBase& power, Node* overrideOrigin, float radius, std::span<Vector2> buffer);
} // namespace Detail

/// Adds a circle of `radius` around `center` to the player's zone as captured ground, killing the opponents caught in
/// it as a closed loop would, with no flying text or creation effect.
void DrawSafetyCircle(IPlayer& player, Vector2 center, float radius, std::span<Vector2> buffer);

/// A power bound to its settings record (one rank) and its view configuration. A concrete power derives from it and
/// has a constructor without parameters.
template <class TSettings, class TViewConfig>
class TypedPowerBase : public PowerBase {
public:
    static_assert(std::is_base_of_v<PowerSettingsBase, TSettings>);
    static_assert(std::is_base_of_v<PowerViewConfigBase, TViewConfig>);

    using SettingsType = TSettings;
    using ViewConfigType = TViewConfig;

    /// Makes a `T` that holds the two records. A record of another class throws `std::bad_cast`.
    template <class T>
    static Ref<T> CreateInstance(std::shared_ptr<const PowerSettingsBase> settings,
                                 std::shared_ptr<const PowerViewConfigBase> viewConfig) {
        auto typedSettings = std::dynamic_pointer_cast<const TSettings>(settings);
        if (settings && !typedSettings) {
            throw std::bad_cast();
        }
        auto typedView = std::dynamic_pointer_cast<const TViewConfig>(viewConfig);
        if (viewConfig && !typedView) {
            throw std::bad_cast();
        }
        Ref<T> power = MakeRef<T>();
        power->OnPowerCreated(std::move(typedSettings), std::move(typedView));
        return power;
    }

    /// Never null once built by the factory.
    const TSettings& Settings() const { return *_settings; }
    /// Null when the power was built without one.
    const TViewConfig* ViewConfig() const { return _viewConfig.get(); }

protected:
    void OnPowerActivated(bool isActive) override {
        PowerBase::OnPowerActivated(isActive);
        if (isActive && _viewConfig && _viewConfig->SafetyCircleOnActivate) {
            CreateSafeZone(nullptr);
        }
    }

    /// A circle of the view's safety radius around `overrideOrigin`, or the owner when that is null.
    void CreateSafeZone(Node* overrideOrigin) {
        Detail::CreatePowerSafeZone(*this, overrideOrigin, _viewConfig ? _viewConfig->SafetyCircleRadius : 1.f,
                                    SafetyCirclePointsBuffer);
    }

private:
    void OnPowerCreated(std::shared_ptr<const TSettings> settings, std::shared_ptr<const TViewConfig> viewConfig) {
        _settings = std::move(settings);
        _viewConfig = std::move(viewConfig);
    }

    static inline std::array<Vector2, 15> SafetyCirclePointsBuffer{};

    std::shared_ptr<const TSettings> _settings;
    std::shared_ptr<const TViewConfig> _viewConfig;
};

} // namespace Corvel
