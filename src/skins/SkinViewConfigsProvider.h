#pragma once

#include "core/assets/AssetsProvider.h"
#include "skins/view/SkinViewConfig.h"

namespace Corvel {

class SkinModel;

/// Leases out what it takes to show a skin.
class SkinViewConfigsProvider final : public AssetsProvider<SkinViewConfig> {
public:
    /// An empty outfit id means the default look. The lease is not valid when the load failed.
    Task<AssetLease<SkinViewConfig>> LoadConfig(const Handle<SkinModel>& skinModel, std::string_view outfitId,
                                                CancellationToken token = {});

private:
    /// Every car of every train may hold one.
    int TooMuchReferencesThreshold() const override { return 20; }
};

} // namespace Corvel
