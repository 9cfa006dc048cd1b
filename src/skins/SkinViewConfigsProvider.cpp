/*
 * Asks the skin for the assets of the given outfit and leases them through the base provider; the
 * skin handle must not be empty.
 */
#include "skins/SkinViewConfigsProvider.h"

#include "skins/model/SkinModel.h"

namespace Corvel {

Task<AssetLease<SkinViewConfig>> SkinViewConfigsProvider::LoadConfig(const Handle<SkinModel>& skinModel,
                                                                     std::string_view outfitId,
                                                                     CancellationToken token) {
    return LoadAsset(skinModel->GetSkinAssets(outfitId), std::move(token));
}

} // namespace Corvel
