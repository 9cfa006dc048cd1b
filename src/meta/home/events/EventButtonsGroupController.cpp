/*
 * Connects features with their home buttons and keeps the group sorted and placed. Build creates
 * the buttons and watches them, BindFeatures hands them to the features that own them, and
 * UnbindFeatures takes them back, on disposal too. Button events and a one-second tick merely
 * raise a flag, and the late update does the sorting. When the progression mode changes, the
 * container's upper edge slides to its new offset.
 */
#include "meta/home/events/EventButtonsGroupController.h"

#include "core/services/ServiceController.h"
#include "engine/canvas/RectTransform.h"
#include "engine/math/Vector.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "engine/tween/Ease.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/events/collecttowin/CollectToWinController.h"
#include "meta/events/killtowin/KillToWinController.h"
#include "meta/events/teambattle/TeamBattleController.h"
#include "meta/home/HomeController.h"
#include "meta/home/events/EventButtonView.h"
#include "meta/home/events/EventButtonsView.h"
#include "meta/home/events/HomeEventButtonBinding.h"
#include "meta/offers/DynamicSpecialOfferController.h"
#include "skins/outfits/CharacterOutfitsController.h"
#include "ui/kit/Containers.h"

#include <algorithm>
#include <utility>

namespace Corvel {

namespace {

constexpr float TopOffset = -235.f;
constexpr float UpdateInterval = 1.f;
constexpr float OffsetSeconds = 0.3f;

// The upper edge drops by 235 in World mode when the home screen has meta buttons; in other cases
// the offset is 0.
Vector2 UpperOffsetIn(ProgressionMode mode) {
    const bool makesRoom = mode == ProgressionMode::World && ServiceController::Get<HomeController>()->HasMetaButtons;
    return {0.f, makesRoom ? TopOffset : 0.f};
}

} // namespace

Ref<EventButtonsGroupController> EventButtonsGroupController::Build(Node& parent) {
    const auto container = Kit::Group(parent, "Events");
    auto& group = container.Add<EventButtonsGroupController>();
    group._container = container;
    group._eventButtons = EventButtonsView::Build(container);
    // Marks instead of sorting at once, so that several buttons initialised in one frame share a
    // single sort.
    const auto markPending = [&group](const auto&) { group._isPendingRefresh = true; };
    for (const Handle<EventButtonView>& button : group._eventButtons->Buttons()) {
        button->OnButtonInitialized.Subscribe(&group, markPending);
        button->OnButtonDestroyed.Subscribe(&group, markPending);
    }
    return group;
}

void EventButtonsGroupController::OnStart() {
    if (const auto chapters = ServiceController::TryGet<ChaptersController>()) {
        chapters->MainMenuSwapped.Subscribe(this, &EventButtonsGroupController::OnProgressionModeChanged);
    }
}

template <class Feature>
void EventButtonsGroupController::Bind(EventId eventId) {
    const auto owner = ServiceController::TryGet<Feature>().template As<IHomeEventButtonOwner>();
    // With either side absent nothing is recorded, so UnbindFeatures later visits just the owners
    // that were given a button.
    if (const auto button = GetEventButton(eventId); button && owner) {
        _bindings.push_back({owner, button});
        owner->BindHomeButton(button);
    }
}

void EventButtonsGroupController::BindFeatures() {
    // With bindings in place a second call does nothing, so a feature registered later is picked
    // up only after UnbindFeatures. If nothing was bound, the list is still empty and the next
    // call tries again.
    if (!_bindings.empty()) {
        return;
    }
    Bind<TeamBattleController>(EventId::TeamBattle);
    Bind<KillToWinController>(EventId::KillToWin);
    Bind<CollectToWinController>(EventId::CollectToWinSummer);
    Bind<DynamicSpecialOfferController>(EventId::DynamicSpecialOffer);
    Bind<CharacterOutfitsController>(EventId::CharacterOutfits);
}

void EventButtonsGroupController::UnbindFeatures() {
    // The list is emptied before the owners are called, so a nested call finds nothing left to
    // unbind.
    for (const Binding& binding : std::exchange(_bindings, {})) {
        if (binding.Owner) {
            binding.Owner->UnbindHomeButton(binding.Button);
        }
    }
}

Handle<EventButtonView> EventButtonsGroupController::GetEventButton(EventId eventId) const {
    const auto& buttons = _eventButtons->Buttons();
    // A destroyed button can stay in the list until the next sort, hence the check before its id
    // is read.
    const auto found =
        std::ranges::find_if(buttons, [=](const auto& button) { return button && button->GetEventId() == eventId; });
    return found == buttons.end() ? nullptr : *found;
}

void EventButtonsGroupController::OnUpdate() {
    // Unscaled, so the tick goes on while game time is slowed or stopped.
    _timeElapsed += Time::UnscaledDelta();
    if (_timeElapsed >= UpdateInterval) {
        _timeElapsed = 0.f;
        _isPendingRefresh = true;
        _eventButtons->TryAnimateRandomActiveButton();
    }
}

void EventButtonsGroupController::OnLateUpdate() {
    // The flag is cleared before the sort, so a request raised during it is kept for the next late
    // update.
    if (std::exchange(_isPendingRefresh, false)) {
        _eventButtons->SortByEndDate();
    }
}

void EventButtonsGroupController::UpdateButtonsOffset() const {
    // Sets the offset at once, where a change of mode slides to it.
    _container->SetOffsetMax(UpperOffsetIn(ChaptersController::CurrentMode()));
}

void EventButtonsGroupController::SetHorizontalOffset(float offset, bool animated) const {
    _eventButtons->SetHorizontalOffset(offset, animated);
}

void EventButtonsGroupController::OnProgressionModeChanged(ProgressionMode mode) {
    const auto move = [this](Vector2 offset) { _container->SetOffsetMax(offset); };
    // The running slide is stopped first, or both would write the same offset. The new one starts
    // from wherever the container stands now.
    _offsetSequence.Kill();
    _offsetSequence =
        Tween::Value(this, _container->OffsetMax(), UpperOffsetIn(mode), OffsetSeconds, move).Ease(Ease::OutBack);
}

} // namespace Corvel
