#pragma once

#include "core/services/CachedService.h"
#include "engine/scene/Node.h"
#include "features/devicetier/DeviceTier.h"

#include <optional>
#include <vector>

namespace Corvel {

class DeviceTierService;

/// One value for each tier.
template <class T>
struct DeviceTierMap {
    const T& Resolve(DeviceTier tier) const { return *DeviceTierHelper::Pick(tier, &Low, &Mid, &High); }
    T& Resolve(DeviceTier tier) { return *DeviceTierHelper::Pick(tier, &Low, &Mid, &High); }

    T High{};
    T Mid{};
    T Low{};
};

/// Scales an effect to the device, so that the feature which owns the effect need not know about tiers. It applies the
/// current tier when it wakes and whenever another is announced, and never the same tier twice in a row.
class DeviceTierRuntimeView : public Component {
public:
    /// Empty until a tier has been applied.
    std::optional<DeviceTier> AppliedTier() const { return _appliedTier; }
    void ApplyForTier(DeviceTier tier);
    /// Also when it is the tier that was applied last: for settings that have changed since.
    void ForceApplyForTier(DeviceTier tier);

    /// The emitter on this adapter's own node.
    virtual Handle<Component> AssignedEmitter() const = 0;
    /// The adapters of the same effect, this one included. On a canvas that is all under the canvas's child that this
    /// one is in; anywhere else, all from this node down.
    std::vector<Handle<DeviceTierRuntimeView>> CollectHierarchyAdapters() const;

protected:
    virtual void Apply(DeviceTier tier) = 0;

    /// Whether another adapter of this kind drives the emitter, and so has the say over it.
    bool IsClaimedByAnother(const Component& emitter) const;

private:
    void OnWake() override { ApplyCurrentTier(); }
    void OnEnable() override { ApplyCurrentTier(); }
    void OnStart() override { ApplyCurrentTier(); }
    void OnDisable() override;

    void ApplyCurrentTier();
    const Node& HierarchyRoot() const;

    CachedService<DeviceTierService> _deviceTierService;
    std::optional<DeviceTier> _appliedTier;
    bool _isSubscribed = false;
};

} // namespace Corvel
