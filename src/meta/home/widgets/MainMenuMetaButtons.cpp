/*
 * Creates the two side buttons when they are missing, decides whether the left side needs a
 * placeholder, and moves both sides with the progression mode. TryInitialize may run many times,
 * since the buttons' lock and unlock events call it again. The mode moves each side's slot while
 * SetHorizontalOffset slides the layout around it, so the two movements add up instead of
 * overwriting each other.
 */
#include "meta/home/widgets/MainMenuMetaButtons.h"

#include "core/services/ServiceController.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RectTransform.h"
#include "engine/tween/Ease.h"
#include "features/FeatureManager.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/home/widgets/SlideSideways.h"
#include "meta/missions/XPRoadMainMenuButton.h"
#include "online/lobby/PartyModeButton.h"
#include "online/party/VovedAdezidConfig.h"

#include <utility>

namespace Corvel {

namespace {

constexpr float ChapterShift = 200.f;
constexpr float LeaveSeconds = 0.2f;
constexpr float ReturnSeconds = 0.3f;

const VovedAdezidConfig& PartyConfig() {
    return FeatureManager::Configuration().VovedAdezid.Config();
}

// Alpha alone would leave an invisible slot that still takes taps, so input is switched together
// with it.
void PlaceSlot(CanvasGroup& slot, float x, bool isShown) {
    slot.SetInteractable(isShown);
    slot.SetBlocksRaycasts(isShown);
    slot.SetAlpha(isShown ? 1.f : 0.f);
    RectTransform::Of(slot.Owner()).SetAnchoredPosition({x, 0.f});
}

} // namespace

void MainMenuMetaButtons::OnStart() {
    if (const auto chapters = ServiceController::TryGet<ChaptersController>()) {
        chapters->MainMenuSwapped.Subscribe(this, &MainMenuMetaButtons::OnProgressionModeChanged);
    }
}

bool MainMenuMetaButtons::TryInitialize() {
    CreateButtons();
    const bool showsParty = _partyButton && _partyButton->IsPartyButtonVisible();
    // Needs no null check, unlike the party button, because CreateButtons builds this one
    // unconditionally.
    const bool showsXp = _xpButton->IsXpButtonVisible();
    // A locked party's card says how it opens; a button that is merely not there yet leaves its side empty.
    SetPlaceholder(_left, showsXp && !showsParty && PartyConfig().IsEnabled);
    // Also ends a swap that is still running and snaps both slots to the current mode.
    ApplyProgressionMode(ChaptersController::CurrentMode());
    return showsParty || showsXp;
}

void MainMenuMetaButtons::CreateButtons() {
    const auto refresh = [this] { TryInitialize(); };
    if (!_partyButton && PartyConfig().CanUseFriends()) {
        _partyButton = PartyModeButton::Build(_left.Slot->Owner());
        _partyButton->Unlocked.Subscribe(this, refresh);
        _partyButton->Locked.Subscribe(this, refresh);
    }
    if (!_xpButton) {
        _xpButton = XPRoadMainMenuButton::Build(_right.Slot->Owner());
        _xpButton->Unlocked.Subscribe(this, refresh);
    }
}

void MainMenuMetaButtons::SetPlaceholder(Side& side, bool isShown) {
    if (isShown && !side.Placeholder) {
        side.Placeholder = BuildPlaceholder(side.Slot->Owner());
    } else if (!isShown && side.Placeholder) {
        // The exchange empties the handle, so a later request to show builds a new placeholder.
        Destroy(*std::exchange(side.Placeholder, nullptr));
    }
}

void MainMenuMetaButtons::ApplyProgressionMode(ProgressionMode mode) {
    _swapSequence.Kill();
    const bool isWorld = mode == ProgressionMode::World;
    // These are copies of the sides, which is enough here because their handles lead to the same
    // nodes.
    for (const Side& side : {_left, _right}) {
        // Outside the world mode both slots rest nearer the middle: the left at 200, the right at
        // -200.
        PlaceSlot(*side.Slot, isWorld ? 0.f : side.Inwards * ChapterShift, isWorld);
    }
}

void MainMenuMetaButtons::OnProgressionModeChanged(ProgressionMode mode) {
    _swapSequence.Kill();
    // The final call settles what the tweens leave out: on leaving, they only move and fade the
    // slots, and it is this that turns their input off.
    _swapSequence = Tween::Sequence().Link(Owner()).OnComplete(this, [this, mode] { ApplyProgressionMode(mode); });
    for (const Side& side : {_left, _right}) {
        RectTransform& rect = RectTransform::Of(side.Slot->Owner());
        const float shifted = side.Inwards * ChapterShift;
        if (mode == ProgressionMode::World) {
            // Opaque and tappable from the start, since the return animates the position only.
            PlaceSlot(*side.Slot, shifted, /*isShown=*/true);
            _swapSequence.Insert(0.f, Tween::AnchoredMoveX(rect, 0.f, ReturnSeconds).Ease(Ease::OutBack));
        } else {
            _swapSequence.Insert(0.f, Tween::AnchoredMoveX(rect, shifted, LeaveSeconds));
            _swapSequence.Insert(0.f, Tween::Fade(*side.Slot, 0.f, LeaveSeconds));
        }
    }
}

void MainMenuMetaButtons::SetHorizontalOffset(float offset, bool animated) {
    for (const Side& side : {_left, _right}) {
        // A positive offset moves both sides outwards: 300 puts the left layout at -300 and the
        // right one at 300.
        SlideSideways(*side.Layout, -side.Inwards * offset, animated);
    }
}

} // namespace Corvel
