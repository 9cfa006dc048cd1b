/*
 * Fills an already built reward bubble, and can do so again for another reward. Setup first turns
 * the bubble to its side of the node and sets colours and highlight, then starts one task for a
 * currency or a character without awaiting it. The task makes the icon transparent, sets the
 * labels, waits for the sprite and fades the icon in. Since the same labels and icon serve both
 * kinds of reward, each task also switches off the label that it does not use.
 */
#include "meta/chapters/season/NodeRewardUi.h"

#include "core/assets/AssetLoadExtensions.h"
#include "core/services/ServiceController.h"
#include "economy/display/CurrencySpriteHelper.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/effects/GradientEffect.h"
#include "engine/canvas/effects/ShineEffect.h"
#include "engine/render/Sprite.h"
#include "engine/text/Label.h"
#include "engine/tween/Tween.h"
#include "meta/chapters/rewards/GenericChapterReward.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"

namespace Corvel {

namespace {

// White with zero alpha: the colour channels stay at 1, so raising the alpha alone brings the
// sprite back untinted.
constexpr Color Invisible{1.f, 1.f, 1.f, 0.f};
/// From the node's middle to the bubble's corner nearest to it.
constexpr Vector2 BubbleOffset{62.f, -100.f};
constexpr float FadeSeconds = 0.15f;
constexpr float ArrowX = 22.f;
constexpr float ArrowY = 6.f;
constexpr float ArrowDegrees = 30.f;
constexpr float SweepDegrees = 60.f;
constexpr Vector2 ChestIconPosition{0.f, 6.f};
constexpr float ChestIconScale = 0.6f;
constexpr Vector2 CharacterIconSize{220.f, 220.f};
constexpr Vector2 CharacterIconPosition{0.f, 44.5f};

// Only drives the alpha up to 1, so the caller has to set the icon to Invisible first for a fade
// to be seen.
void FadeIn(Image& icon) {
    Tween::Fade(icon, 1.f, FadeSeconds).Ease(Ease::OutCubic);
}

} // namespace

void NodeRewardUi::Setup(const Ref<GenericChapterReward>& reward, bool leftSide, bool upcomingReward) {
    // The pivot is the bubble's corner nearest to the node. On the left it is (1, 0) at x = -62
    // and y = -100, so a bubble of 220 by 236 spans x from -282 to -62 and y from -100 to 136; on
    // the right x runs from 62 to 282.
    _buttonTransform->SetPivot(leftSide ? Vector2{1.f, 0.f} : Vector2{0.f, 0.f});
    _buttonTransform->SetAnchoredPosition({leftSide ? -BubbleOffset.x : BubbleOffset.x, BubbleOffset.y});
    // Only the background is mirrored by a negative scale. The icon and labels are its siblings,
    // so they are not reversed.
    _background->Owner().SetLocalScale(leftSide ? Vector3{-1.f, 1.f, 1.f} : Vector3{1.f});
    const bool isCharacter = reward && reward->Type() == RewardType::NewCharacter;
    _backgroundImage->SetColor(isCharacter ? _backgroundCharacters : _backgroundCurrencies);

    // The arrow lies outside the mirrored group too, so its anchor, offset and angle are each
    // flipped by hand.
    const Vector2 arrowAnchor = leftSide ? Vector2{1.f, 0.f} : Vector2{0.f, 0.f};
    _arrow->SetAnchors(arrowAnchor, arrowAnchor);
    _arrow->SetAnchoredPosition({leftSide ? -ArrowX : ArrowX, ArrowY});
    _arrow->Owner().SetLocalEulerAngles({0.f, 0.f, leftSide ? ArrowDegrees : -ArrowDegrees});

    // The edge's active state is also the record of the highlight: IsHighlighted reads it back, so
    // nothing else should switch it.
    _backgroundEdge->Owner().SetActive(upcomingReward);
    _backgroundShine->SetEnabled(upcomingReward);

    _iconShine->SetEnabled(isCharacter);
    // The settings are copied, changed in one field and written back, so the strength and interval
    // given by the layout are kept.
    ShineSettings sweep = _iconShine->Settings();
    sweep.degrees = leftSide ? -SweepDegrees : SweepDegrees;
    _iconShine->SetSettings(sweep);

    const CancellationToken token = InitMainTokenSource();
    // The two kinds exclude each other. A reward of some other kind starts no task and leaves the
    // icon and labels as they were.
    if (const auto eco = reward.As<ChapterEcoTapReward>()) {
        SetupEcoReward(eco, token).Forget();
    } else if (const auto character = reward.As<ChapterCharacterReward>()) {
        SetupCharacterReward(character, token).Forget();
    }
}

bool NodeRewardUi::IsHighlighted() const {
    return _backgroundEdge->Owner().ActiveSelf();
}

Task<> NodeRewardUi::SetupEcoReward(Ref<ChapterEcoTapReward> reward, CancellationToken token) {
    _rewardIcon->SetColor(Invisible);
    const bool isChest = reward->Tap.IsChest();
    // A chest shows its icon without a number. The currency branch has to turn the label on again,
    // because an earlier chest or character may have turned it off.
    if (isChest) {
        _rewardAmount->Owner().SetActive(false);
    } else {
        _rewardAmount->SetText(std::to_string(reward->Tap.Quantity));
        _rewardAmount->SetColor(Colors::White);
        const TextGradient gradient = CurrencySpriteHelper::GetTextColorGradientForCurrency(reward->Tap.Currency);
        if (const auto effect = _rewardAmount->Owner().Get<GradientEffect>()) {
            effect->SetFirstColor(gradient.Top);
            effect->SetSecondColor(gradient.Bottom);
        }
        _rewardAmount->Owner().SetActive(true);
    }
    _rewardName->Owner().SetActive(false);
    // The icon is transparent while the load is awaited, so a sprite from an earlier reward does
    // not show beside the new amount.
    _rewardIcon->SetSprite(co_await reward->GetUiIcon(token));
    RectTransform& icon = RectTransform::Of(_rewardIcon->Owner());
    if (isChest) {
        icon.SetAnchoredPosition(ChestIconPosition);
        icon.Owner().SetLocalScale({ChestIconScale, ChestIconScale, 1.f});
    } else {
        icon.Owner().SetLocalScale(Vector3(1.f));
    }
    FadeIn(*_rewardIcon);
}

Task<> NodeRewardUi::SetupCharacterReward(Ref<ChapterCharacterReward> reward, CancellationToken token) {
    _rewardIcon->SetColor(Invisible);
    const Handle<SkinModel> skin = ServiceController::Get<SkinController>()->GetSkinById(reward->CharacterId);
    // An id without a skin is shown as it is, so the bubble still has a name.
    _rewardName->SetText(skin ? skin->Title() : reward->CharacterId);
    _rewardAmount->Owner().SetActive(false);
    _rewardName->Owner().SetActive(true);
    RectTransform& icon = RectTransform::Of(_rewardIcon->Owner());
    icon.SetSizeDelta(CharacterIconSize);
    icon.SetAnchoredPosition(CharacterIconPosition);
    // Back to full scale, since a chest shown earlier in this bubble leaves the icon at 0.6.
    icon.Owner().SetLocalScale(Vector3(1.f));
    // There is no picture to load without a skin: the task ends with the icon still transparent
    // and only the name visible.
    if (!skin) {
        co_return;
    }
    const AssetHandle<Sprite> sprite = co_await AssetLoadExtensions::SafeLoadAsync<Sprite>(skin->Icon(), token);
    _rewardIcon->SetSprite(sprite.Result());
    FadeIn(*_rewardIcon);
}

} // namespace Corvel
