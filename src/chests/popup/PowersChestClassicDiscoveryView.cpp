/*
 * Plays the reveal of a classic chest, from the closed chest to the skin on its pedestal. SetData
 * stores and unlocks the skin, Tap opens the chest or passes over it, and ShowSkinContent then
 * swaps the chest for the skin and calls Reveal. The stages share one main token source, so
 * starting a stage ends the wait of the one before. Close forgets the revealed chest, then either
 * restarts the view for the next classic chest in the queue or hides the popup. SetData has to
 * come before Tap, because _skinId decides what is revealed, worn and forgotten.
 */
#include "chests/popup/PowersChestClassicDiscoveryView.h"

#include "appservices/audio/AudioManager.h"
#include "characters/CharactersManager.h"
#include "chests/ChestsController.h"
#include "chests/PowersChestController.h"
#include "chests/popup/PowersChestPopupView.h"
#include "core/services/ServiceController.h"
#include "core/signals/EventBus.h"
#include "engine/animation/Animator.h"
#include "engine/async/Waits.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/effects/GradientEffect.h"
#include "engine/particles/ParticleImage.h"
#include "engine/render/Screen.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/tween/Tween.h"
#include "features/FeatureManager.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/chapters/ChaptersV1Config.h"
#include "meta/chapters/scene/CollectionView.h"
#include "meta/levelend/country/SkinDisplayView.h"
#include "meta/missions/FirstWeekController.h"
#include "meta/missions/RareSkinMission.h"
#include "meta/missions/RareSkinsUnlockManager.h"
#include "meta/offers/DynamicSpecialOfferController.h"
#include "powers/core/CharacterPowersConfig.h"
#include "sdk/analytics/TrackingHelper.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"
#include "ui/components/UIFeedback.h"
#include "ui/components/buttons/UIButtonView.h"

#include <algorithm>

namespace Corvel {

namespace {

constexpr AnimatorId OpenTrigger = "Open";
constexpr AnimatorId ClassicDiscover = "ClassicDiscover";
constexpr float TopAreaRestY = -289.5f;
/// The family strip reveals the new character once it stands on its pedestal.
constexpr float CollectionRevealDelay = 1.15f;
constexpr float MissionWithButtonY = -412.f;

bool UseButton() {
    return CharactersManager::Config().UseButton;
}

} // namespace

void PowersChestClassicDiscoveryView::OnEnable() {
    _button->Click.Subscribe(this, &PowersChestClassicDiscoveryView::Close);
    _closeButton->Click.Subscribe(this, &PowersChestClassicDiscoveryView::Close);
    _useButton->Click.Subscribe(this, &PowersChestClassicDiscoveryView::Equip);
    Appear();
    // The two ways out exclude each other: with UseButton on, the container of the equip button
    // shows and the plain button is hidden, and the other way round with it off. The close button
    // is left as it is.
    _useButtonContainer->SetActive(UseButton());
    _button->Owner().SetActive(!UseButton());
}

void PowersChestClassicDiscoveryView::OnDisable() {
    // Clearing both flags lets the view start as a closed chest when it is next enabled. Dropping
    // the subscriptions keeps a second OnEnable from making one click run Close twice.
    _isOpening = false;
    _isOpened = false;
    _button->Click.UnsubscribeAll(this);
    _closeButton->Click.UnsubscribeAll(this);
    _useButton->Click.UnsubscribeAll(this);
}

void PowersChestClassicDiscoveryView::Appear() {
    _isOpened = false;
    AudioManager::TryPlay("CharChestAppear");
    for (const Handle<Label>& text : {_tapToOpen, _className}) {
        // Tap fades these labels out, so the next chest has to end any such fade before it
        // restores the colour; otherwise the fade would go on and hide the words again.
        Tween::KillAll(*text);
        text->SetColor(Colors::White);
    }
}

void PowersChestClassicDiscoveryView::OffsetChestOrigin(const std::array<Vector3, 4>& corners) {
    // The resting place is read before the chest is moved, since it is where the tween must end.
    // The chest starts at the mean of the corners, lowered by the popup's offset: corners (0,0),
    // (4,0), (4,2) and (0,2) give (2,1) before lowering. Its z stays that of the resting place.
    const Vector3 target = _chestRoot->Position();
    Vector3 mean{0.f};
    for (const Vector3& corner : corners) {
        mean += corner / 4.f;
    }
    _chestRoot->SetPosition({mean.x, mean.y - PowersChestPopupView::ChestInitialVerticalOffset, target.z});
    Tween::Move(*_chestRoot, target, PowersChestPopupView::ChestAppearanceDuration).Ease(Ease::OutCubic);
}

void PowersChestClassicDiscoveryView::ShowOriginOf(const std::string& skinId) {
    // A skin that the player bought comes as what it was bought as, not as a chest won.
    const std::string_view origin =
        DynamicSpecialOfferController::IsBoughtSkin(skinId) ? "SpecialOffer/Title" : "Shop/ClassicChest";
    _className->SetTerm(origin);
    _rarityLabel->SetTerm(origin);
}

void PowersChestClassicDiscoveryView::SetData(const std::string& skinId) {
    _skinId = skinId;
    // This must run before CustomizeForChapter1, which replaces the text of _rarityLabel with the
    // season's name for a chapter skin.
    ShowOriginOf(skinId);
    const Handle<SkinController> skins = ServiceController::Get<SkinController>();
    // The skin is unlocked here, before the player taps, so the unlock does not depend on the
    // reveal being watched to its end. It is not made current by this call, because wearing it is
    // decided separately below.
    skins->UnlockSkinById(skinId, "", {.IgnoreNotification = true, .SetAsCurrent = false, .ShowChallengeSource = true});
    const CharacterPowersConfig& config = CharactersManager::Config();
    const auto characters = ServiceController::TryGet<CharactersManager>();
    // The limit holds back automatic wearing only when the config asks for it and CanShowPowers is
    // true; without a CharactersManager there is no limit. With UseButton on, the skin is not worn
    // here at all, as the player chooses through Equip.
    const bool limited = config.LimitClassicAutoEquip && characters && characters->CanShowPowers();
    if (config.ClassicAutoEquip && !limited && !config.UseButton) {
        skins->SetCurrentSkin(skinId);
    }
    const auto& order = FeatureManager::Configuration().Chapters.Config().FamilySkinsOrder;
    // Only a skin listed in the family order gets the chapter's look and tracking. The flag passed
    // to tracking is true for the last one: in a list of three, the third skin sends true and the
    // first two send false.
    const auto found = std::ranges::find(order, skinId);
    if (found != order.end()) {
        CustomizeForChapter1(skinId);
        TrackingHelper::TrackChapterCharacterUnlocked(skinId, std::next(found) == order.end());
    }
}

void PowersChestClassicDiscoveryView::CustomizeForChapter1(const std::string& targetSkinId) {
    if (const auto chapters = ServiceController::TryGet<ChaptersController>()) {
        _rarityLabel->SetText(chapters->SeasonName());
    }
    // The season's sky over its ground, as behind the chapter's road.
    _backdrop->SetColor(Colors::White);
    const Color ground = ChaptersController::ChapterGround().Evaluate(1.f);
    // An effect already on the backdrop is recoloured, so a repeated call does not stack a second
    // gradient on it.
    if (const auto gradient = _backdrop->Owner().Get<GradientEffect>()) {
        gradient->SetFirstColor(ChaptersController::ChapterHorizon());
        gradient->SetSecondColor(ground);
    } else {
        _backdrop->Owner().Add<GradientEffect>(ChaptersController::ChapterHorizon(), ground);
    }
    _topAreaGradient->SetFirstColor(ChaptersController::HeaderLeftColor());
    _topAreaGradient->SetSecondColor(ChaptersController::HeaderRightColor());
    _topAreaGradient->Owner().SetActive(true);
    // Reveal reads this flag to decide whether the collection should uncover its hidden entry, so
    // the flag goes together with the Setup call that gives the collection its target.
    _isChapterSkin = true;
    _collection->Setup(targetSkinId);
}

Node& PowersChestClassicDiscoveryView::TapToOpenWords() const {
    return _tapToOpen->Owner();
}

void PowersChestClassicDiscoveryView::Tap(bool skipChest) {
    // This is set at the tap, before the skin is visible. _isOpening is narrower: it holds only
    // while an unskipped chest is waiting to open.
    _isOpened = true;
    if (skipChest) {
        // No chest to tap: its title and prompt would show under the flash until the skin comes out.
        _chestContent->SetActive(false);
        _chestAnimator->Owner().SetActive(false);
        _vfx->SetActive(false);
        _vfxBg->SetActive(false);
        _instantVfx->SetActive(true);
    } else {
        _chestAnimator->Owner().SetActive(true);
        _chestAnimator->SetTrigger(OpenTrigger);
        _vfx->SetActive(true);
        _vfxBg->SetActive(true);
        _instantVfx->SetActive(false);
        for (const Handle<Label>& text : {_tapToOpen, _className}) {
            Tween::KillAll(*text);
            Tween::Fade(*text, 0.f, 0.1f).Target(*text);
        }
        AudioManager::TryPlay("Tap");
    }
    // The task runs on by itself, so Tap returns before the skin content is shown.
    OnChestOpen(skipChest).Forget();
}

Task<> PowersChestClassicDiscoveryView::OnChestOpen(bool skipChest) {
    const CancellationToken token = InitMainTokenSource(LifetimeToken());
    if (skipChest) {
        AudioManager::TryPlay("FamilySkinUnlock");
        co_await Wait::NextFrame(token);
        ShowSkinContent(true);
        co_return;
    }
    AudioManager::TryPlay(ClassicChestOpenSound);
    _isOpening = true;
    // Unscaled time keeps the wait at 1.35 seconds even when the game's time is slowed or stopped.
    // SkipToFullScreenFlash can act during this wait and no later.
    co_await Wait::UnscaledSeconds(ChestOpenDelaySeconds, token);
    _isOpening = false;
    ShowSkinContent(false);
}

void PowersChestClassicDiscoveryView::SkipToFullScreenFlash() {
    if (!_isOpening) {
        return;
    }
    // The flag is cleared here because the wait in OnChestOpen is about to be cancelled and will
    // not reach its own reset. A second call then returns at the check above.
    _isOpening = false;
    if (const auto audio = ServiceController::TryGet<AudioManager>()) {
        audio->Stop(ClassicChestOpenSound);
    }
    AudioManager::TryPlay("FamilySkinUnlock");
    _vfx->SetActive(false);
    _instantVfx->SetActive(true);
    FlashAsync().Forget();
}

Task<> PowersChestClassicDiscoveryView::FlashAsync() {
    // Taking a new token ends the wait in OnChestOpen, without which ShowSkinContent would run a
    // second time. The wait that replaces it is 1.35 - 1.2 = 0.15 seconds, so a skip half a second
    // after the tap shows the skin at about 0.65 seconds.
    const CancellationToken token = InitMainTokenSource(LifetimeToken());
    co_await Wait::UnscaledSeconds(ChestOpenDelaySeconds - FullScreenFlashDelaySeconds, token);
    ShowSkinContent(false);
}

void PowersChestClassicDiscoveryView::ShowSkinContent(bool skipChest) {
    _powersChestPopupView->HideInputBlocker();
    const Rect safe = Screen::SafeArea();
    // The lower bound keeps the division below from running into a scale of zero.
    const float scale = std::max(0.001f, Owner().WorldScale().x);
    // The part of the screen above the safe area is turned from pixels into the view's units. With
    // a screen 2400 high, a safe area from 60 with height 2240 and a scale of 2, that is 100 / 2 =
    // 50, and the bar starts at 136 before it slides down to its rest.
    const float startY = (static_cast<float>(Screen::Height()) - (safe.height + safe.y)) / scale + 86.f;
    _topArea->SetAnchoredPosition({0.f, startY});
    Tween::AnchoredMoveY(*_topArea, TopAreaRestY, 0.3f).Delay(0.35f).Link(_topArea->Owner());
    _chestContent->SetActive(false);
    _skinContent->Owner().SetActive(true);
    // Close fades this group to 0 when another chest follows, so it has to be made opaque again
    // for the next skin.
    _skinContent->SetAlpha(1.f);
    Reveal(skipChest);
}

void PowersChestClassicDiscoveryView::Reveal(bool skipChest) {
    // A reveal that comes in its place ends the waits of this one.
    InitMainTokenSource(LifetimeToken());
    _skinDisplay->Clear();
    UIFeedback::Play(HapticGroups::Impact);
    _vfxBg->SetActive(false);
    // Close shrinks and hides the holder, so both are undone here before a skin is shown on it.
    _skinHolder->SetLocalScale(Vector3(1.f));
    _skinHolder->SetActive(true);
    _missionInfo->SetActive(true);
    _pedestalAnimator->SetTrigger(ClassicDiscover);
    if (!skipChest) {
        _speedLines->Play();
    }
    _clouds->Play();
    if (_isChapterSkin) {
        _collection->RevealHiddenEntry(CollectionRevealDelay);
    }
    // The mission text starts hidden, and RevealAsync brings it back if it finds a hint. If the
    // skin cannot be found, the rest of the scene still plays without a name or hint being set.
    _missionContainer->Owner().SetActive(false);
    if (const auto skins = ServiceController::TryGet<SkinController>()) {
        if (const Handle<SkinModel> skin = skins->TryGetSkinById(_skinId)) {
            RevealAsync(skin).Forget();
        }
    }
}

Task<> PowersChestClassicDiscoveryView::RevealAsync(Handle<SkinModel> skin) {
    // During the first week the hint names the onboarding mission that paid this chest.
    std::string hint;
    if (FirstWeekController::Ongoing()) {
        if (const auto week = ServiceController::TryGet<FirstWeekController>()) {
            hint = week->MissionDescriptionForSkin(skin->Id(), /*checkObtained=*/true);
        }
    }
    // The rare skin mission is asked only when the first week gave no text. If both come up empty,
    // the container stays hidden.
    if (hint.empty()) {
        if (const auto unlocks = ServiceController::TryGet<RareSkinsUnlockManager>()) {
            if (const Handle<RareSkinMission> mission = unlocks->GetMissionForSkin(skin->Id())) {
                hint = mission->Description();
            }
        }
    }
    if (!hint.empty()) {
        _missionContainer->Owner().SetActive(true);
        _missionText->SetText(hint);
    }
    if (UseButton()) {
        _missionContainer->SetAnchoredPosition({0.f, MissionWithButtonY});
    }
    // The name and the hint are set before the await, so they do not have to wait for the skin
    // display to finish.
    _skinName->SetText(skin->Title());
    co_await _skinDisplay->SetSkin(skin, SkinShowMode::InitialReveal, SkinLODType::High,
                                   ServiceController::Get<SkinController>()->GetCurrentOutfitId(skin->Id()));
}

void PowersChestClassicDiscoveryView::ForgetRevealedChests() const {
    // The player has seen this skin: no chest of it is left to show, and the cache it came from is spent. Until then a
    // game cut off keeps the chest, so that the skin it gave is shown at the next start. Chests stored and not queued
    // (an earlier run's, or one granted now and shown later) stay stored.
    ServiceController::Get<ChestsController>()->ForgetChestsOfSkin(_skinId);
    const Handle<PowersChestController> cards = ServiceController::Get<PowersChestController>();
    cards->SetCachedChestJson({});
    cards->SetCachedChestPrizeId(0);
}

void PowersChestClassicDiscoveryView::Equip() {
    // Wearing the skin ends in Close, so this button also forgets the chest and moves on to the
    // next one.
    ServiceController::Get<SkinController>()->SetCurrentSkin(_skinId);
    Close();
}

void PowersChestClassicDiscoveryView::Close() {
    // The forgetting goes by _skinId, so it has to happen while that still names the skin just
    // seen, before the popup is given the next one.
    ForgetRevealedChests();
    const Handle<ChestsController> chests = ServiceController::Get<ChestsController>();
    // A chest of another type at the head of the queue is left there, and the popup hides just as
    // it does when the queue is empty.
    if (!chests->PendingChests.empty() && chests->PendingChests.front()->Chest() == ChestType::Classic) {
        _vfx->SetActive(false);
        // The prize is held in a reference of its own because pop_front removes the queue's
        // element, while the skin is still needed by the two calls after it.
        const Ref<ChestPrize> head = chests->PendingChests.front();
        chests->PendingChests.pop_front();
        _powersChestPopupView->Reshow(head->Skin);
        EventBus::FireCharacterChestOpened(ChestType::Classic, head->Skin, false);
        // Appear clears _isOpened and restores the labels, so the next chest waits for a tap of
        // its own. The chest is switched on while the old skin content still fades over 0.2
        // seconds.
        Appear();
        _chestContent->SetActive(true);
        _chestAnimator->Owner().SetActive(true);
        const Handle<CanvasGroup> content = _skinContent;
        Tween::Fade(*content, 0.f, 0.2f).OnComplete(this, [content] { content->Owner().SetActive(false); });
    } else {
        _powersChestPopupView->Hide();
    }
    Node& skin = *_skinHolder;
    // Any tween still running on the holder would compete with the shrink that follows.
    Tween::KillAll(skin);
    const Handle<Node> holder = _skinHolder;
    Tween::Scale(skin, 0.f, 0.1f).Link(skin).OnComplete(this, [holder] {
        // The scale goes back to 1 in the same step that hides the holder, so it is not seen at
        // full size and is ready for the next skin.
        holder->SetLocalScale(Vector3(1.f));
        holder->SetActive(false);
    });
}

void PowersChestClassicDiscoveryView::OnDispose() {
    AsyncBehaviour::OnDispose();
    if (_skinDisplay) {
        _skinDisplay->Clear();
    }
}

} // namespace Corvel
