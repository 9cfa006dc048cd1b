/*
 * Fills a strip of skin icons and plays the reveal of the one just earned. Setup checks the
 * configured order against the slots, builds the icon references and starts one sprite load per
 * slot, plus one for the separate earned icon laid over its slot. RevealHiddenEntry then animates
 * that overlay, and does nothing until a Setup has passed the check. The loads run unawaited under
 * the view's lifetime token, so they can finish after Setup has returned.
 */
#include "meta/chapters/scene/CollectionView.h"

#include "appservices/haptics/HapticGroups.h"
#include "core/assets/AssetLoadExtensions.h"
#include "core/logging/VandorLogger.h"
#include "engine/art/Art.h"
#include "engine/assets/Assets.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Tween.h"
#include "features/FeatureManager.h"
#include "meta/chapters/ChaptersV1Config.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"
#include "ui/components/UIFeedback.h"

#include <fmt/format.h>

namespace Corvel {

namespace {

constexpr Color Invisible{1.f, 1.f, 1.f, 0.f};
// With a reveal delay of 0, the pop runs from 0 to 0.3 s, the flash from 0.25 to 0.6 s and the
// streak from 0.9 to 1.4 s. The flash thus starts 0.05 s before the pop lands.
constexpr float IconFadeSeconds = 0.15f;
constexpr float RevealSeconds = 0.3f;
constexpr float FlashLag = 0.25f;
constexpr float FlashSeconds = 0.35f;
constexpr float FlareLag = 0.9f;
constexpr float FlareSeconds = 0.5f;
constexpr float FlareFrom = -100.f;
constexpr float FlareTo = 120.f;

} // namespace

CollectionView::CollectionView() = default;

// BuildReferences gives this key to every EmptyIcon, so the mark for unowned skins is resolved
// through this registration.
void CollectionView::RegisterAssets() {
    Assets::Register(std::string(UnknownIconKey), []() -> Ref<Object> { return Art::Get("question"); });
}

void CollectionView::BuildReferences(const std::vector<std::string>& order) {
    _iconsReferences.clear();
    for (const std::string& skinId : order) {
        const Handle<SkinModel> skin = _skinController->TryGetSkinById(skinId);
        // An id without a skin model gets no entry; LoadSprite later logs it and yields a null
        // sprite.
        if (skin) {
            _iconsReferences.push_back({skinId, AssetReference(std::string(UnknownIconKey)), skin->Icon()});
        }
    }
}

void CollectionView::Setup(const std::string& earnedSkinId) {
    // Cleared first, so that the early return below leaves RevealHiddenEntry disabled.
    _ready = false;
    const auto& configured = FeatureManager::Configuration().Chapters.Config().FamilySkinsOrder;
    const std::vector<std::string> order(configured.begin(), configured.end());
    // Slots and ids are paired by index further down, so the counts must match; otherwise the
    // whole strip is hidden.
    if (order.size() != _iconsViews.size()) {
        VandorLogger::LogException(
            std::runtime_error(fmt::format("Improper Chapter1 configuration - mismatch UI {} & config {}",
                                           _iconsViews.size(), order.size())),
            LogCategory::General);
        Owner().SetActive(false);
        return;
    }
    Owner().SetActive(true);
    BuildReferences(order);
    const CancellationToken token = LifetimeToken();
    for (std::size_t i = 0; i < order.size(); ++i) {
        const Handle<Image>& slot = _iconsViews[i];
        slot->SetColor(Invisible);
        slot->Owner().SetActive(false);
        if (order[i] == earnedSkinId) {
            // The earned skin's own slot shows the unknown mark even if the skin is already
            // unlocked; its face goes to the overlay, which is moved onto the slot.
            SetSprite(slot, order[i], /*empty=*/true, /*keepHidden=*/false, token).Forget();
            RectTransform::Of(_earnedIconView->Owner())
                .SetAnchoredPosition(RectTransform::Of(slot->Owner()).AnchoredPosition());
            SetSprite(_earnedIconView, order[i], /*empty=*/false, /*keepHidden=*/true, token).Forget();
        } else {
            const bool owned = _skinController->IsSkinUnlocked(order[i]);
            SetSprite(slot, order[i], /*empty=*/!owned, /*keepHidden=*/false, token).Forget();
        }
    }
    // Means that the configuration fitted, not that the sprites have arrived.
    _ready = true;
}

// The id is taken by value because the coroutine can outlive the caller's string. With keepHidden
// the fade-in is left out, as RevealHiddenEntry does it for the earned icon.
Task<> CollectionView::SetSprite(Handle<Image> image, std::string skinId, bool empty, bool keepHidden,
                                 CancellationToken token) {
    const Ref<Sprite> sprite = co_await LoadSprite(std::move(skinId), empty, token);
    // The image may have been destroyed while the sprite loaded.
    if (!image) {
        co_return;
    }
    image->SetSprite(sprite);
    image->Owner().SetActive(true);
    if (!keepHidden) {
        Tween::Fade(*image, 1.f, IconFadeSeconds).Ease(Ease::OutCubic);
    }
}

Task<Ref<Sprite>> CollectionView::LoadSprite(std::string skinId, bool empty, CancellationToken token) {
    const auto found = std::ranges::find(_iconsReferences, skinId, &IconsReferences::SkinId);
    if (found == _iconsReferences.end()) {
        VandorLogger::LogError("No icon found for skin " + skinId, LogCategory::General);
        co_return nullptr;
    }
    const AssetHandle<Sprite> handle =
        co_await AssetLoadExtensions::SafeLoadAsync<Sprite>(empty ? found->EmptyIcon : found->FilledIcon, token);
    co_return handle.Result();
}

void CollectionView::RevealHiddenEntry(float delay) {
    if (!_ready) {
        return;
    }
    Node& icon = _earnedIconView->Owner();
    _earnedIconView->SetColor(Invisible);
    // Starts at three times its size and shrinks onto the slot.
    icon.SetLocalScale({3.f, 3.f, 1.f});
    icon.SetActive(true);
    Node& flash = _emission->Owner();
    _emission->SetColor(Colors::White);
    flash.SetLocalScale(Vector3(0.f));
    RectTransform::Of(flash).SetAnchoredPosition(RectTransform::Of(icon).AnchoredPosition());
    flash.SetActive(true);
    Tween::Fade(*_earnedIconView, 1.f, RevealSeconds).Ease(Ease::OutSine).Delay(delay);
    Tween::Scale(icon, 1.f, RevealSeconds).Ease(Ease::InBack).Delay(delay);
    Tween::Fade(*_emission, 0.f, FlashSeconds).Ease(Ease::InSine).Delay(delay + FlashLag);
    Tween::Scale(flash, 2.f, FlashSeconds).Ease(Ease::OutCubic).Delay(delay + FlashLag);
    // Shares the flash's start time, so that the haptic falls together with it.
    DelayCall(delay + FlashLag, [this] { PlayImpact(); }, TweenLink::KillOnDestroy, /*ignoreTimeScale=*/false);
    Flare(delay + FlareLag);
}

void CollectionView::Flare(float delay) {
    _flare->SetAnchoredPosition({FlareFrom, 0.f});
    // The streak's node stays inactive through the delay: OnStart shows it and OnComplete hides it
    // again, so it is visible only for the 0.5 s of the crossing.
    Tween::AnchoredMoveX(*_flare, FlareTo, FlareSeconds)
        .Ease(Ease::Linear)
        .Delay(delay)
        .OnStart(this, [this] { _flare->Owner().SetActive(true); })
        .OnComplete(this, [this] { _flare->Owner().SetActive(false); });
}

void CollectionView::PlayImpact() {
    UIFeedback::Play(HapticGroups::Impact, "FamilySkinReveal");
}

} // namespace Corvel
