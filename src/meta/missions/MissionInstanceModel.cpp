#include "meta/missions/MissionInstanceModel.h"

#include "meta/missions/MissionEventBus.h"

namespace Corvel {

namespace {

bool KeepsNothing(MissionScopes scope) {
    return scope == MissionScopes::Default || scope == MissionScopes::Days;
}

} // namespace

void MissionInstanceModel::AddBufferedProgress(int amount) {
    if (IsCompleted()) {
        return;
    }
    _bufferedProgress += amount;
    if (KeepsNothing(_mission.Scope)) {
        _progress += _bufferedProgress;
        _bufferedProgress = 0;
    }
    if (_progress + _bufferedProgress < _mission.Target) {
        return;
    }
    _progress += _bufferedProgress;
    _bufferedProgress = 0;
    if (_bus) {
        _bus->FireMissionCompleted(Handle<MissionInstanceModel>(this));
    }
}

bool MissionInstanceModel::ClearScopeBuffer(MissionScopes scope) {
    const bool matches =
        _mission.Scope == scope || (scope == MissionScopes::Game && _mission.Scope == MissionScopes::Loop);
    if (!matches || _bufferedProgress == 0) {
        return false;
    }
    _bufferedProgress = 0;
    return true;
}

} // namespace Corvel
