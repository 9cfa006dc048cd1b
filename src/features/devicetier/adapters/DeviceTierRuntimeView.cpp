/*
 * Keeps an adapter in step with the tier: waking, enabling and starting each subscribe it if
 * needed and apply the current tier, and disabling unsubscribes it. It also searches the adapters
 * around it for one that already drives an emitter.
 */
#include "features/devicetier/adapters/DeviceTierRuntimeView.h"

#include "engine/canvas/Canvas.h"
#include "features/devicetier/DeviceTierService.h"

#include <algorithm>
#include <typeinfo>
#include <utility>

namespace Corvel {

void DeviceTierRuntimeView::ApplyForTier(DeviceTier tier) {
    // An empty _appliedTier equals no tier, so the first call applies; Unknown after High does
    // nothing.
    if (_appliedTier != DeviceTierMapping::Normalize(tier)) {
        ForceApplyForTier(tier);
    }
}

void DeviceTierRuntimeView::ForceApplyForTier(DeviceTier tier) {
    _appliedTier = DeviceTierMapping::Normalize(tier);
    Apply(*_appliedTier);
}

std::vector<Handle<DeviceTierRuntimeView>> DeviceTierRuntimeView::CollectHierarchyAdapters() const {
    return HierarchyRoot().GetAllInChildren<DeviceTierRuntimeView>(Search::IncludeInactive);
}

bool DeviceTierRuntimeView::IsClaimedByAnother(const Component& emitter) const {
    return std::ranges::any_of(CollectHierarchyAdapters(), [&](const Handle<DeviceTierRuntimeView>& handle) {
        const DeviceTierRuntimeView& other = *handle;
        return &other != this && typeid(other) == typeid(*this) && other.AssignedEmitter() == &emitter;
    });
}

void DeviceTierRuntimeView::OnDisable() {
    // The flag is cleared even when the service is gone, so the next enabling can subscribe again.
    if (std::exchange(_isSubscribed, false) && _deviceTierService.TryGet()) {
        _deviceTierService->CurrentTierChanged.Unsubscribe(this, &DeviceTierRuntimeView::ApplyCurrentTier);
    }
}

void DeviceTierRuntimeView::ApplyCurrentTier() {
    // If the service is not there at waking, enabling or starting tries again; the flag prevents a
    // second subscription.
    if (!_isSubscribed && _deviceTierService.TryGet()) {
        _deviceTierService->CurrentTierChanged.Subscribe(this, &DeviceTierRuntimeView::ApplyCurrentTier);
        _isSubscribed = true;
    }
    ApplyForTier(DeviceTierMapping::Current());
}

const Node& DeviceTierRuntimeView::HierarchyRoot() const {
    for (const Node* node = &Owner(); node->Parent(); node = node->Parent()) {
        // From Glow in Canvas > Panel > Glow this returns Panel, below the nearest canvas.
        if (node->Parent()->Get<Canvas>()) {
            return *node;
        }
    }
    return Owner();
}

} // namespace Corvel
