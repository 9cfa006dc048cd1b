#include "characters/CharacterPowersBundlePrewarmer.h"

#include "characters/config/CharactersViewConfiguration.h"
#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "core/storage/VandorStorage.h"
#include "engine/async/Waits.h"
#include "features/FeatureManager.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"
#include "skins/view/SkinViewConfig.h"

#include <fmt/format.h>

namespace Corvel {

namespace {

/// The skins' catalogue, once its scene has come up.
bool AreSkinsReady() {
    const auto skins = ServiceController::TryGet<SkinController>();
    return skins && !skins->AllSkinsIncludingNonPurchasable().empty();
}

/// The look of the hero whose skin has that id, or the id it had before; none for a skin that is no hero's.
AssetReference FindSkinAssets(const CharactersViewConfiguration& views, const std::string& skinId) {
    for (const CharacterViewConfig& view : views.CharacterViewConfigs) {
        if (view.Skin && (view.Skin->Id() == skinId || view.Skin->ObsoleteId() == skinId)) {
            return view.Skin->GetSkinAssets({});
        }
    }
    return {};
}

} // namespace

bool CharacterPowersBundlePrewarmer::CanPrewarm() {
    if (!FeatureManager::Exists() || !FeatureManager::Configuration().CharacterPowers.IsEnabled()) {
        return false;
    }
    _equippedSkinId = VandorStorage::GetString(SkinController::CurrentSkin);
    return !_equippedSkinId.empty();
}

Task<> CharacterPowersBundlePrewarmer::Prewarm(CancellationToken token) {
    try {
        co_await Wait::Until(AreSkinsReady, token);
        AssetReference skinAssets;
        {
            // The heroes' views are needed only for the lookup.
            const CharactersViewConfiguration views =
                CharactersViewConfiguration::From(*ServiceController::Get<SkinController>());
            skinAssets = FindSkinAssets(views, _equippedSkinId);
        }
        if (!skinAssets.RuntimeKeyIsValid()) {
            co_return;
        }
        _skinHandle = Assets::LoadAsync<SkinViewConfig>(skinAssets);
        co_await _skinHandle.WaitAsync(token);
    } catch (const OperationCancelled&) {
        throw;
    } catch (const std::exception& failure) {
        VandorLogger::LogError(fmt::format("Failed to prewarm character power skin bundle: {}", failure.what()),
                               LogCategory::Assets);
    }
}

void CharacterPowersBundlePrewarmer::OnDispose() {
    BundlePrewarmer::OnDispose();
    _skinHandle.Release();
}

} // namespace Corvel
