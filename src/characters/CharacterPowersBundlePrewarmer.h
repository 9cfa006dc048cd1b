#pragma once

#include "core/assets/BundlesPrewarmController.h"
#include "engine/assets/Assets.h"

#include <string>

namespace Corvel {

class SkinViewConfig;

/// The boot's step for the characters: loads the look of the equipped hero's skin ahead of need, so that the hero
/// shows without a wait, and keeps it until the step is disposed.
class CharacterPowersBundlePrewarmer final : public BundlePrewarmer {
public:
    /// Only with the characters' powers on and a skin equipped.
    bool CanPrewarm() override;
    Task<> Prewarm(CancellationToken token) override;

    const std::string& EquippedSkinId() const { return _equippedSkinId; }
    /// The skin's look, once it is held.
    bool HoldsSkin() const { return _skinHandle.IsValid(); }

private:
    void OnDispose() override;

    AssetHandle<SkinViewConfig> _skinHandle;
    std::string _equippedSkinId;
};

} // namespace Corvel
