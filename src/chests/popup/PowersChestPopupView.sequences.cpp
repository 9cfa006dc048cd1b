/*
 * Plays the popup's timed sequences as coroutines: opening the chest and dealing its cards, paying
 * out currencies, and flying a new character's card into the discovery. The opening and the flight
 * each run in a helper that returns true when the player cut it short. A snap method then sets the
 * state the helper would have ended in, so the steps that follow are the same either way. A
 * cancelled lifetime is kept apart from a skip and ends the sequence. The list of cards links the
 * steps: PopulateCards fills it in the order of the model, and dealing, paying and the reveal read
 * it.
 */
#include "chests/popup/PowersChestPopupView.h"

#include "appservices/audio/AudioManager.h"
#include "characters/discovery/CharacterDiscoveryScreenView.h"
#include "characters/model/CharacterModel.h"
#include "chests/PowersChestController.h"
#include "chests/popup/PowersChestCardView.h"
#include "chests/popup/PowersChestView.h"
#include "core/services/ServiceController.h"
#include "economy/CurrenciesController.h"
#include "economy/header/HeaderView.h"
#include "engine/animation/Animator.h"
#include "engine/async/Waits.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/particles/ParticleImage.h"
#include "engine/scene/Node.h"
#include "skins/model/SkinModel.h"
#include "ui/components/UIFeedback.h"

#include <algorithm>

namespace Corvel {

namespace {

// These triggers and the state names below must match the chest's animator table. Triggers start
// an opening, and the states are played directly to jump to its end.
constexpr AnimatorId OpenTrigger = "Open";
constexpr AnimatorId OpenWithCharTrigger = "OpenWithChar";
constexpr AnimatorId ChestOpenState = "ChestOpen";
constexpr AnimatorId ChestOpenWithCharState = "ChestOpenWithChar";
// The rush emits as many particles a second as the chest holds cards, up to this limit: 25 cards
// give 25, and 200 give 70.
constexpr float MaxCardParticlesPerSecond = 70.f;
/// Between the count-downs of two currency cards, and between their bursts of coins.
constexpr float CurrencyCardInterval = 0.3f;
constexpr float CardDealSeconds = 0.5f;

// Any class without a case of its own gets the paint art.
const char* ClassArt(CharacterClassType type) {
    switch (type) {
    case CharacterClassType::Shield:
        return "classes/shield";
    case CharacterClassType::Speed:
        return "classes/speed";
    case CharacterClassType::Vision:
        return "classes/vision";
    default:
        return "classes/paint";
    }
}

void StopSound(std::string_view name) {
    if (const auto audio = ServiceController::TryGet<AudioManager>()) {
        audio->Stop(name);
    }
}

} // namespace

// Running fades are stopped first, or a fade-out still under way would pull against the new
// fade-in. The fade starts from the current alpha.
void PowersChestPopupView::PlayRush(CharacterRarityType rarity) {
    Tween::KillAll(*_rushBackground);
    _rushBackground->Owner().SetActive(true);
    Tween::Fade(*_rushBackground, 1.f, 0.2f);
    _effects[3]->Play();
    ShowRushSprite(rarity);
}

// The index is held to the last colour, so with four colours a rarity value of 6 uses number 3.
// Classic is sent to the first colour instead of being clamped. The image is switched on again
// because the character reveal turns it off at its end.
void PowersChestPopupView::ShowRushSprite(CharacterRarityType rarity) {
    const auto index = std::min<std::size_t>(static_cast<std::size_t>(rarity), _rushColors.size() - 1);
    _rushBackgroundImage->SetColor(rarity == CharacterRarityType::Classic ? _rushColors[0] : _rushColors[index]);
    _rushBackgroundImage->Owner().SetActive(true);
}

// Needs OpenModelData to be set. Taps stay off until the cards are dealt and the prompt to go on
// has begun to show.
Task<> PowersChestPopupView::ChestOpenSequence() {
    _canTap = false;
    // The grid is told the number of cards before any is dealt, because SortCards asks it for
    // their slots.
    _layoutController->Initialize(static_cast<int>(OpenModelData->Characters.size()));
    PopulateCards();
    PlayRush(OpenModelData->Rarity);
    const bool skipped = co_await ChestOpenAsync();
    // The popup is going away in this case, so nothing below may touch its nodes.
    if (LifetimeToken().IsCancelled()) {
        co_return;
    }
    EndSkippableStep();
    if (skipped) {
        SnapToCardsLanding();
    }
    // Cleared after the snap, which still needs the list to stop pending calls. In a full run they
    // have all fired by now: the last is due at 1.4 s of 2.5, or at 3.3 s of 4.2 with a new
    // character.
    _chestOpenDelayCalls.clear();
    // Kept and awaited further down, so the rush can fade without waiting for the last card.
    Task<> dealing = SortCards();
    co_await Wait::UnscaledSeconds(0.35f, LifetimeToken());
    Tween::Fade(*_rushBackground, 0.f, 0.2f);
    _spiral->SetActive(false);
    co_await std::move(dealing);
    _canTap = true;
}

// Returns true if the player skipped and false if the opening ran to its end. If the popup's
// lifetime is cancelled, the exception goes on to the caller.
Task<bool> PowersChestPopupView::ChestOpenAsync() {
    const bool withNew = OpenModelData->HasNewCharacter;
    try {
        // Declared outside the branches because they begin the skippable part at different times,
        // while the last wait uses the token of either.
        CancellationToken skip;
        if (!withNew) {
            skip = BeginSkippableStep();
            AudioManager::TryPlay("CharChestOpen");
            _chestAnimator->SetTrigger(OpenTrigger);
            // Timed to the ChestOpen clip: the art changes at 0.45 s, while the body swells from
            // 0.8 to 1.2. The fade begins as the clip ends at 0.8 s and takes 0.6 s, so the chest
            // is moved unseen at 1.4 s and fades in again at its new height.
            _chestOpenDelayCalls.push_back(Tween::DelayedCall(this, 0.45f, [this] { _chestView->SetOpened(true); }));
            _chestOpenDelayCalls.push_back(Tween::DelayedCall(this, 0.8f, [this] { _chestView->FadeOut(0.6f); }));
            _chestOpenDelayCalls.push_back(Tween::DelayedCall(this, 1.4f, [this] {
                _chestView->MoveChest(ChestOpenedLocalY, 0.2f, 0.4f, Ease::OutCubic);
                _chestView->FadeIn(0.5f);
            }));
            co_await Wait::UnscaledSeconds(1.5f, skip);
        } else {
            AudioManager::TryPlay("CharChestOpenNew");
            _spiral->SetActive(true);
            _chestAnimator->SetTrigger(OpenWithCharTrigger);
            _effects[3]->Play();
            // The longer clip swells from 1.4 to 1.7 s, so the art changes within that time. The
            // fade from 2.5 s lasts 0.8 s, and the chest is moved at 3.3 s.
            _chestOpenDelayCalls.push_back(Tween::DelayedCall(this, 1.6f, [this] { _chestView->SetOpened(true); }));
            _chestOpenDelayCalls.push_back(
                Tween::DelayedCall(this, 1.5f, [this] { _chestView->Highlight(); }, /*ignoreTimeScale=*/false));
            _chestOpenDelayCalls.push_back(Tween::DelayedCall(this, 2.5f, [this] { _chestView->FadeOut(0.8f); }));
            _chestOpenDelayCalls.push_back(Tween::DelayedCall(this, 3.3f, [this] {
                _chestView->MoveChest(ChestOpenedLocalY, 0.f, 0.4f, Ease::OutCubic);
                _chestView->FadeIn(0.5f);
            }));
            // The character flies into the chest before the opening can be skipped.
            co_await Wait::UnscaledSeconds(SpiralCardInChestTime, LifetimeToken());
            skip = BeginSkippableStep();
            // The time already spent on the flight is taken off, so this branch lasts 3.2 seconds
            // in all whatever the flight takes.
            co_await Wait::UnscaledSeconds(3.2f - SpiralCardInChestTime, skip);
        }
        _canPlayHaptic = false;
        const float rate = std::min(static_cast<float>(OpenModelData->Cards), MaxCardParticlesPerSecond);
        _effects[3]->Effect().rateOverTime = {rate, rate};
        _effects[3]->Play();
        _chestUiElements->SetActive(false);
        co_await Wait::UnscaledSeconds(1.f, skip);
    } catch (const OperationCancelled&) {
        // A skip and a closing popup both arrive as a cancelled wait. The lifetime token tells
        // them apart, and just the skip counts as a result.
        if (LifetimeToken().IsCancelled()) {
            throw;
        }
        co_return true;
    }
    co_return false;
}

void PowersChestPopupView::SnapToCardsLanding() {
    // A call left running would disturb the snapped chest: after a skip at 0.5 s, for example, the
    // fade-out due at 0.8 s would still hide it.
    for (const Tween& call : _chestOpenDelayCalls) {
        call.Kill();
    }
    const bool withNew = OpenModelData->HasNewCharacter;
    StopSound(withNew ? "CharChestOpenNew" : "CharChestOpen");
    AudioManager::TryPlay("CharChestSkip");
    // Plays the state from its end, so the body takes its final pose at once and not through the
    // whole clip.
    _chestAnimator->Play(withNew ? ChestOpenWithCharState : ChestOpenState, 1.f);
    _chestView->SnapChest(ChestOpenedLocalY);
    _chestView->SetOpened(true);
    _effects[3]->StopAndClear();
    Tween::KillAll(*_rushBackground);
    // Full alpha, as after PlayRush's own fade, because ChestOpenSequence goes on to fade the rush
    // out.
    _rushBackground->SetAlpha(1.f);
    _canPlayHaptic = false;
    _chestUiElements->SetActive(false);
}

// Builds the cards in the model's order, so that index i fits both the entry and its slot. It
// appends without clearing, so the list has to be empty beforehand. Cards stay inactive until they
// are dealt.
void PowersChestPopupView::PopulateCards() {
    for (const PowersChestCharacterModel& entry : OpenModelData->Characters) {
        const Ref<PowersChestCardView> card = PowersChestCardView::Build(_cardsContainer->Owner());
        card->SetData(entry, LifetimeToken());
        card->Owner().SetActive(false);
        cards.push_back(card);
    }
}

Task<> PowersChestPopupView::SortCards() {
    const CancellationToken token = LifetimeToken();
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const Handle<PowersChestCardView>& card = cards[i];
        const Handle<RectTransform> slot = _layoutController->GetLayoutItem(static_cast<int>(i));
        Node& node = card->Owner();
        node.SetActive(true);
        // Without a slot the card still appears, but stays where it was built.
        if (slot) {
            Tween::Move(node, slot->Owner().Position(), CardDealSeconds).Ease(Ease::OutBack);
        }
        UIFeedback::Play(HapticGroups::UiSmallImpact);
        // Much shorter than the half second a card travels, so several are in flight together.
        // With nine cards the last sets off after about 0.56 s and lands at about 1.06 s.
        co_await Wait::UnscaledSeconds(0.07f, token);
        // A new character's card is expected to be last in the list. It is not animated here,
        // because the reveal takes it from its slot.
        const bool isRevealedCard = OpenModelData->HasNewCharacter && i + 1 == cards.size();
        if (!isRevealedCard) {
            card->Animate(token).Forget();
        }
    }
    // Set once the last card has been sent off, while it may still be moving and a second before
    // the prompt appears.
    _cardsRevealed = true;
    co_await Wait::UnscaledSeconds(1.f, token);
    _tapToContinue->Owner().SetActive(true);
    Tween::Fade(*_tapToContinue, 1.f, 0.3f);
}

// Pays first and shows the count-down afterwards, so a skip can shorten the show without changing
// what is paid. Taps are switched off here and not switched back on.
Task<> PowersChestPopupView::AddCurrencies(CancellationToken skipToken) {
    _canTap = false;
    const bool anyCurrency =
        std::ranges::any_of(cards, [](const Handle<PowersChestCardView>& card) { return card->Data().IsCurrency; });
    if (anyCurrency) {
        if (const auto header = ServiceController::TryGet<HeaderView>()) {
            header->Show(false, false, false, 0.2f);
        }
    }
    // Everything is paid on this frame, and the cached chest remembers it, so that neither closing the popup
    // during the count-down nor a restart before the chest is done loses the coins or pays them twice.
    if (anyCurrency && !OpenModelData->CurrenciesGranted) {
        // Moves the bursts 0.3 seconds apart, at 0, 0.3 and 0.6 for three currency cards, to keep
        // them in step with the count-downs below.
        float delay = 0.f;
        for (const Handle<PowersChestCardView>& card : cards) {
            if (card->Data().IsCurrency) {
                CurrenciesController::AddCurrency(
                    card->Data().Currency, Placement::character_chest,
                    {.HudOptions = CurrencyHudOptions::BurstParticles(card->Owner(), delay)});
                delay += CurrencyCardInterval;
            }
        }
        OpenModelData->CurrenciesGranted = true;
        ServiceController::Get<PowersChestController>()->MarkCurrenciesGranted();
    }
    // Runs even if the coins were granted earlier, so a chest that is resumed still shows its
    // count-down without paying again.
    for (const Handle<PowersChestCardView>& card : cards) {
        if (!card->Data().IsCurrency) {
            continue;
        }
        card->Countdown();
        co_await SkippableDelay(CurrencyCardInterval, skipToken);
    }
    if (anyCurrency) {
        co_await SkippableDelay(0.45f, skipToken);
    }
}

// From the chest, the card leaves the last slot with the icon it already shows. Otherwise it grows
// from the lower start at 0.3 of its size.
Task<> PowersChestPopupView::CharacterRevealSequence(bool fromChest, CancellationToken skipToken) {
    _canTap = false;
    // Lets AttachCursorCardToScreen do its work once in this reveal.
    _isCursorCardAttached = false;
    HideHeader(0.f);
    AudioManager::TryPlay("CharChestCardReveal");
    OpenDiscovery(/*skipDelays=*/false);
    // The rush goes over the discovery with the card, and the card's growth uncovers the discovery.
    _rushBackground->Owner().SetParent(_revealLayer, /*keepWorldPose=*/false);
    // First among its siblings, so the rush lies behind the cursor card in the same layer.
    _rushBackground->Owner().SetSiblingIndex(0);
    PlayRush(OpenModelData->Rarity);
    Tween::Fade(*_cardsContainer, 0.f, 0.3f);

    const Handle<RectTransform> start =
        fromChest && !OpenModelData->Characters.empty()
            ? _layoutController->GetLayoutItem(static_cast<int>(OpenModelData->Characters.size()) - 1)
            : _cardStartingRect;
    Node& cursor = _cursorCardGroup->Owner();
    cursor.SetActive(true);
    _cursorCardGroup->SetAlpha(0.f);
    Tween::Fade(*_cursorCardGroup, 1.f, 0.1f);
    Node& inner = _cursorCardInner->Owner();
    if (start) {
        const Vector3 from = start->Owner().Position();
        inner.SetPosition({from.x, from.y, inner.Position().z});
    }
    // Stays null unless a dealt card can lend its icon.
    Ref<Sprite> preloaded;
    if (fromChest && !cards.empty()) {
        preloaded = cards.back()->SkinIcon();
    } else {
        inner.SetLocalScale(Vector3(0.3f));
    }
    if (_newCharacter && _newCharacter->Character) {
        const Handle<CharacterModel>& character = _newCharacter->Character;
        _cursorCard->SetData(character->ViewConfig().Skin, ClassArt(character->Config().Class), preloaded,
                             character->Config().Rarity);
    }
    const bool skipped = co_await CardRevealAsync(fromChest, skipToken);
    if (LifetimeToken().IsCancelled()) {
        co_return;
    }
    EndSkippableStep();
    if (skipped) {
        SnapToCardTransition(fromChest);
    }
    // The card grows to fill the screen.
    const Handle<RectTransform> innerRect = _cursorCardInner;
    // The card's anchors span its parent by now, so the offsets are its distances from the edges.
    // Halfway through they are half as large, and at zero the card fills the parent. They have to
    // be read after the attach step, which in a full run comes about 1.95 seconds into the reveal.
    const Vector2 fromMin = innerRect->OffsetMin();
    const Vector2 fromMax = innerRect->OffsetMax();
    Tween::Progress(this, 0.7f, [innerRect, fromMin, fromMax](float t) {
        innerRect->SetOffsets(fromMin * (1.f - t), fromMax * (1.f - t));
    }).Ease(Ease::InOutSine);
    co_await Wait::UnscaledSeconds(0.1f, LifetimeToken());
    Tween::Fade(*_rushBackground, 0.f, 0.5f);
    co_await Wait::UnscaledSeconds(0.1f, LifetimeToken());
    _cursorCard->FadeOut(0.2f);
    _rushBackgroundImage->Owner().SetActive(false);
}

// Returns true on a skip, as ChestOpenAsync does. The waits add up to CardTransitionStartTime, the
// point to which a skip moves the discovery forward.
Task<bool> PowersChestPopupView::CardRevealAsync(bool fromChest, CancellationToken token) {
    Node& inner = _cursorCardInner->Owner();
    try {
        co_await Wait::UnscaledSeconds(0.1f, token);
        const Vector3 centre = Owner().Position();
        Tween::Move(inner, {centre.x, centre.y, inner.Position().z}, fromChest ? 1.6f : 0.9f)
            .Ease(fromChest ? Ease::InOutCubic : Ease::OutBack);
        // The card is largest at about 1.7 s, and the chest's parts are switched off behind it
        // then. It settles back to 1.4 by about 1.95 s, and is attached after that so the scaling
        // is over.
        Tween::Scale(inner, 1.65f, 1.6f).Ease(Ease::InOutCubic).OnComplete(this, [this, &inner] {
            HideChestElements();
            Tween::Scale(inner, 1.4f, 0.25f).Ease(Ease::OutBack).OnComplete(this, [this] {
                AttachCursorCardToScreen();
                _effects[3]->Play();
            });
        });
        co_await Wait::UnscaledSeconds(0.2f, token);
        // Three whole turns, so the card ends facing the front. They run from 0.3 to 1.7 s and end
        // together with the growth.
        Tween::LocalRotate(inner, Vector3(0.f, 1080.f, 0.f), 1.4f, RotateMode::Exact).Ease(Ease::InOutCirc);
        co_await Wait::UnscaledSeconds(0.9f, token);
        // Comes at 1.2 s, while the card is still turning.
        _cursorCard->RequestReveal();
        co_await Wait::UnscaledSeconds(0.6f, token);
        _effects[1]->Play();
        StretchCursorCard();
        // The waits before this one come to 1.8 seconds: 0.1, 0.2, 0.9 and 0.6.
        co_await Wait::UnscaledSeconds(CardTransitionStartTime - 1.8f, token);
    } catch (const OperationCancelled&) {
        if (LifetimeToken().IsCancelled()) {
            throw;
        }
        co_return true;
    }
    co_return false;
}

// Sets directly what the flight's tweens and their completion steps would have left behind. Tweens
// are stopped before values are set, or they would overwrite them on a later frame.
void PowersChestPopupView::SnapToCardTransition(bool fromChest) {
    StopSound("CharChestCardReveal");
    AudioManager::TryPlay("Tap");
    if (fromChest) {
        AudioManager::TryPlay("CharChestCardSkip");
        Tween::DelayedCall(this, 1.f, [] { AudioManager::TryPlay("FamilySkinReveal"); }, /*ignoreTimeScale=*/false);
    }
    _characterDiscoveryView->FastForwardOpening(CardTransitionStartTime);
    Tween::KillAll(*_rushBackground);
    _rushBackground->SetAlpha(1.f);
    Tween::KillAll(*_cardsContainer);
    _cardsContainer->SetAlpha(0.f);
    Tween::KillAll(*_cursorCardGroup);
    _cursorCardGroup->SetAlpha(1.f);
    Node& inner = _cursorCardInner->Owner();
    Tween::KillAll(inner);
    const Vector3 centre = Owner().Position();
    inner.SetPosition({centre.x, centre.y, inner.Position().z});
    inner.SetLocalScale(Vector3(1.4f));
    // No rotation, which looks the same as the end of the three whole turns.
    inner.SetLocalRotation(Quaternion(1.f, 0.f, 0.f, 0.f));
    HideChestElements();
    StretchCursorCard();
    // Comes after the position and scale are set, because it keeps the card's place as it finds
    // it. If the skip came after the flight had attached the card, this does nothing.
    AttachCursorCardToScreen();
    _cursorCard->Reveal();
}

void PowersChestPopupView::HideChestElements() {
    _backgroundImage->Owner().SetActive(false);
    _chestUiElements->SetActive(false);
    _chestView->Owner().SetActive(false);
    _tapToContinue->Owner().SetActive(false);
}

// Changes the anchors alone. AttachCursorCardToScreen follows later and clears the size left over
// from the old ones.
void PowersChestPopupView::StretchCursorCard() {
    RectTransform::Of(_cursorCardGroup->Owner()).SetAnchors({0.f, 0.f}, {1.f, 1.f});
}

// Makes the inner card's anchors span the group without a visible change, so that the growth can
// work on its offsets. It runs once for each reveal, since both the flight and a skip can reach
// it.
void PowersChestPopupView::AttachCursorCardToScreen() {
    if (std::exchange(_isCursorCardAttached, true)) {
        return;
    }
    RectTransform::Of(_cursorCardGroup->Owner()).SetSizeDelta(Vector2(0.f));
    RectTransform& inner = *_cursorCardInner;
    // Size and position are read before the anchors change and put back afterwards, since new
    // anchors would otherwise resize and shift the card.
    const Vector2 size = inner.GetRect().Size();
    const Vector3 local = inner.Owner().LocalPosition();
    inner.SetAnchors({0.f, 0.f}, {1.f, 1.f});
    inner.SetSize(size);
    inner.Owner().SetLocalPosition(local);
}

} // namespace Corvel
