/*
 * Finds the picture that the UI shows for each kind of chapter reward. A tap picks its sprite from
 * the currency data, a character loads its skin's icon and keeps it, and an empty reward yields
 * null.
 */
#include "meta/chapters/rewards/GenericChapterReward.h"

#include "core/assets/AssetLoadExtensions.h"
#include "core/async/VandorTask.h"
#include "core/services/ServiceController.h"
#include "economy/EconomyController.h"
#include "economy/display/CurrencySpriteHelper.h"
#include "engine/render/Sprite.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"

namespace Corvel {

Task<Ref<Sprite>> ChapterEmptyReward::GetUiIcon(CancellationToken token) {
    // Nothing is loaded here; the wait only makes the answer arrive on a later frame, so callers
    // must await it like a real load.
    co_await VandorTask::NextFrame(token);
    co_return nullptr;
}

ChapterEcoTapReward::ChapterEcoTapReward(std::string_view ecoTap)
    : Tap(ServiceController::Get<EconomyController>()->GetTap(ecoTap)) {}

Task<Ref<Sprite>> ChapterEcoTapReward::GetUiIcon(CancellationToken token) {
    co_await VandorTask::NextFrame(token);
    if (Tap.IsChest()) {
        co_return CurrencySpriteHelper::GetSpriteForCurrency(Tap, /*blueOutline=*/false);
    }
    co_return CurrencySpriteHelper::GetSpriteForQuantity(Tap.Currency, Tap.Quantity);
}

Task<Ref<Sprite>> ChapterCharacterReward::GetUiIcon(CancellationToken token) {
    if (_cachedSprite) {
        co_return _cachedSprite;
    }
    const Handle<SkinModel> skin = ServiceController::Get<SkinController>()->TryGetSkinById(CharacterId);
    if (!skin) {
        co_return nullptr;
    }
    const auto handle = co_await AssetLoadExtensions::SafeLoadAsync<Sprite>(skin->Icon(), std::move(token));
    // A failed load leaves the cache empty: this call returns null and the next one tries again.
    if (handle.Status() == AssetStatus::Succeeded) {
        _cachedSprite = handle.Result();
    }
    co_return _cachedSprite;
}

} // namespace Corvel
