/*
 * Shows the character cards of a powers chest: a reward card with its count and progress bar, and
 * a cursor card that turns over to reveal a character. On the reward card, SetData stores the
 * starting numbers, Animate counts them up and may end in MakeUpgradeable, and Countdown runs a
 * currency amount back to zero. Portraits load asynchronously, and their handle is held until the
 * next SetData or OnDispose. Both views work in OnUpdate too: one times its shine, the other picks
 * the visible side.
 */
#include "chests/popup/PowersChestCardView.h"

#include "appservices/audio/AudioManager.h"
#include "characters/model/CharacterModel.h"
#include "characters/selection/CharacterSelectionCardBackgroundView.h"
#include "core/assets/AssetLoadExtensions.h"
#include "core/camera/UiCameraController.h"
#include "core/services/ServiceController.h"
#include "economy/display/CurrencySpriteHelper.h"
#include "engine/animation/Animator.h"
#include "engine/art/Art.h"
#include "engine/async/Waits.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/math/Random.h"
#include "engine/math/Scalar.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/NumberText.h"
#include "engine/tween/Tween.h"
#include "skins/model/SkinModel.h"
#include "ui/effects/UIShinePlayback.h"
#include "ui/kit/Theme.h"

#include <fmt/format.h>

#include <algorithm>

namespace Corvel {

namespace {

constexpr float CountSeconds = 1.f;
constexpr AnimatorId MoveUp = "moveUp";

Handle<SkinModel> SkinOf(const Handle<CharacterModel>& character) {
    return character ? character->ViewConfig().Skin : Handle<SkinModel>();
}

// Null means that the rarity has no art set up, and callers then keep the colours they have. The
// pointer goes into the vector, so it must not outlive a change to it.
const CardRarityModel* FindRarity(const std::vector<CardRarityModel>& models, CharacterRarityType rarity) {
    const auto found = std::ranges::find(models, rarity, &CardRarityModel::Rarity);
    return found == models.end() ? nullptr : &*found;
}

int Rounded(float value) {
    return Math::RoundToInt(value);
}

} // namespace

void PowersChestCardView::SetData(const PowersChestCharacterModel& character, CancellationToken token) {
    _data = character;
    const CancellationToken linked = _main.Restart(token);
    // Released first, because LoadPortrait will overwrite the handle.
    AssetLoadExtensions::SafeRelease(_skinIconHandle);
    const Handle<SkinModel> skin = SkinOf(character.Character);
    const CharacterRarityType rarity =
        character.Character ? character.Character->Config().Rarity : CharacterRarityType::Common;
    if (_cardImage) {
        _cardImage->SetRarity(rarity);
    }
    if (const CardRarityModel* art = FindRarity(_rarityModels, rarity)) {
        _lockedCardImage->SetColor(art->CardLockedBackground);
        _hologramCardImage->SetColor(art->CardLockedBackground.WithAlpha(0.35f));
    }
    _locked->SetActive(character.IsNew);
    _unlocked->SetActive(!character.IsNew);
    if (character.IsCurrency) {
        const CurrencyAmount currency = character.Currency;
        _currencyIcon->Owner().SetActive(true);
        _currencyIcon->SetSprite(CurrencySpriteHelper::GetSpriteForQuantity(currency.Currency, currency.Quantity));
        const int index = CurrencySpriteHelper::GetSpriteIndexForQuantity(currency.Currency, currency.Quantity);
        // A sprite index outside the scale list draws the icon at normal size.
        const float scale = index >= 0 && index < static_cast<int>(_scaleForCurrencies.size())
                                ? _scaleForCurrencies[static_cast<std::size_t>(index)]
                                : 1.f;
        _currencyIcon->Owner().SetLocalScale(Vector3(scale));
        for (const Handle<Image>& image : _characterImages) {
            image->Owner().SetActive(false);
        }
        _bubbleView->SetActive(false);
        _classImage->Owner().SetActive(false);
        // Coins fill no character's bar.
        if (Node* bar = _fillbar->Owner().Parent()) {
            bar->SetActive(false);
        }
        if (Node* disc = _classImage->Owner().Parent()) {
            disc->SetActive(false);
        }
    } else {
        _currencyIcon->Owner().SetActive(false);
        if (skin) {
            LoadPortrait(skin, linked).Forget();
        }
    }
    // A new character shows its locked face without counts, so the numbers and the bar are left
    // untouched.
    if (character.IsNew) {
        return;
    }
    _newCards = character.NewCards;
    _currentCards = character.Cards;
    _requiredCards = character.RequiredCards;
    if (character.Character && !character.IsCurrency) {
        // Class numbers start at 1 and sprites at 0: class 2 takes sprite 1. Class 0 gives -1 and
        // keeps the current sprite.
        const int classIndex = static_cast<int>(character.Character->Config().Class) - 1;
        if (classIndex >= 0 && classIndex < static_cast<int>(_classSprites.size())) {
            _classImage->SetSprite(Art::Get(_classSprites[static_cast<std::size_t>(classIndex)]));
        }
        _classImage->Owner().SetLocalScale(Vector3(1.f));
    }
    _totalCardsText->SetText(fmt::format("{}/{}", _currentCards, _requiredCards));
    _cardsText->SetText("x0");
    // A requirement of 0 counts as full, which also avoids dividing by zero. With 8 of 10 cards
    // the bar starts at 0.8.
    _fillbar->SetFillAmount(_requiredCards > 0 ? static_cast<float>(_currentCards) / _requiredCards : 1.f);
}

Task<> PowersChestCardView::LoadPortrait(Handle<SkinModel> skin, CancellationToken token) {
    const auto handle = co_await AssetLoadExtensions::SafeLoadAsync<Sprite>(skin->Icon(), token);
    // Stored before the status check, so that a failed load is released in the same way as a good
    // one.
    _skinIconHandle = handle;
    if (handle.Status() != AssetStatus::Succeeded) {
        co_return;
    }
    for (const Handle<Image>& image : _characterImages) {
        image->Owner().SetActive(true);
        image->SetSprite(handle.Result());
        image->SetColor(_data.IsNew ? Kit::Theme::Ink : Colors::White);
        skin->GetCardViewTransform().ApplyToRectTransform(RectTransform::Of(image->Owner()));
    }
}

// Null if there are no portrait images. Until the load is done, this is whatever sprite the first
// image holds.
Ref<Sprite> PowersChestCardView::SkinIcon() const {
    return _characterImages.empty() ? nullptr : _characterImages.front()->GetSprite();
}

// The target of the gained count alone; the bar and the total work from _newCards.
int PowersChestCardView::GainedTarget() const {
    return _data.IsCurrency ? _data.Currency.Quantity : _newCards;
}

// Needs the numbers from SetData. After a pause of 0.2 seconds the bar and texts run for 1 second
// together. With 8 cards held, 5 new and 10 required, the bar stops at 1, the total runs on to
// 13/10 and the card becomes upgradeable.
Task<> PowersChestCardView::Animate(CancellationToken token) {
    co_await Wait::UnscaledSeconds(0.2f, token);
    const float target = _requiredCards > 0 ? static_cast<float>(_newCards + _currentCards) / _requiredCards : 1.f;
    Tween::Fill(*_fillbar, std::min(target, 1.f), CountSeconds).Target(*this);
    Tween::Scale(_classImage->Owner(), 1.f, 0.5f).Delay(0.5f).Ease(Ease::OutBack);
    Tween::Fade(*_glowCanvasGroup, 0.f, 0.5f).Delay(0.5f);
    Tween::Value<float>(
        this, static_cast<float>(_currentCards), static_cast<float>(_currentCards + _newCards), CountSeconds,
        [this](float value) { _totalCardsText->SetText(fmt::format("{}/{}", Rounded(value), _requiredCards)); });
    const auto audio = ServiceController::TryGet<AudioManager>();
    // The tick plays each time the tween reports a value, not once per card.
    Tween::Value<float>(this, 0.f, static_cast<float>(GainedTarget()), CountSeconds, [this, audio](float value) {
        _cardsText->SetText(NumberText::Times(Rounded(value)));
        if (audio) {
            audio->Play("CardsTick");
        }
    });
    co_await Wait::UnscaledSeconds(CountSeconds, token);
    // Currency is excluded because its numbers could meet the requirement by chance, as 0 of 0
    // would.
    if (_newCards + _currentCards >= _requiredCards && !_data.IsCurrency) {
        MakeUpgradeable();
    }
}

void PowersChestCardView::MakeUpgradeable() {
    if (!_upgradeArrow) {
        return;
    }
    Tween::Fade(*_fullbarCanvasGroup, 1.f, 0.3f);
    Tween::Fade(*_fullbarGlow, 0.f, 0.3f).Delay(0.3f);
    // Turned on before the trigger, so that the animator is active to take it.
    _upgradeArrow->Owner().SetActive(true);
    _upgradeArrow->SetTrigger(MoveUp);
}

// Takes the same 1 second as the count up, and changes the text but not the stored quantity.
void PowersChestCardView::Countdown() {
    if (!_data.IsCurrency) {
        return;
    }
    Tween::Value<float>(this, static_cast<float>(_data.Currency.Quantity), 0.f, CountSeconds,
                        [this](float value) { _cardsText->SetText(NumberText::Times(Rounded(value))); });
}

void PowersChestCardView::OnUpdate() {
    if (Time::Now() - _lastShineTime < ShineInterval) {
        return;
    }
    // Noted even if OnPlayShine then skips a hidden card, so the interval keeps running.
    _lastShineTime = Time::Now();
    OnPlayShine(_shineDelayFactor);
}

void PowersChestCardView::OnPlayShine(Vector2 delayFactor) {
    if (Owner().ActiveInHierarchy()) {
        PlayShineAsync(delayFactor).Forget();
    }
}

Task<> PowersChestCardView::PlayShineAsync(Vector2 delayFactor) {
    const CancellationToken token = LifetimeToken();
    Vector2 screen = Owner().Position2D();
    // Without a UI camera, the node's own position serves as the screen point.
    if (const auto camera = ServiceController::TryGet<UiCameraController>(); camera && camera->GetCamera()) {
        const Vector3 point = camera->GetCamera()->WorldToScreenPoint(Owner().Position());
        screen = {point.x, point.y};
    }
    // At least 1, because the delay divides by it. Both distances are divided by the width, so
    // equal factors weigh a pixel down like a pixel across. With factors of 1, a 1000 by 2000
    // screen and a card at (500, 1500), the wait is 0.5 + 0.5 = 1 second.
    const auto width = static_cast<float>(std::max(1, Screen::Width()));
    const auto height = static_cast<float>(Screen::Height());
    // The sweep starts at the top left of the screen.
    co_await Wait::Seconds(delayFactor.x * screen.x / width + delayFactor.y * (height - screen.y) / width, token);
    UIShinePlayback::Play(_uiShiny, /*reset=*/true);
    co_await Wait::Seconds(static_cast<float>(Random::Range(0, 3)), token);
    // Checked after the waits, since the arrow may have been shown or hidden meanwhile.
    if (_upgradeArrow && _upgradeArrow->Owner().ActiveInHierarchy()) {
        _upgradeArrow->SetTrigger(MoveUp);
    }
}

void PowersChestCardView::OnDispose() {
    AsyncBehaviour::OnDispose();
    AssetLoadExtensions::SafeRelease(_skinIconHandle);
}

// Uses an icon that is already loaded, or loads one. A preloaded sprite does not go into
// _skinIconHandle, so this view does not release it.
void PowersChestCursorCardView::SetData(Handle<SkinModel> character, std::string classImage,
                                        Ref<Sprite> preloadedSkinIcon, CharacterRarityType rarity) {
    const CancellationToken token = _main.Restart(LifetimeToken());
    AssetLoadExtensions::SafeRelease(_skinIconHandle);
    const bool mustLoad = !preloadedSkinIcon;
    _classImage->SetSprite(Art::Get(classImage));
    if (const CardRarityModel* art = FindRarity(_rarityModels, rarity)) {
        _cardImage->SetColor(art->CardBackground);
        _lockedCardImage->SetColor(art->CardLockedBackground);
        _cardBackImage->SetColor(art->CardBackSide);
    }
    // Rarities above 3 share the text of 3.
    _rarityText->SetTerm(fmt::format("CharacterPowers/cp_rarity_{}", std::min(static_cast<int>(rarity), 3)));
    for (const Handle<Image>& portrait : _portraits) {
        if (mustLoad) {
            // Hidden until LoadPortrait succeeds; without a character no load starts and the
            // portrait stays hidden.
            portrait->SetAlpha(0.f);
        } else {
            portrait->SetSprite(preloadedSkinIcon);
        }
        if (character) {
            character->GetCardViewTransform().ApplyToRectTransform(RectTransform::Of(portrait->Owner()));
        }
    }
    if (mustLoad && character) {
        LoadPortrait(std::move(character), token).Forget();
    }
}

Task<> PowersChestCursorCardView::LoadPortrait(Handle<SkinModel> skin, CancellationToken token) {
    const auto handle = co_await AssetLoadExtensions::SafeLoadAsync<Sprite>(skin->Icon(), token);
    _skinIconHandle = handle;
    if (handle.Status() != AssetStatus::Succeeded) {
        co_return;
    }
    for (std::size_t i = 0; i < _portraits.size(); ++i) {
        _portraits[i]->SetSprite(handle.Result());
        // The locked face shows the newcomer as a shadow.
        _portraits[i]->SetAlpha(i == 0 ? 0.65f : 1.f);
    }
}

// Swaps the faces at once, whatever the angle. Setting both flags keeps OnUpdate from doing it
// again.
void PowersChestCursorCardView::Reveal() {
    _revealRequested = true;
    _revealed = true;
    _lockedCard->SetActive(false);
    _revealCard->SetActive(true);
}

void PowersChestCursorCardView::FadeOut(float duration) {
    Tween::Fade(*_canvasGroup, 0.f, duration);
}

void PowersChestCursorCardView::OnUpdate() {
    const float yaw = ToEuler(Owner().Rotation()).y;
    // Yaw is read as 0 to 360 degrees: 180 shows the back and 300 the front, while exactly 90 or
    // 270 shows both.
    const bool backFaces = yaw >= 90.f && yaw <= 270.f;
    _back->SetActive(backFaces);
    _front->SetActive(yaw <= 90.f || yaw >= 270.f);
    // A requested reveal waits until the back is in view, so that the locked face is swapped out
    // of sight.
    if (_revealRequested && !_revealed && backFaces) {
        Reveal();
    }
}

void PowersChestCursorCardView::OnDispose() {
    AsyncBehaviour::OnDispose();
    AssetLoadExtensions::SafeRelease(_skinIconHandle);
}

} // namespace Corvel
