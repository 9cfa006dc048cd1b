/*
 * Routes progress reports to the missions of the week's current day and drops buffered progress
 * when a scope ends. The weekly controller supplies the day and is marked dirty when something has
 * to be saved; without it, or before its model has loaded, reports and clears do nothing. One
 * clear can wait for a number of frames and is counted down by Update, which then takes the same
 * path as an immediate clear.
 */
#include "meta/missions/MissionProgressController.h"

#include "core/services/ServiceController.h"
#include "engine/math/Scalar.h"
#include "meta/missions/MissionDayModel.h"
#include "meta/missions/MissionInstanceModel.h"
#include "meta/missions/WeeklyMissionsController.h"

#include <algorithm>

namespace Corvel {

namespace {

constexpr float UnitsPerWhole = 10000.f;

Handle<MissionDayModel> CurrentDay(const WeeklyMissionsController& weekly) {
    const auto state = weekly.State();
    return state ? state->GetCurrentDay() : nullptr;
}

} // namespace

int MissionProgressController::ToUnits(float amount) {
    // The product is taken in single precision, as the reporters always have; only the rounding is double.
    const float units = amount * UnitsPerWhole;
    // An amount of 0.25 gives 2500 units.
    return Math::RoundToInt(static_cast<double>(units));
}

bool MissionProgressController::AddProgress(std::span<const Ref<MissionInstanceModel>> missions, MissionMetrics metric,
                                            int amount, std::span<const MissionScopes> onlyForScopes) {
    for (const auto& mission : missions) {
        const auto& model = mission->Mission();
        if (model.Metric != metric) {
            continue;
        }
        // An empty list skips this test, so the metric alone decides.
        if (!onlyForScopes.empty() && std::ranges::find(onlyForScopes, model.Scope) == onlyForScopes.end()) {
            continue;
        }
        mission->AddBufferedProgress(amount);
    }
    // A report while tracking always makes the week worth saving, matched or not.
    return true;
}

bool MissionProgressController::ClearBuffers(std::span<const Ref<MissionInstanceModel>> missions, MissionScopes scope) {
    bool dropped = false;
    for (const auto& mission : missions) {
        // The |= does not short-circuit, so ClearScopeBuffer runs for each mission even after one
        // has already dropped something.
        dropped |= mission->ClearScopeBuffer(scope);
    }
    return dropped;
}

void MissionProgressController::RegisterProgress(MissionMetrics metric, int amount,
                                                 std::vector<MissionScopes> onlyForScopes) {
    const auto weekly = ServiceController::TryGet<WeeklyMissionsController>();
    if (!weekly || !weekly->IsModelLoaded()) {
        return;
    }
    const auto day = CurrentDay(*weekly);
    // The day can be null when the week has no state or no days.
    if (!weekly->CanTrackMissions() || !day) {
        return;
    }
    if (AddProgress(day->Missions, metric, amount, onlyForScopes)) {
        weekly->MarkStateDirty();
    }
}

void MissionProgressController::RegisterProgress(MissionMetrics metric, float amount,
                                                 std::vector<MissionScopes> onlyForScopes) {
    RegisterProgress(metric, ToUnits(amount), std::move(onlyForScopes));
}

void MissionProgressController::ClearScope(MissionScopes scope) {
    const auto weekly = ServiceController::TryGet<WeeklyMissionsController>();
    // CanTrackMissions is not asked here, so a scope can end and drop its buffer even while new
    // reports are refused.
    if (!weekly || !weekly->IsEnabled() || !weekly->IsModelLoaded()) {
        return;
    }
    const auto day = CurrentDay(*weekly);
    if (day && ClearBuffers(day->Missions, scope)) {
        weekly->MarkStateDirty();
    }
}

void MissionProgressController::ClearScopeDelayed(MissionScopes scope, int frames) {
    const auto weekly = ServiceController::TryGet<WeeklyMissionsController>();
    if (!weekly || !weekly->IsEnabled() || !weekly->IsModelLoaded()) {
        return;
    }
    _clearScopeDelayed = scope;
    _clearScopeDelayedFramesRemaining = frames;
}

void MissionProgressController::CancelClearScopeDelayed() {
    _clearScopeDelayed.reset();
    _clearScopeDelayedFramesRemaining = 0;
}

void MissionProgressController::Update() {
    if (!_clearScopeDelayed) {
        return;
    }
    // The count drops before the test, so 1 runs the clear on the next tick, and so does 0 or
    // less.
    if (--_clearScopeDelayedFramesRemaining > 0) {
        return;
    }
    const MissionScopes scope = *_clearScopeDelayed;
    // The request is taken off before it runs, so it is spent even if ClearScope returns early.
    _clearScopeDelayed.reset();
    ClearScope(scope);
}

} // namespace Corvel
