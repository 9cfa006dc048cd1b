/*
 * Runs the quick respawn as one sequence: cover, short pause, revive, uncover, short pause, report
 * the end. The revive is asked for while the cover is fully closed. At the end the controller is
 * told, and the sequence closes the popup itself only when there is no controller.
 */
#include "gameplay/arena/tutorial/QuickRespawnPopupView.h"

#include "core/logging/VandorLogger.h"
#include "core/services/ServiceController.h"
#include "engine/scene/Template.h"
#include "gameplay/arena/tutorial/QuickRespawnController.h"
#include "gameplay/arena/tutorial/QuickRespawnPopupMask.h"

namespace Corvel {
namespace {

constexpr float RespawnDelay = 0.1f;

} // namespace

Ref<QuickRespawnPopupView> QuickRespawnPopupView::Build(Node& parent) {
    Draft root(parent, "QuickRespawn");
    auto& view = root->Add<QuickRespawnPopupView>();
    view._mask = QuickRespawnPopupMask::Build(view.CreateContent(nullptr));
    return root.Wake(view);
}

void QuickRespawnPopupView::OnOpen() {
    StartRespawnSequence().Forget();
}

Task<> QuickRespawnPopupView::StartRespawnSequence() {
    const UILease inputBlock = AcquireInputBlock();
    const CancellationToken token = InitMainTokenSource(LifetimeToken());
    co_await _mask->ShowAsync();
    co_await Delay(RespawnDelay, token);

    const auto controller = ServiceController::TryGet<QuickRespawnController>();
    if (controller) {
        controller->TryQuickRespawn();
    } else {
        VandorLogger::LogError("QuickRespawnPopupController is not valid when trying to respawn!");
    }

    co_await _mask->HideAsync();
    co_await Delay(RespawnDelay, token);
    if (controller) {
        controller->OnRespawnSequenceComplete();
    } else {
        Close();
    }
}

Task<> QuickRespawnPopupView::HideMaskAsync() {
    // The mask animates under a token source of its own, so this stops just the delays; a show
    // still running is stopped by the HideAsync below.
    ClearMainTokenSource();
    return _mask->Owner().ActiveSelf() ? _mask->HideAsync() : Task<>();
}

} // namespace Corvel
