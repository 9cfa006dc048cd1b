/*
 * Plays the reveal of a newly won character, then lets the player browse its powers and answer
 * whether to equip it. Open fills the widgets, hides them and schedules the launch of a timeline,
 * which fades them in and finishes in EndOpening, where the controls are handed over. Swipes,
 * arrows and dots change _focusedPower and then tween the dot, the text and the cards. _animating
 * is set from Open to EndOpening and again during a change of power, and browsing input is dropped
 * meanwhile. The quit, use and close buttons lead to SendAnswer, which answers before it closes.
 */
#include "characters/discovery/CharacterDiscoveryScreenView.h"

#include "appservices/audio/AudioManager.h"
#include "appservices/haptics/HapticGroups.h"
#include "characters/CharactersManager.h"
#include "characters/CharactersUtils.h"
#include "characters/carousel/CharacterInfosCarousel.h"
#include "characters/carousel/CharacterPedestal.h"
#include "characters/carousel/CharacterRotator.h"
#include "characters/carousel/SwipeDetector.h"
#include "characters/model/CharacterPowerModel.h"
#include "characters/screens/CharacterInfosScreenView.h"
#include "characters/widgets/CharacterClassBadge.h"
#include "characters/widgets/CharacterHeaderBackground.h"
#include "chests/popup/PowersChestPopupView.h"
#include "core/services/ServiceController.h"
#include "economy/header/HeaderView.h"
#include "engine/art/Art.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/data/FormatText.h"
#include "engine/particles/ParticleImage.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "powers/core/CharacterPowersConfig.h"
#include "powers/core/PowersConfiguration.h"
#include "skins/view/SkinView.h"
#include "ui/animations/ColorAnimations.h"
#include "ui/components/UIFeedback.h"
#include "ui/components/buttons/UIButtonView.h"
#include "ui/framework/UIController.h"
#include "utils/extensions/Transforms.h"
#include "utils/formatting/TextFormatHelper.h"

#include <algorithm>

namespace Corvel {

namespace {

// In timeline seconds, before any time scale: when the name, rarity, class and powers begin to
// appear.
constexpr float OpeningStart = 1.25f;
constexpr float IconStep = 0.1f;
// Has to equal the 0.3 s written in the icon tweens, because EndPhaseStart counts on it.
constexpr float IconSlide = 0.3f;
constexpr float CardSlideX = -120.f;
constexpr float IconStartX = -100.f;
constexpr std::string_view FallbackIcon = "bolt";

Vector2 DotPlace(const Handle<Image>& dot) {
    return RectTransform::Of(dot->Owner()).AnchoredPosition() + Vector2{0.f, 2.f};
}

} // namespace

// The end phase begins as the last power icon comes to rest. Icon i starts to slide at
// OpeningStart + 0.1 * (i + 1) and takes 0.3 s, so with four powers the last one stops at 1.25 +
// 0.4 + 0.3 = 1.95. A single icon only fades, from 1.25 to 1.55.
float CharacterDiscoveryScreenView::EndPhaseStart(int powers) {
    return powers > 1 ? OpeningStart + IconStep * static_cast<float>(powers) + IconSlide : OpeningStart + IconSlide;
}

void CharacterDiscoveryScreenView::OnEnable() {
    // The quit and the use button share one handler and both equip; the UseButton setting decides
    // which of them is shown. Only the close button answers no.
    _quitButton->Click.Subscribe(this, &CharacterDiscoveryScreenView::OnQuitClicked);
    _useButton->Click.Subscribe(this, &CharacterDiscoveryScreenView::OnQuitClicked);
    _closeButton->Click.Subscribe(this, &CharacterDiscoveryScreenView::OnClosePressed);
    _buttonPrevPower->Click.Subscribe(this, &CharacterDiscoveryScreenView::OnPreviousPowerPressed);
    _buttonNextPower->Click.Subscribe(this, &CharacterDiscoveryScreenView::OnNextPowerPressed);
    const bool useButton = CharactersManager::Config().UseButton;
    _useButtonContainer->Owner().SetActive(useButton);
    _quitButton->Owner().SetActive(!useButton);
    _powerStackContainer->SetAnchoredPosition({0.f, useButton ? 48.f : 0.f});
    _powerSwipeDetector->OnSwipe.Subscribe(this, &CharacterDiscoveryScreenView::OnPowerSwiped);
    for (int i = 0; i < PowerSlots; ++i) {
        // Capturing i by value gives each dot its own slot number.
        _dotsButtons[i]->Click.Subscribe(this, [this, i] { OnDotPressed(i); });
    }
}

void CharacterDiscoveryScreenView::OnDisable() {
    _quitButton->Click.Unsubscribe(this, &CharacterDiscoveryScreenView::OnQuitClicked);
    _useButton->Click.Unsubscribe(this, &CharacterDiscoveryScreenView::OnQuitClicked);
    _closeButton->Click.Unsubscribe(this, &CharacterDiscoveryScreenView::OnClosePressed);
    _buttonPrevPower->Click.Unsubscribe(this, &CharacterDiscoveryScreenView::OnPreviousPowerPressed);
    _buttonNextPower->Click.Unsubscribe(this, &CharacterDiscoveryScreenView::OnNextPowerPressed);
    if (_powerSwipeDetector) {
        _powerSwipeDetector->OnSwipe.Unsubscribe(this, &CharacterDiscoveryScreenView::OnPowerSwiped);
    }
    for (const Handle<UIButtonView>& dot : _dotsButtons) {
        if (dot) {
            // The dots were subscribed with lambdas, which no member pointer can name, so all that
            // this view has on them is dropped.
            dot->Click.UnsubscribeAll(this);
        }
    }
}

// LoadCharacter comes before PrepareOpeningSequence because it fills _powers, whose size decides
// whether the dots are shown. An earlier onComplete that is still waiting is replaced without
// being called. The rotator stays off until EndOpening activates it.
void CharacterDiscoveryScreenView::Open(const Handle<CharacterModel>& discoveredCharacter, Answer onComplete,
                                        bool skipDelays) {
    _content->SetActive(true);
    _onComplete = std::move(onComplete);
    ServiceController::Get<CharactersManager>()->EnsurePowersConfigurationLoaded();
    LoadCharacter(discoveredCharacter);
    PrepareOpeningSequence();
    _characterRotator->SetEnabled(false);
    if (skipDelays) {
        // Only the waiting is skipped; the timeline itself still plays at normal speed.
        ScheduleOpening(0.f, 0.f, 1.f);
    } else {
        ScheduleOpening(OpeningLaunchDelay, DiscoverTriggerDelay, 1.f);
    }
}

// Both delays are worked out from the full constants and start again from now: a timelinePosition
// of 2 leaves 1.2 s to the launch and 1.25 s to the trigger. From 3.25 on, both are zero. The
// faster time scale acts on the timeline, not on these delays.
void CharacterDiscoveryScreenView::FastForwardOpening(float timelinePosition) {
    if (!_openingLaunch.IsActive()) {
        return;
    }
    ScheduleOpening(std::max(0.f, OpeningLaunchDelay - timelinePosition),
                    std::max(0.f, DiscoverTriggerDelay - timelinePosition), FastForwardOpeningTimeScale);
}

void CharacterDiscoveryScreenView::LoadCharacter(const Handle<CharacterModel>& character) {
    _carousel->LoadSkin(character->ViewConfig().Skin, LifetimeToken());
    const CharacterRarityType rarity = character->Config().Rarity;
    const CharacterRarityViewConfig* view = CharactersUtils::GetCharacterRarityViewConfig(rarity);
    const bool legendary = rarity == CharacterRarityType::Legendary;
    // Without a view for the rarity, the halo and the page keep what they had, and the rarity
    // label below turns white.
    if (view) {
        _pageBackgroundHalo->SetSprite(Art::Get(view->CharacterPageBackgroundHalo));
        _pageBackground->SetColor(view->CharacterLevelColor);
    }
    _pageBackgroundPattern->Owner().SetActive(!legendary);
    _prismEffect->Owner().SetActive(legendary);
    RectTransform& page = RectTransform::Of(_pageBackground->Owner());
    // The page's lower edge sits a quarter of the way up for Rare and halfway up for the others;
    // the zero offset puts it exactly on that anchor.
    page.SetAnchorMin({0.f, rarity == CharacterRarityType::Rare ? 0.25f : 0.5f});
    page.SetOffsetMin({0.f, 0.f});
    _classBadge->Setup(character->Config().Class);
    _characterNameBackground->SetRarity(rarity);

    const std::string name = character->ViewConfig().Name();
    _characterNameLabel->SetText(legendary ? CharacterInfosScreenView::FormatLegendaryName(name) : name);
    // The number of the enum is part of the translation key, so Epic asks for cp_rarity_2.
    // Renumbering the enum would pick other texts.
    const std::string rarityText =
        Localization::Translate(FormatText("CharacterPowers/cp_rarity_{0}", static_cast<int>(rarity)));
    _characterRarityLabel->SetText(legendary ? CharacterInfosScreenView::FormatLegendaryLabel(rarityText) : rarityText);
    _characterRarityLabel->SetColor(view ? view->CharacterLevelColor : Colors::White);

    // There may be at most PowerSlots powers: the loop below stops at the slots, but LayOutStack
    // and the opening timeline index the slot arrays by the number of powers.
    _powers = character->GetPowerModels();
    _focusedPower = 0;
    for (int i = 0; i < PowerSlots; ++i) {
        const bool shown = i < static_cast<int>(_powers.size());
        _powerDots[i]->Owner().SetActive(shown);
        _powerStack[i]->Owner().SetActive(shown);
        if (shown) {
            const PowerViewConfigBase* power = _powers[i]->ViewConfig();
            // A power with no view config, or with an empty icon name, gets the fallback icon.
            _powerIcons[i]->SetSprite(
                Art::Get(power && !power->Icon.empty() ? std::string_view(power->Icon) : FallbackIcon));
        }
    }
    // With one power there is nothing to browse.
    _buttonPrevPower->Owner().SetActive(_powers.size() > 1);
    _buttonNextPower->Owner().SetActive(_powers.size() > 1);
    // Zero seconds snaps the cards into place without a tween. The description is written fully
    // transparent, and turns opaque in the callback at OpeningStart.
    LayOutStack(0.f);
    RefreshPowerDescription(0.f);
}

// Shows the text of the focused power, or nothing when there are no powers. Power 0 is white and
// the later ones take LockedTint. The alpha goes into the label's colour and is separate from that
// of _descriptionGroup, which the transitions fade, so both have to be above zero for the text to
// be seen.
void CharacterDiscoveryScreenView::RefreshPowerDescription(float alpha) {
    if (_powers.empty()) {
        _powerDescriptionLabel->SetText({});
        return;
    }
    const PowerType type = _powers[_focusedPower]->Type();
    TextFormatHelper::ApplyRightToLeftText(*_powerDescriptionLabel, CharactersUtils::GetPowerDescription(type));
    const Color tint = _focusedPower == 0 ? Colors::White : LockedTint;
    _powerDescriptionLabel->SetColor(tint.WithAlpha(alpha));
}

// Sets the state from which the opening animates. Whatever is hidden, shrunk or blocked here has
// to be brought back by LaunchOpeningSequence or EndOpening. The class badge, for one, is put at
// 225 - 150 = 75 and later slides to 225.
void CharacterDiscoveryScreenView::PrepareOpeningSequence() {
    RectTransform& badge = RectTransform::Of(_classGroup->Owner());
    Transforms::SetAnchoredX(badge, ClassRestX - ClassSlide);
    _pageBackgroundHalo->Owner().SetLocalScale({0.5f, 0.5f, 1.f});
    _characterNameLabel->Owner().SetLocalScale({0.5f, 0.5f, 1.f});
    _powerDotsGroup->Owner().SetActive(_powers.size() > 1);
    _powerSwipeDetector->SetEnabled(false);
    // Set before the launch is even scheduled, so that arrows and dots are ignored during the wait
    // too.
    _animating = true;
    for (const Handle<CanvasGroup>& group :
         {_pedestal, _pedestalShadow, _nameGroup, _classGroup, _rarityGroup, _newLabelGroup, _powerDotsGroup,
          _powerStackGroup, _descriptionGroup, _exitButtonGroup, _useButtonGroup}) {
        group->SetAlpha(0.f);
    }
    for (const Handle<CanvasGroup>& icon : _powerIconGroups) {
        icon->SetAlpha(0.f);
    }
    _exitButtonGroup->SetBlocksRaycasts(false);
    _pageBackgroundHalo->Owner().SetActive(false);
    _pageBackgroundDots->Owner().SetActive(false);
    _activePowerDot->Owner().SetActive(false);
    _closeButton->Owner().SetActive(false);
    for (const Handle<Node>& blocker : _inputBlockers) {
        blocker->SetActive(true);
    }
}

// Kills both pending calls first, so a fast-forward replaces the schedule instead of adding a
// second launch. With the normal delays the trigger follows the launch by 0.05 s.
void CharacterDiscoveryScreenView::ScheduleOpening(float launchDelay, float discoverDelay, float timeScale) {
    _openingLaunch.Kill();
    _discoverTrigger.Kill();
    _discoverTrigger = DelayCall(
        discoverDelay, [this] { _carousel->FocusedPedestal()->pedestalAnimator->SetTrigger(DiscoverTrigger); });
    _openingLaunch = DelayCall(launchDelay, [this, timeScale] {
        // Cleared before the launch, so that FastForwardOpening finds the wait over and leaves the
        // running timeline alone.
        _openingLaunch = {};
        LaunchOpeningSequence(timeScale);
    });
}

// Starts the pedestal lights, the halo, the dots and the emission circle as tweens of their own,
// then builds the main timeline. timeScale applies to that timeline alone: in a fast-forward the
// halo still takes its 0.5 s to fade in, while the name begins to appear after 1.25 / 2 = 0.625 s.
void CharacterDiscoveryScreenView::LaunchOpeningSequence(float timeScale) {
    const Handle<CharacterPedestal> pedestal = _carousel->FocusedPedestal();
    pedestal->EmitClouds();
    Tween::Sequence()
        .Join(Tween::Fade(*pedestal->backLight, 0.5f, 0.15f).Ease(Ease::OutCubic))
        .Join(Tween::Fill(*pedestal->backLight, 1.f, 0.15f).Ease(Ease::OutCubic))
        .Join(Tween::Fade(*pedestal->frontLight, 1.f, 0.15f).Ease(Ease::OutCubic))
        .Join(Tween::Fill(*pedestal->frontLight, 1.f, 0.15f).Ease(Ease::OutCubic))
        .Link(Owner());
    _pageBackgroundHalo->Owner().SetActive(true);
    _pageBackgroundHalo->SetAlpha(0.f);
    Tween::Fade(*_pageBackgroundHalo, 0.85f, 0.5f).Ease(Ease::OutSine).OnComplete(this, [this] {
        // The pulse gets the alpha at which the fade ended before it is enabled, so that the halo
        // carries on from there.
        _haloPulse->OverrideInitialAlpha(0.85f);
        _haloPulse->SetEnabled(true);
    });
    Tween::Scale(_pageBackgroundHalo->Owner(), 1.f, 0.5f).Ease(Ease::OutQuart);
    _pageBackgroundDots->Owner().SetActive(true);
    _pageBackgroundDots->SetAlpha(0.f);
    Tween::Fade(*_pageBackgroundDots, 0.8f, 0.5f).Ease(Ease::OutSine);
    // Put back to full alpha and normal size first, since the tweens below leave it transparent
    // and five times as large.
    _emissionCircle->SetAlpha(1.f);
    _emissionCircle->Owner().SetLocalScale(Vector3(1.f));
    Tween::Scale(_emissionCircle->Owner(), 5.f, 0.5f).Ease(Ease::OutCubic);
    Tween::Fade(*_emissionCircle, 0.f, 0.5f).Ease(Ease::Linear);
    for (const Handle<ParticleImage>& effect : _idleVfx) {
        effect->Play();
    }

    const int count = static_cast<int>(_powers.size());
    RectTransform& classRect = RectTransform::Of(_classGroup->Owner());
    auto timeline =
        Tween::Sequence()
            .Insert(0.f, Tween::Fade(*_pedestal, 1.f, 0.3f))
            .Insert(0.f, Tween::Fade(*_pedestalShadow, 1.f, 0.3f))
            .InsertCallback(1.f, this,
                            [this] {
                                // The view can be empty at this point, and then the celebration is
                                // skipped.
                                if (const Handle<SkinView>& view = _carousel->FocusedSkinView()) {
                                    view->PlayCelebration();
                                }
                            })
            .InsertCallback(
                OpeningStart, this,
                [this] {
                    _carousel->FocusedPedestal()->RunIdleLights(true);
                    _activePowerDot->Owner().SetActive(true);
                    // The marker starts on the first dot to match _focusedPower, which
                    // LoadCharacter has set to 0.
                    RectTransform::Of(_activePowerDot->Owner()).SetAnchoredPosition(DotPlace(_powerDots[0]));
                })
            .Insert(OpeningStart, Tween::Fade(*_nameGroup, 1.f, 0.3f).Ease(Ease::OutQuint))
            .Insert(OpeningStart, Tween::Fade(*_rarityGroup, 1.f, 0.3f).Ease(Ease::OutQuint))
            .Insert(OpeningStart, Tween::Fade(*_classGroup, 1.f, 0.3f).Ease(Ease::OutQuint))
            .Insert(OpeningStart, Tween::AnchoredMoveX(classRect, ClassRestX, 0.3f).Ease(Ease::OutCubic))
            .Insert(OpeningStart, Tween::Scale(_characterNameLabel->Owner(), 1.f, 0.3f).Ease(Ease::OutBack))
            .Insert(OpeningStart, Tween::PunchScale(_rarityGroup->Owner(), {0.15f, 0.15f, 0.f}, 0.4f, 6))
            .Insert(OpeningStart, Tween::Fade(*_powerDotsGroup, 1.f, 0.3f).Ease(Ease::OutCubic))
            .Insert(OpeningStart, Tween::Fade(*_powerStackGroup, 1.f, 0.3f).Ease(Ease::OutCubic))
            .Insert(OpeningStart, Tween::Fade(*_descriptionGroup, 1.f, 0.3f).Ease(Ease::OutCubic))
            .InsertCallback(OpeningStart, this, [this] { RefreshPowerDescription(1.f); });
    // The icons come in one after another. Icon 2, for example, fades in from 1.45 and slides from
    // -100 to 0 between 1.55 and 1.85.
    if (count > 1) {
        for (int i = 0; i < count; ++i) {
            RectTransform& icon = *_powerIconTransform[i];
            Transforms::SetAnchoredX(icon, IconStartX);
            const float at = OpeningStart + IconStep * static_cast<float>(i);
            timeline = timeline.Insert(at, Tween::Fade(*_powerIconGroups[i], 1.f, 0.3f).Ease(Ease::OutCubic))
                           .Insert(at + IconStep, Tween::AnchoredMoveX(icon, 0.f, 0.3f).Ease(Ease::OutCubic));
        }
    } else if (count == 1) {
        // A single icon is not moved to IconStartX, so it fades in where it stands. With no powers
        // neither branch runs, and the end phase still starts at 1.55.
        timeline = timeline.Insert(OpeningStart, Tween::Fade(*_powerIconGroups[0], 1.f, 0.3f).Ease(Ease::OutCubic));
    }
    const float end = EndPhaseStart(count);
    timeline = timeline.Insert(end, Tween::Fade(*_exitButtonGroup, 1.f, 0.15f).Ease(Ease::OutCubic))
                   .Insert(end, Tween::PunchScale(_exitButtonGroup->Owner(), {0.2f, 0.2f, 1.f}, 0.15f, 10, 1.f))
                   .Insert(end, Tween::Fade(*_useButtonGroup, 1.f, 0.15f).Ease(Ease::OutCubic))
                   .Insert(end, Tween::PunchScale(_useButtonGroup->Owner(), {0.2f, 0.2f, 1.f}, 0.15f, 10, 1.f))
                   .InsertCallback(end, this, [this] { _closeButton->Owner().SetActive(true); })
                   .Insert(end, Tween::PunchScale(_closeButton->Owner(), {0.2f, 0.2f, 1.f}, 0.15f, 10, 1.f))
                   .Insert(end, Tween::Fade(*_newLabelGroup, 1.f, 0.15f));
    // The last tweens finish 0.15 s after the end phase starts. With four powers EndOpening
    // therefore runs at 1.95 + 0.15 = 2.1 s, or after 1.05 s at a time scale of 2.
    timeline.TimeScale(timeScale).Target(*this).Link(Owner()).OnComplete(this, [this] { EndOpening(); });
}

// Lifts the locks that PrepareOpeningSequence and Open put on. It runs only when the timeline
// completes, so until then the blockers stay up and the powers can't be browsed.
void CharacterDiscoveryScreenView::EndOpening() {
    _exitButtonGroup->SetBlocksRaycasts(true);
    _openingLaunch = {};
    _animating = false;
    for (const Handle<Node>& blocker : _inputBlockers) {
        blocker->SetActive(false);
    }
    _powerSwipeDetector->SetEnabled(true);
    _characterRotator->Activate();
}

// Places the cards by their distance behind the focused one, wrapping round at the end. With three
// powers and the focus on 1, card 1 goes to 0, card 2 to -9 and card 0 to -18. With no powers the
// loops don't run, so the remainder is never taken by zero.
void CharacterDiscoveryScreenView::LayOutStack(float seconds) const {
    const int count = static_cast<int>(_powers.size());
    for (int i = 0; i < count; ++i) {
        // The card `i` steps behind the focused one sits `i` steps lower.
        RectTransform& card = *_powerStack[(_focusedPower + i) % count];
        const float y = -PowerStackVerticalStep * static_cast<float>(i);
        if (seconds <= 0.f) {
            Transforms::SetAnchoredY(card, y);
        } else {
            Tween::AnchoredMoveY(card, y, seconds);
        }
    }
    if (seconds <= 0.f) {
        for (int i = count - 1; i >= 0; --i) {
            _powerStack[(_focusedPower + i) % count]->Owner().SetSiblingIndex(0);
        }
    }
}

// A swipe to the left moves to the next power. The focus stops at both ends although the stack of
// cards wraps round, and a swipe past an end makes no sound.
void CharacterDiscoveryScreenView::OnPowerSwiped(LayoutAxis axis, bool towardLeft) {
    if (axis != HorizontalAxis || _powers.empty() || _animating) {
        return;
    }
    const int count = static_cast<int>(_powers.size());
    if (towardLeft && _focusedPower + 1 < count) {
        ++_focusedPower;
    } else if (!towardLeft && _focusedPower > 0) {
        --_focusedPower;
    } else {
        return;
    }
    ServiceController::Get<AudioManager>()->Play("ScreenSwipe");
    BumpSelectedPower(towardLeft);
}

// Keeps to the same limits as a swipe, but plays no sound here.
void CharacterDiscoveryScreenView::OnPreviousPowerPressed() {
    if (_animating || _focusedPower <= 0) {
        return;
    }
    --_focusedPower;
    BumpSelectedPower(false);
}

void CharacterDiscoveryScreenView::OnNextPowerPressed() {
    if (_animating || _focusedPower + 1 >= static_cast<int>(_powers.size())) {
        return;
    }
    ++_focusedPower;
    BumpSelectedPower(true);
}

// Animates a move by one power; the caller must have changed _focusedPower already. Going forward,
// the card that slides out is the one just left: with four powers and the focus now on 1, that is
// (1 + 3) % 4 = 0. Going back, it is the newly focused card.
void CharacterDiscoveryScreenView::BumpSelectedPower(bool up) {
    UpdateActiveDotAndLabel();
    const int count = static_cast<int>(_powers.size());
    const int swapped = up ? (_focusedPower + count - 1) % count : _focusedPower;
    RectTransform& card = *_powerStack[swapped];
    Tween::Sequence()
        .Join(Tween::AnchoredMoveX(card, CardSlideX, 0.1f).Ease(Ease::OutCubic))
        .InsertCallback(PowerTransitionDuration, this,
                        [this, swapped, up] {
                            // The card is out by 0.1 s, changes its sibling order at 0.2 s and
                            // only then slides back, so the reordering happens while it is off to
                            // the side.
                            Node& node = _powerStack[swapped]->Owner();
                            node.SetSiblingIndex(up ? 0 : static_cast<int>(node.Parent()->Children().size()) - 1);
                        })
        .Insert(PowerTransitionDuration, Tween::AnchoredMoveX(card, 0.f, 0.1f).Ease(Ease::OutCubic))
        .Target(*this);
    LayOutStack(PowerTransitionDuration);
}

// Goes straight to the pressed power. A neighbour is handed to BumpSelectedPower; a longer jump
// slides out all the cards passed on the way together. A press on the current power, or on a slot
// without a power, does nothing.
void CharacterDiscoveryScreenView::JumpTo(int pressedPower) {
    const int count = static_cast<int>(_powers.size());
    if (_animating || pressedPower == _focusedPower || pressedPower >= count) {
        return;
    }
    // Drops a swipe in progress, so that the same touch can't also move the focus.
    _powerSwipeDetector->CancelOngoingSwipe();
    UIFeedback::Play(HapticGroups::UiDefaultClick, "Tap");
    const int previous = _focusedPower;
    _focusedPower = pressedPower;
    if (std::abs(pressedPower - previous) == 1) {
        BumpSelectedPower(pressedPower > previous);
        return;
    }
    UpdateActiveDotAndLabel();
    std::vector<int> moved;
    if (pressedPower > previous) {
        // Forward, these are the cards left behind: a jump from 0 to 3 moves 0, 1 and 2.
        for (int i = previous; i < pressedPower; ++i) {
            moved.push_back(i);
        }
    } else {
        // Backward, the target card is included and the one just left is not: a jump from 3 to 1
        // moves 2 and 1.
        for (int i = previous - 1; i >= pressedPower; --i) {
            moved.push_back((i + count) % count);
        }
    }
    auto sequence = Tween::Sequence();
    for (const int index : moved) {
        sequence = sequence.Join(Tween::AnchoredMoveX(*_powerStack[index], CardSlideX, 0.1f).Ease(Ease::OutCubic))
                       .Insert(PowerTransitionDuration,
                               Tween::AnchoredMoveX(*_powerStack[index], 0.f, 0.1f).Ease(Ease::OutCubic));
    }
    sequence
        .InsertCallback(PowerTransitionDuration, this,
                        [this, count] {
                            for (int i = count - 1; i >= 0; --i) {
                                _powerStack[(_focusedPower + i) % count]->Owner().SetSiblingIndex(0);
                            }
                        })
        .Target(*this);
    // This tweens only the height of the cards while the sequence tweens their x, so both can run
    // on one card at once.
    LayOutStack(PowerTransitionDuration);
}

// Blocks further browsing while the marker and the description fade out for 0.1 s and back in for
// 0.1 s, then allows it again.
void CharacterDiscoveryScreenView::UpdateActiveDotAndLabel() {
    _animating = true;
    const Vector2 target = DotPlace(_powerDots[_focusedPower]);
    Tween::Sequence()
        .Join(Tween::Fade(*_activePowerDot, 0.f, 0.1f).Ease(Ease::OutCubic))
        .Join(Tween::Fade(*_descriptionGroup, 0.f, 0.1f).Ease(Ease::OutCubic))
        .AppendCallback(this,
                        [this, target] {
                            // The marker moves and the text changes between the two fades, when
                            // both are invisible, so neither is seen to jump.
                            RectTransform::Of(_activePowerDot->Owner()).SetAnchoredPosition(target);
                            RefreshPowerDescription(1.f);
                        })
        .Append(Tween::Fade(*_activePowerDot, 1.f, 0.1f))
        .Join(Tween::Fade(*_descriptionGroup, 1.f, 0.1f))
        .Ease(Ease::InCubic)
        .Target(*this)
        .OnComplete(this, [this] { _animating = false; });
}

// Gives the answer at most once for each Open. A second press finds no callback and goes on to
// OnClose alone.
void CharacterDiscoveryScreenView::SendAnswer(bool equip) {
    // Taken out of the member before the call, so that a callback that leads back here can't be
    // run again. A moved-from std::function is left in an unspecified state, hence the explicit
    // null.
    const Answer answer = std::move(_onComplete);
    _onComplete = nullptr;
    if (answer) {
        answer(equip);
    }
    OnClose();
}

// The quit button arrives here as well, through OnQuitClicked, so quitting also means equipping.
void CharacterDiscoveryScreenView::OnEquipPressed() {
    SendAnswer(true);
}

void CharacterDiscoveryScreenView::OnClosePressed() {
    SendAnswer(false);
}

// Shrinks the character away, shows the header again and closes the chest's popup. The skin view,
// the header and the popup may each be absent, and the remaining steps still run.
void CharacterDiscoveryScreenView::OnClose() {
    if (const Handle<SkinView>& view = _carousel->FocusedSkinView()) {
        // The cosmetic effects are switched off before the view starts to shrink.
        view->SetCharacterCosmeticVFXEnabled(false);
        Tween::Scale(view->Owner(), 0.f, 0.15f).Ease(Ease::OutCubic).Target(*this);
    }
    if (const auto header = ServiceController::TryGet<HeaderView>()) {
        header->Show(true, false, false, 0.2f);
    }
    // Unless the chest's owner has closed it already, as it does when it asked for the answer.
    if (const auto ui = ServiceController::TryGet<UIController>(); ui && ui->TryGetOpenPopup<PowersChestPopupView>()) {
        ui->ClosePopup<PowersChestPopupView>(/*notifyPopupClosed=*/true, /*useTransition=*/true);
    }
}

} // namespace Corvel
