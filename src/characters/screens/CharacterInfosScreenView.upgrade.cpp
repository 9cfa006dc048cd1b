/*
 * Runs the upgrade flow of the focused character, from the button's price to the animation after a
 * level is gained. NextUpgradeStep is the common source for currency, cost and RV offer, and the
 * button refresh, the press handler and the affordability check all ask it. A press leads to a
 * toast, an RV, a shop popup or TriggerUpgrade, which sets _lockedUi before asking the manager to
 * upgrade. OnCharacterUpgraded then hides the UI, plays either the short upgrade or the long
 * evolution, and brings the UI back on a shared timeline. The lock blocks presses and price
 * refreshes until an animation callback or timer clears it.
 */
#include "characters/screens/CharacterInfosScreenView.h"

#include "appservices/audio/AudioManager.h"
#include "appservices/haptics/AbstractHapticController.h"
#include "appservices/haptics/HapticGroups.h"
#include "characters/CharactersManager.h"
#include "characters/CharactersUtils.h"
#include "characters/carousel/CharacterInfosCarousel.h"
#include "characters/carousel/CharacterPedestal.h"
#include "characters/model/CharacterPowerModel.h"
#include "characters/shop/CharacterPowersRVConfig.h"
#include "characters/shop/CharacterPowersRVManager.h"
#include "characters/widgets/CharacterCardsGauge.h"
#include "characters/widgets/CharacterPowerGauge.h"
#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "economy/CurrenciesController.h"
#include "economy/display/CurrencyFormatHelperExtensions.h"
#include "economy/header/HeaderView.h"
#include "engine/art/Art.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/particles/ParticleImage.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "meta/offers/NotEnoughPopUpController.h"
#include "powers/core/CharacterPowersConfig.h"
#include "sdk/ads/QuorvinTallixWrapper.h"
#include "skins/view/BlinkSettings.h"
#include "skins/view/SkinView.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/toasts/ToastController.h"

namespace Corvel {

namespace {

constexpr int ToastOrder = 100;
// Time the UI stays hidden between its fade-out and fade-in, long enough for the evolution
// timeline to play most of its steps.
constexpr float EvolutionPause = 4.f;
constexpr float UpgradePause = 0.4f;
constexpr float FadeOutSeconds = 0.15f;
constexpr float FadeInSeconds = 0.3f;
// Resting opacity of the shadow; the fade-in returns to this value and not to 1.
constexpr float PowersShadowAlpha = 0.408f;
// Resting outline colour of the level number, restored when its animation ends or is killed.
constexpr Color LevelInk{5.f / 255.f, 31.f / 255.f, 146.f / 255.f, 1.f};

void Toast(std::string_view term, std::string_view fallback) {
    ServiceController::Get<ToastController>()->ShowLocalizedToast(term, fallback, 0.f, ToastOrder);
    ServiceController::Get<AudioManager>()->Play("Tap_Locked");
}

} // namespace

// Needs a focused character below max level to give a meaningful price, so callers test for both
// first. An evolution is paid in one currency and a normal level in the other, and each has its
// own RV cost limit.
CharacterInfosScreenView::UpgradeStep CharacterInfosScreenView::NextUpgradeStep() const {
    const Handle<CharacterModel> character = FocusedCharacter();
    UpgradeStep step;
    step.evolution = CharactersUtils::NextLevelIsEvolutionLevel(*character);
    step.currency = step.evolution ? Currency::GE : Currency::CO;
    step.cost = step.evolution ? CharactersUtils::GetUpgradeGemsRequired(character->Id())
                               : CharactersUtils::GetUpgradeCoinsRequired(character->Id());
    // With RVs disabled the cap is -1, which no cost of zero or more can meet, so the offer is off
    // without a separate test.
    const int cap = !CharacterPowersRVManager::IsEnabled()
                        ? -1
                        : (step.evolution ? CharacterPowersRVManager::Config().MaxCPEvolveCost
                                          : CharacterPowersRVManager::Config().MaxCPUpgradeCost);
    // The offer needs a price within the cap and a balance below the price. With cap 500 and cost
    // 300, a balance of 120 gives an offer and a balance of 300 does not; a cost of 600 never
    // does.
    step.rvOffer = step.cost <= cap && CurrenciesController::GetCurrency(step.currency) < step.cost;
    return step;
}

// Looks at currency alone. Missing cards are detected through the button's opacity in
// OnUpgradePressed.
bool CharacterInfosScreenView::CanAffordNextUpgrade() const {
    const Handle<CharacterModel> character = FocusedCharacter();
    if (!character || character->IsMaxLevel()) {
        return false;
    }
    const UpgradeStep step = NextUpgradeStep();
    return CurrenciesController::GetCurrency(step.currency) >= step.cost;
}

// The press handler compares against 0.75, which lies between the two values set here; new
// opacities must stay on the proper side of it.
void CharacterInfosScreenView::SetUpgradeButtonOpacity(bool enoughCards, bool maxLevel) const {
    // The opacity carries the state: a press reads it back to know whether cards are missing.
    _upgradeButtonCanvas->SetAlpha(enoughCards && !maxLevel ? 1.f : 0.5f);
}

// Chooses between the maxed, RV and currency looks of the button. It is called on load, when the
// relevant currency changes and in the middle of the level animation.
void CharacterInfosScreenView::RefreshUpgradeButtonCost() {
    const Handle<CharacterModel> character = FocusedCharacter();
    if (!character) {
        return;
    }
    if (character->IsMaxLevel()) {
        _upgradeButtonCurrencyGroup->SetActive(false);
        _upgradeButtonRvGroup->SetActive(false);
        _upgradeButtonMaxedGroup->SetActive(true);
        _upgradeCostLabel->SetText({});
        _upgradeCostCurrency->Owner().SetActive(false);
        _upgradeCostLabel->SetColor(Colors::White);
        return;
    }
    const UpgradeStep step = NextUpgradeStep();
    _upgradeButtonCurrencyGroup->SetActive(!step.rvOffer);
    _upgradeButtonRvGroup->SetActive(step.rvOffer);
    _upgradeButtonMaxedGroup->SetActive(false);
    const int cardsRequired = CharactersUtils::GetUpgradeCardsRequired(character->Id());
    // The button becomes an RV button only when the cards suffice, since an RV replaces the
    // currency and not the cards.
    if (cardsRequired > 0 && step.rvOffer && character->CardCount() >= cardsRequired) {
        // The setup runs on the change of state alone, so repeated refreshes do not subscribe
        // again.
        if (!_upgradeButtonView->IsRvButton()) {
            _upgradeButtonView->SetIsRvButton(true);
            _upgradeButtonView->SetRvLoaded(true);
            _upgradeButtonView->CheckRvEventSubscription();
        }
        return;
    }
    // Clearing the flag is what sends the next press back to the card and currency checks.
    _upgradeButtonView->SetIsRvButton(false);
    _upgradeButtonLabel->SetText(step.evolution ? Localization::Translate("CharacterPowers/cp_ui_button_evolve")
                                                : Localization::Translate("Upgrade"));
    _upgradeCostLabel->SetText(CurrencyFormatHelperExtensions::FormatCurrencyNumber(step.cost));
    _upgradeCostCurrency->SetSprite(Art::Get(step.evolution ? "gem" : "coin"));
    _upgradeCostCurrency->Owner().SetActive(true);
    _upgradeCostLabel->SetColor(CurrenciesController::GetCurrency(step.currency) < step.cost ? CantAffordColor
                                                                                             : Colors::White);
}

// The checks run in a fixed order: max level, RV, cards, currency. Each one returns, so a press
// has a single outcome.
void CharacterInfosScreenView::OnUpgradePressed() {
    const Handle<CharacterModel> character = FocusedCharacter();
    // Presses are dropped without a toast while the carousel moves, while an upgrade is in
    // progress or while no model is shown.
    if (_carousel->Animating() || _lockedUi || !_carousel->FocusedSkinView() || !character) {
        return;
    }
    // This has to precede the RV test, because the maxed look does not reset the RV flag.
    if (character->IsMaxLevel()) {
        Toast("CharacterPowers/cp_ui_toast_maxed", "Maxed out!");
        return;
    }
    const UpgradeStep step = NextUpgradeStep();
    const Placement placement = step.evolution ? Placement::character_evolve : Placement::character_upgrade;
    if (_upgradeButtonView->IsRvButton()) {
        ServiceController::Get<QuorvinTallixWrapper>()->ShowRv(WhileAlive(this,
                                                                          [this](bool success) {
                                                                              if (success) {
                                                                                  // A successful RV pays for the level, so nothing is
                                                                                  // spent.
                                                                                  TriggerUpgrade(false);
                                                                              }
                                                                          }),
                                                               placement);
        return;
    }
    if (_upgradeButtonCanvas->Alpha() < 0.75f) {
        Toast("CharacterPowers/cp_ui_toast_lack_cards", "Not enough cards");
        return;
    }
    if (CanAffordNextUpgrade()) {
        TriggerUpgrade(true);
        return;
    }
    // With a cost of 300 and a balance of 120 the popup is asked for 180. The subtraction is
    // positive here because CanAffordNextUpgrade has just failed for a character below max level.
    const int missing = step.cost - static_cast<int>(CurrenciesController::GetCurrency(step.currency));
    // The character is remembered because another one may be in focus by the time the popup calls
    // back.
    const Handle<CharacterModel> pressedFor = character;
    ServiceController::Get<NotEnoughPopUpController>()->Show(
        step.currency, missing, placement, WhileAlive(this, [this, pressedFor] { HandleReturnFromShop(pressedFor); }));
}

// Continues the purchase only if the same character is still in focus and the balance now covers
// the cost; returning from the popup does not prove that anything was bought. Characters are
// compared by id.
void CharacterInfosScreenView::HandleReturnFromShop(const Handle<CharacterModel>& character) {
    const Handle<CharacterModel> focused = FocusedCharacter();
    if (character && focused && focused->Id() == character->Id() && CanAffordNextUpgrade()) {
        TriggerUpgrade(true);
    }
}

// The lock is set before the call so that currency events raised by the spending do not refresh
// the price before the animation reaches that point. A refused upgrade unlocks at once; after a
// successful one the lock stays on for the animation to release.
void CharacterInfosScreenView::TriggerUpgrade(bool spend) {
    _lockedUi = true;
    if (!_characters->UpgradeCharacter(FocusedCharacter()->Id(), spend)) {
        _lockedUi = false;
    }
}

void CharacterInfosScreenView::OnCurrencyAmountChanged(Currency currency, std::int64_t /*total*/,
                                                       std::int64_t /*delta*/, CurrencyHudOptions /*options*/) {
    // The character test also protects NextUpgradeStep below, which uses the model without
    // checking it.
    if (_lockedUi || !FocusedCharacter() || !IsOpen()) {
        return;
    }
    // A change in the other currency cannot alter the price colour or the RV offer, so it is
    // ignored.
    if (currency == NextUpgradeStep().currency) {
        RefreshUpgradeButtonCost();
    }
}

// Updates the gauge, button opacity and power gauges when the focused character gains or loses
// cards; events for other characters are skipped.
void CharacterInfosScreenView::OnCardsAmountChanged(std::string characterId, Handle<Node> /*source*/, int /*cardDelta*/,
                                                    float /*delay*/) {
    const Handle<CharacterModel> character = FocusedCharacter();
    if (!character || character->Id() != characterId) {
        return;
    }
    const int cardsRequired = CharactersUtils::GetUpgradeCardsRequired(characterId);
    const bool canAffordUpgrade = cardsRequired >= 1 && character->CardCount() >= cardsRequired;
    // Zeros stand where the upgrade path passes a fade time and a delay, as there is no animation
    // to wait for here.
    _cardsGauge->UpdateFill(character->CardCount(), cardsRequired, 0.f, 0.f);
    SetUpgradeButtonOpacity(canAffordUpgrade, character->IsMaxLevel());
    // The set of powers has not changed, so the gauges keep their visibility.
    SetupPowerGauges(character, canAffordUpgrade, false);
}

void CharacterInfosScreenView::OnCharacterUpgraded(Handle<CharacterModel> character) {
    OnCharacterUpgraded(character, false);
}

// Does nothing when no skin view is in focus, which lets the delayed callbacks call it freely.
void CharacterInfosScreenView::Blink(float cycleDuration, float intensity, int cycles) const {
    if (const Handle<SkinView>& view = _carousel->FocusedSkinView()) {
        view->Blink(BlinkSettings::Power(cycleDuration, intensity, cycles));
    }
}

// Plays the feedback for a level already gained, so the model holds the new level on entry. With
// calledOnOpening it plays the evolution as the screen opens and leaves out the card, number and
// power gauge updates at the end.
void CharacterInfosScreenView::OnCharacterUpgraded(const Handle<CharacterModel>& character, bool calledOnOpening) {
    const Handle<CharacterModel> focused = FocusedCharacter();
    if (!character || !focused || focused->Id() != character->Id()) {
        return;
    }
    _lockedUi = true;
    const bool evolution = CharactersUtils::IsAtEvolutionLevel(*focused);
    const bool maxLevel = character->IsMaxLevel();
    // The mismatch is logged but the evolution still plays, because playsEvolution also accepts
    // calledOnOpening.
    if (calledOnOpening && !evolution) {
        VandorLogger::LogError("Character is at improper level for Evolution animation");
    }
    const bool playsEvolution = evolution || calledOnOpening;
    const Handle<CharacterPedestal> pedestal = _carousel->FocusedPedestal();
    float pauseDuration = UpgradePause;
    if (playsEvolution) {
        pauseDuration = EvolutionPause;
        PlayEvolutionTimeline(character);
    } else {
        _upgradeVFX->Play();
        Blink(0.85f, 1.f, 1);
        pedestal->pedestalAnimator->SetTrigger(OpenTrigger);
        // The view is looked up again when the delay ends, since the focused one may be different
        // or gone by then.
        DelayCall(0.9f, [this] {
            if (const Handle<SkinView>& view = _carousel->FocusedSkinView()) {
                view->PlayCelebration();
            }
        });
        ServiceController::Get<AbstractHapticController>()->PlayDuration(0.85f);
        ServiceController::Get<AudioManager>()->Play("CharUpgrade");
        _carousel->EmitClouds(0.85f);
    }
    _header->Hide(false, true, FadeOutSeconds);
    _carousel->PunchFadePedestalLight(FadeOutSeconds, pauseDuration, FadeInSeconds);

    // Transparent buttons could still take taps, so input is blocked until the sequence ends.
    _bottomButtonsGroup->SetBlocksRaycasts(false);
    Image& cylinder = *pedestal->cylinder;
    // Everything in this group fades out together from 0 to 0.15 s.
    auto sequence = Tween::Sequence()
                        .Join(Tween::Fade(*_cardsGaugeCanvas, 0.f, FadeOutSeconds).Ease(Ease::OutCubic))
                        .Join(Tween::Fade(*_bottomButtonsGroup, 0.f, FadeOutSeconds).Ease(Ease::OutCubic))
                        .Join(Tween::Fade(*_navigationButtonsCanvas, 0.f, FadeOutSeconds).Ease(Ease::OutCubic));
    // An evolution clears the stage further, hiding the powers shadow, the pedestal cylinder and
    // the top area too.
    if (playsEvolution) {
        sequence = sequence.Join(Tween::Fade(*_powersZoneShadow, 0.f, FadeOutSeconds).Ease(Ease::OutCubic))
                       .Join(Tween::Fade(cylinder, 0.f, FadeOutSeconds).Ease(Ease::OutCubic))
                       .Join(Tween::Fade(*_topAreaGroup, 0.f, FadeOutSeconds).Ease(Ease::OutCubic));
    }
    // A normal upgrade brings the UI back at 0.15 + 0.4 = 0.55 s and finishes at 0.85 s. An
    // evolution does so at 4.15 s and finishes at 4.45 s.
    const float fadeInAt = FadeOutSeconds + pauseDuration;
    sequence =
        sequence.InsertCallback(fadeInAt, this, [this] { _header->Show(false, false, true, FadeInSeconds, false); })
            .Insert(fadeInAt, Tween::Fade(*_bottomButtonsGroup, 1.f, FadeInSeconds).Ease(Ease::InCubic))
            .Insert(fadeInAt, Tween::Fade(*_navigationButtonsCanvas, 1.f, FadeInSeconds).Ease(Ease::InCubic));
    if (playsEvolution) {
        sequence =
            sequence
                .Insert(fadeInAt, Tween::Fade(*_powersZoneShadow, PowersShadowAlpha, FadeInSeconds).Ease(Ease::InCubic))
                .Insert(fadeInAt, Tween::Fade(cylinder, 1.f, FadeInSeconds).Ease(Ease::InCubic))
                .Insert(fadeInAt, Tween::Fade(*_topAreaGroup, 1.f, FadeInSeconds).Ease(Ease::InCubic));
    }
    // A maxed character has no more cards to collect, so its gauge stays faded out, as it does
    // after a character swap.
    if (!maxLevel) {
        sequence = sequence.Insert(fadeInAt, Tween::Fade(*_cardsGaugeCanvas, 1.f, FadeInSeconds).Ease(Ease::InCubic));
    }
    // This method does not fade the powers group out, so this brings it in from the alpha it had
    // when the screen opened.
    if (calledOnOpening) {
        sequence = sequence.Insert(fadeInAt, Tween::Fade(*_powersGroupCanvas, 1.f, FadeInSeconds).Ease(Ease::InCubic))
                       .Insert(fadeInAt, Tween::Fade(*_topAreaGroup, 1.f, FadeInSeconds).Ease(Ease::InCubic));
    }
    // Using OnKill restores input even when the sequence is cut short. The group is checked
    // because the sequence is linked to the owner and may be killed while the view is being torn
    // down.
    sequence.Target(*this).Link(Owner()).OnKill(this, [this] {
        if (_bottomButtonsGroup) {
            _bottomButtonsGroup->SetBlocksRaycasts(true);
        }
    });

    if (calledOnOpening) {
        // This path returns before AnimateLevelNumber, which would otherwise release the lock, so
        // a timer does it.
        DelayCall(2.f, [this] { _lockedUi = false; });
        return;
    }
    // Read again after the upgrade, because the requirement now belongs to the next level. At max
    // level it is 0, which makes enoughCards false.
    const int cardsRequired = maxLevel ? 0 : CharactersUtils::GetUpgradeCardsRequired(character->Id());
    const bool enoughCards = cardsRequired >= 1 && character->CardCount() >= cardsRequired;
    // The fill waits for the same moment as the gauge's fade-in, 0.55 s for a normal upgrade, so
    // the player sees it move.
    _cardsGauge->UpdateFill(character->CardCount(), cardsRequired, FadeInSeconds, pauseDuration + FadeOutSeconds);
    AnimateLevelNumber(pauseDuration, enoughCards, maxLevel);

    const std::vector<Handle<CharacterPowerModel>> powers = character->GetPowerModels();
    if (CharactersManager::Config().Simplified) {
        _soloGauge->HandlePlayerLevelUp(character, enoughCards, {});
        return;
    }
    // Bounded by both lists, as a character may have fewer or more powers than there are gauges.
    // Each gauge also gets the power before its own, and the first gets null.
    for (std::size_t i = 0; i < powers.size() && i < _powerGauges.size(); ++i) {
        _powerGauges[i]->HandlePlayerLevelUp(character, enoughCards, i == 0 ? nullptr : powers[i - 1]);
    }
}

// Swells the level number, changes its text at the peak and shrinks it again, with the outline
// going from LevelInk to white and back. The button's opacity and price are updated between the
// two halves.
void CharacterInfosScreenView::AnimateLevelNumber(float pauseDuration, bool enoughCards, bool maxLevel) {
    // Half of the whole hide and show time: (0.4 + 0.15 + 0.3) / 2 = 0.425 s for an upgrade, (4 +
    // 0.15 + 0.3) / 2 = 2.225 s for an evolution. The 0.15 s button fade in the middle comes on
    // top.
    const float d = (pauseDuration + FadeOutSeconds + FadeInSeconds) / 2.f;
    Node& label = _characterLevelLabel->Owner();
    const Handle<Label> level = _characterLevelLabel;
    // Holds its own handle to the label and checks it, because it is also called from OnKill.
    const auto outline = [level](const Color& color) {
        if (level) {
            level->SetOutline(color, 0.105f);
        }
    };
    Tween::Sequence()
        .Join(Tween::Scale(label, 1.2f, d).Ease(Ease::InCubic))
        .Join(Tween::Progress(this, d, [outline](float t) { outline(Lerp(LevelInk, Colors::White, t)); })
                  .Ease(Ease::InCubic))
        .AppendCallback(this, [this] { RefreshLevelLabel(); })
        .Append(Tween::Fade(*_upgradeButtonCanvas, enoughCards && !maxLevel ? 1.f : 0.5f, FadeOutSeconds))
        .AppendCallback(this, [this] { RefreshUpgradeButtonCost(); })
        .Append(Tween::Scale(label, 1.f, d).Ease(Ease::OutCubic))
        .Join(Tween::Progress(this, d, [outline](float t) { outline(Lerp(Colors::White, LevelInk, t)); })
                  .Ease(Ease::OutCubic))
        .Target(label)
        .Link(Owner())
        .OnKill(this, [this, outline] {
            outline(LevelInk);
            _lockedUi = false;
        });
}

// Called at the peak of the swell, so the new number appears together with the burst of the circle
// and sparkles.
void CharacterInfosScreenView::RefreshLevelLabel() {
    const Handle<CharacterModel> character = FocusedCharacter();
    if (character) {
        _characterLevelLabel->SetText(std::to_string(character->VisibleLevel()));
    }
    Node& circle = _levelLabelEmissionCircle->Owner();
    circle.SetLocalScale(Vector3(0.f));
    _levelLabelEmissionCircle->SetColor(Colors::White);
    // The circle would reach full size at 0.6 s but is transparent by 0.45 s, so it vanishes while
    // still growing.
    Tween::Scale(circle, 1.f, 0.6f).Ease(Ease::OutCubic);
    Tween::Fade(*_levelLabelEmissionCircle, 0.f, 0.45f).Ease(Ease::InSine);
    for (const Handle<CanvasGroup>& sparkle : _levelLabelEmissionSparkles) {
        RectTransform& rect = RectTransform::Of(sparkle->Owner());
        // The layout position is read before the sparkle is moved to the centre. The move ends
        // there again after 0.7 s, which gives the next burst the same target.
        const Vector2 home = rect.AnchoredPosition();
        sparkle->SetAlpha(0.f);
        sparkle->Owner().SetLocalScale({0.5f, 0.5f, 1.f});
        rect.SetAnchoredPosition({0.f, 0.f});
        // Each sparkle appears until 0.3 s, holds, and fades and shrinks from 0.4 to 0.7 s, just
        // as its move ends.
        Tween::Sequence()
            .Join(Tween::Fade(*sparkle, 1.f, 0.3f))
            .Join(Tween::Scale(sparkle->Owner(), 1.f, 0.3f).Ease(Ease::OutCubic))
            .Join(Tween::AnchoredMove(rect, home, 0.7f).Ease(Ease::OutQuint))
            .Insert(0.4f, Tween::Fade(*sparkle, 0.f, 0.3f))
            .Insert(0.4f, Tween::Scale(sparkle->Owner(), 0.5f, 0.3f).Ease(Ease::OutCubic))
            .Target(*sparkle);
    }
}

// Starts all parts of the evolution at once; their delays are counted from this call. The delayed
// steps are separate timers, so killing _modelEvolveAnim does not stop them.
void CharacterInfosScreenView::PlayEvolutionTimeline(const Handle<CharacterModel>& character) {
    // The rarity is used as an array index, and the clamp keeps an unexpected value within the
    // four slots.
    const int rarity = std::clamp(static_cast<int>(character->Config().Rarity), 0, 3);
    for (const auto* effects : {&_evolveBackgroundFx, &_evolveForegroundFx}) {
        if (const Handle<ParticleImage>& effect = (*effects)[rarity]) {
            effect->Owner().SetActive(true);
            effect->Play();
        }
    }
    PlayModelEvolveAnimation();
    Blink(0.4f, 0.4f, 1);
    const auto haptic = [] {
        ServiceController::Get<AbstractHapticController>()->Play(HapticGroups::GameplayPickupSmall);
    };
    // These times are the tops of the three hops in PlayModelEvolveAnimation and must move with
    // them.
    for (const float at : {0.2f, 0.55f, 0.8f}) {
        DelayCall(at, haptic);
    }
    DelayCall(0.65f, [] { ServiceController::Get<AudioManager>()->Play("CharEvolve"); });
    DelayCall(2.15f, [] { ServiceController::Get<AudioManager>()->Play("CharacterPowerEvolve"); });
    // The title starts large and transparent, is opaque at 2.65 s and reaches normal size at 3 s.
    // Scale and alpha are reset before activation so that no frame shows the state left by an
    // earlier run.
    DelayCall(2.5f, [this] {
        Node& node = _evolveTitle->Owner();
        node.SetLocalScale({2.5f, 2.5f, 1.f});
        _evolveTitle->SetColor(Colors::White.WithAlpha(0.f));
        node.SetActive(true);
        Tween::Fade(*_evolveTitle, 1.f, 0.15f).Ease(Ease::OutCubic);
        Tween::Scale(node, 1.f, 0.5f).Ease(Ease::InCubic);
    });
    // The fade ends at 4.65 s and the shrink at 4.75 s, which is when the last timer turns the
    // node off.
    DelayCall(4.25f, [this] {
        Tween::Fade(*_evolveTitle, 0.f, 0.4f).Ease(Ease::OutCubic);
        Tween::Scale(_evolveTitle->Owner(), 0.f, 0.5f).Ease(Ease::InCubic);
    });
    DelayCall(4.75f, [this] { _evolveTitle->Owner().SetActive(false); });
}

// Builds one sequence of three hops with a matching stretch, plus flashes, pedestal trigger and
// celebration. A sequence still running is killed first, since both would move the same model.
void CharacterInfosScreenView::PlayModelEvolveAnimation() {
    _modelEvolveAnim.Kill();
    const Handle<SkinView>& view = _carousel->FocusedSkinView();
    if (!view) {
        return;
    }
    // The stand carries the model's height and size; the model itself keeps the turn that the player gave it.
    Node& model = *view->Owner().Parent();
    const float y0 = model.LocalPosition().y;
    // One axis is enough because the stand is treated as uniformly scaled.
    const float s = model.LocalScale().x;
    const Handle<CharacterPedestal> pedestal = _carousel->FocusedPedestal();
    struct Hop {
        float height;
        float degrees;
        float seconds;
    };
    auto sequence = Tween::Sequence();
    float at = 0.f;
    // Heights are in the model's own units, which the stand scales.
    for (const Hop hop : {Hop{0.1f, -15.f, 0.2f}, Hop{0.16f, 20.f, 0.15f}, Hop{0.3f, -25.f, 0.1f}}) {
        sequence = sequence.Insert(at, Tween::LocalMoveY(model, y0 + hop.height * s, hop.seconds).Ease(Ease::InCubic))
                       .Insert(at, Tween::LocalRotate(view->Owner(), Vector3{0.f, 0.f, hop.degrees}, hop.seconds)
                                       .Relative()
                                       .Ease(Ease::OutSine))
                       .Insert(at + hop.seconds, Tween::LocalMoveY(model, y0, hop.seconds).Ease(Ease::OutCubic))
                       .Insert(at + hop.seconds,
                               Tween::LocalRotate(view->Owner(), Vector3{0.f, 0.f, -hop.degrees}, hop.seconds)
                                   .Relative()
                                   .Ease(Ease::InSine));
        at += hop.seconds * 2.f;
    }
    struct Squash {
        float at;
        Vector3 to;
        float seconds;
        Ease ease;
    };
    // The stretches follow one another without overlap, from 0.05 to 1 s, and each returns to 1
    // before the next. Multiplying by s keeps the stand's own size: at a scale of 2, {0.9, 1.15,
    // 0.9} becomes {1.8, 2.3, 1.8}.
    for (const Squash squash :
         {Squash{0.05f, {0.95f, 1.05f, 0.95f}, 0.2f, Ease::InCubic},
          Squash{0.25f, {1.f, 1.f, 1.f}, 0.2f, Ease::OutCubic},
          Squash{0.45f, {0.925f, 1.1f, 0.925f}, 0.15f, Ease::InCubic},
          Squash{0.6f, {1.f, 1.f, 1.f}, 0.15f, Ease::OutCubic}, Squash{0.75f, {0.9f, 1.15f, 0.9f}, 0.1f, Ease::InCubic},
          Squash{0.85f, {1.f, 1.f, 1.f}, 0.15f, Ease::OutCubic}}) {
        sequence = sequence.Insert(squash.at, Tween::Scale(model, squash.to * s, squash.seconds).Ease(squash.ease));
    }
    // The flashes at 0.4, 0.7 and 0.9 s fall on the three landings, with the last one the
    // strongest.
    sequence = sequence.InsertCallback(0.4f, this, [this] { Blink(0.3f, 0.5f, 1); })
                   .InsertCallback(0.7f, this, [this] { Blink(0.2f, 0.6f, 1); })
                   .InsertCallback(0.87f, this,
                                   [pedestal] {
                                       // The handle was taken when the sequence was built, so the
                                       // trigger goes to the pedestal that started the evolution,
                                       // if it still exists.
                                       if (pedestal) {
                                           pedestal->pedestalAnimator->SetTrigger(EvolveTrigger);
                                       }
                                   })
                   .InsertCallback(0.9f, this,
                                   [this] {
                                       Blink(1.5f, 1.f, 1);
                                       ServiceController::Get<AbstractHapticController>()->PlayDuration(1.7f);
                                   })
                   .InsertCallback(1.9f, this,
                                   [this] {
                                       // Stops the background effects of every rarity, so the
                                       // rarity that was played need not be remembered.
                                       for (const Handle<ParticleImage>& effect : _evolveBackgroundFx) {
                                           if (effect) {
                                               effect->Stop();
                                           }
                                       }
                                   })
                   .InsertCallback(2.6f, this, [this] {
                       if (const Handle<SkinView>& shown = _carousel->FocusedSkinView()) {
                           shown->PlayCelebration();
                       }
                   });
    // The handle is kept so that the next evolution can kill this one, and the link ties the
    // sequence to the life of the screen's node.
    _modelEvolveAnim = sequence.Target(model).Link(Owner());
}

} // namespace Corvel
