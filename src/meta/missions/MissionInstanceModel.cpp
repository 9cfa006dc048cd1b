/*
 * Carries one mission from its first reported progress to the claim. New progress goes into a
 * buffer, a commit moves it into the stored amount, and completion is judged on the sum of both.
 * Reaching the target commits the buffer, so a finished mission keeps its progress when its scope
 * ends, while an unfinished one loses what is still buffered. Float missions store finer units
 * than their target and are converted before the two are compared.
 */
#include "meta/missions/MissionInstanceModel.h"

#include "appservices/localization/LocalizationParametersController.h"
#include "core/services/ServiceController.h"
#include "engine/art/Art.h"
#include "engine/math/Scalar.h"
#include "engine/text/Localization.h"
#include "meta/missions/MissionEventBus.h"
#include "meta/missions/daily/MissionsV2IconsHolder.h"
#include "skins/model/SkinModel.h"

#include <algorithm>

namespace Corvel {

namespace {

bool KeepsNothing(MissionScopes scope) {
    return scope == MissionScopes::Default || scope == MissionScopes::Days;
}

} // namespace

// The config is dereferenced at once and must not be null. The bus stays unset, so nothing is
// announced until SetEventBus is called.
MissionInstanceModel::MissionInstanceModel(Ref<MissionSingleConfigModel> config, Ref<MissionModel> mission)
    : _mission(std::move(mission)), _config(std::move(config)) {
    _target = _config->GenerateTarget();
    _prizeCurrency = _config->TryGenerateCurrencyPrize();
}

MissionInstanceModel::MissionInstanceModel(Ref<MissionModel> mission, int target, Handle<MissionEventBus> bus)
    : _mission(std::move(mission)), _bus(std::move(bus)), _target(target) {}

int MissionInstanceModel::CurrentActual() const {
    const int current = _mission->RepresentsFloat ? MissionsHelper::ConvertFromFloat(_current) : _current;
    return std::min(_target, current);
}

int MissionInstanceModel::CurrentActualWithBufferedProgress() const {
    // The raw parts are added first and converted once, so both count in the same units as one
    // amount.
    const int sum = _current + _bufferedProgress;
    return std::min(_target, _mission->RepresentsFloat ? MissionsHelper::ConvertFromFloat(sum) : sum);
}

float MissionInstanceModel::ProgressActual() const {
    // A target of 0 counts as full and avoids a division by zero.
    return _target == 0 ? 1.f : static_cast<float>(CurrentActual()) / static_cast<float>(_target);
}

int MissionInstanceModel::CurrentVisual() const {
    if (_mission->Scope == MissionScopes::Default) {
        return std::min(_target, CurrentActual());
    }
    // With 3 of 5 done, a Game mission shows 0 of 1, where a Default one shows 3 of 5.
    return IsCompleted() ? 1 : 0;
}

int MissionInstanceModel::TargetVisual() const {
    return _mission->Scope == MissionScopes::Default ? _target : 1;
}

float MissionInstanceModel::ProgressVisual() const {
    const int target = TargetVisual();
    return target == 0 ? 1.f : static_cast<float>(CurrentVisual()) / static_cast<float>(target);
}

Handle<SkinModel> MissionInstanceModel::PrizeSkin() const {
    return _config ? _config->TryGetPrizeSkin() : nullptr;
}

void MissionInstanceModel::AddBufferedProgress(int amount) {
    // Reports after completion are ignored, so the bus is not told again.
    if (IsCompleted()) {
        return;
    }
    _bufferedProgress += amount;
    if (KeepsNothing(_mission->Scope)) {
        CommitBufferedProgress();
    }
    if (!IsCompleted()) {
        return;
    }
    // A Default or Days mission has an empty buffer by now, so this matters for the other scopes:
    // their progress must be stored before the scope ends.
    CommitBufferedProgress();
    FireCompleted();
}

bool MissionInstanceModel::ClearScopeBuffer(MissionScopes scope) {
    const MissionScopes own = _mission->Scope;
    const bool matches = own == scope || (scope == MissionScopes::Game && own == MissionScopes::Loop);
    // An empty buffer answers false, which spares the caller from marking the week as changed.
    if (!matches || _bufferedProgress == 0) {
        return false;
    }
    _bufferedProgress = 0;
    return true;
}

void MissionInstanceModel::CommitBufferedProgress() {
    _current += _bufferedProgress;
    _bufferedProgress = 0;
}

bool MissionInstanceModel::TryMarkCompletionHandled() {
    if (_completionHandled) {
        return false;
    }
    _completionHandled = true;
    return true;
}

void MissionInstanceModel::SetCompleted() {
    if (IsCompleted()) {
        return;
    }
    // A float target of 5 is stored as 5 times Precision, the units that CurrentActual converts
    // from.
    _current = _mission->RepresentsFloat ? Math::RoundToInt(static_cast<double>(_target) * MissionsHelper::Precision)
                                         : _target;
    FireCompleted();
}

bool MissionInstanceModel::IsMeetRequirements() const {
    return _mission->AreRequirementsMet(_target);
}

std::string MissionInstanceModel::GetDescription() const {
    const std::string term = "WeeklyMissions/" + _mission->DescriptionKey;
    if (!Localization::HasTerm(term)) {
        return term;
    }
    if (const auto parameters = ServiceController::TryGet<LocalizationParametersController>()) {
        parameters->SetParameter(_mission->DescriptionParameterKey(), std::to_string(_target));
    }
    return Localization::TranslateCount(term, _target);
}

Ref<Sprite> MissionInstanceModel::Icon() const {
    const auto icons = ServiceController::TryGet<MissionsV2IconsHolder>();
    return icons ? Art::Get(icons->GetMissionIcon(_mission->Icon)) : nullptr;
}

void MissionInstanceModel::FireClaimEvent() {
    if (_bus) {
        _bus->FireMissionClaim(Handle<MissionInstanceModel>(this));
    }
}

void MissionInstanceModel::FireCompleted() {
    if (_bus) {
        _bus->FireMissionCompleted(Handle<MissionInstanceModel>(this));
    }
}

} // namespace Corvel
