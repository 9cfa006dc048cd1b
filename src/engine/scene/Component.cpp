/*
 * Takes a component through waking, enabling, disabling and destruction, and stops its routines
 * once it is inactive. Refresh compares the state that is due with the flags and calls the hooks
 * for the difference, so it may be called after any change.
 */
#include "engine/scene/Component.h"

#include "engine/runtime/Log.h"
#include "engine/scene/ComponentLoop.h"
#include "engine/scene/Node.h"

#include <fmt/format.h>

namespace Corvel {

void Component::ThrowOwnerMissing() const {
    throw MissingObjectError(fmt::format("The {} has no node: it was destroyed, or is not yet added", TypeName()));
}

void Component::SetEnabled(bool enabled) {
    if (std::exchange(_isEnabled, enabled) != enabled) {
        Refresh();
    }
}

Task<> Component::StartRoutine(Task<> routine) {
    if (!_owner || !_owner->ActiveInHierarchy()) {
        // An inactive component runs no routines: the task is stopped and handed back untracked.
        routine.Stop();
    } else if (routine.IsPending()) {
        if (!_routines) {
            _routines = std::make_unique<std::vector<Task<>>>();
        }
        _routines->push_back(routine);
        routine.OnCompleted(WhileAlive(this, [this] { std::erase_if(*_routines, std::mem_fn(&Task<>::IsCompleted)); }));
    }
    return routine;
}

void Component::StopAllRoutines() {
    if (!_routines) {
        return;
    }
    // The list is emptied first, so a completion handler that runs during Stop does not edit the
    // one being walked.
    for (const Task<>& routine : std::exchange(*_routines, {})) {
        routine.Stop();
    }
}

void Component::OnFixedStep() {
    // Reached when a class does not override the hook, which marks the phase as one with nothing
    // to do.
    _idlePhases |= ComponentLoop::Bit(Phase::FixedStep);
}
void Component::OnUpdate() {
    _idlePhases |= ComponentLoop::Bit(Phase::Update);
}
void Component::OnLateUpdate() {
    _idlePhases |= ComponentLoop::Bit(Phase::LateUpdate);
}
void Component::OnEndOfFrame() {
    _idlePhases |= ComponentLoop::Bit(Phase::EndOfFrame);
}

void Component::Refresh() {
    const auto isActive = [this] { return _owner && !_isDying && _owner->ActiveInHierarchy(); };
    const Ref<Component> pinned = this;
    if (isActive() && !_hasWoken) {
        // Set before the hook, so that a Refresh from within OnWake does not wake it again.
        _hasWoken = true;
        // Enabling waits for the wake to end, whatever the wake itself switches.
        _isWaking = true;
        Log::Guard([this] { OnWake(); });
        _isWaking = false;
    }

    // Asked anew, as OnWake may have deactivated or destroyed the component.
    const bool shouldLive = isActive() && _isEnabled && !_isWaking;
    if (std::exchange(_isLive, shouldLive) != shouldLive) {
        _enabling = ComponentLoop::NextEnabling();
        if (shouldLive) {
            ComponentLoop::Enlist(*this);
            Log::Guard([this] { OnEnable(); });
        } else {
            Log::Guard([this] { OnDisable(); });
        }
    }
    // Disabling alone leaves routines running; an inactive node or destruction stops them.
    if (!isActive()) {
        StopAllRoutines();
    }
}

void Component::DestroyNow() {
    if (_isDying) {
        return;
    }
    // The hooks run before removal, while the owner is still set.
    NotifyDestroy();
    if (_owner) {
        _owner->RemoveComponent(*this);
    }
    Detach();
}

void Component::NotifyDestroy() {
    if (std::exchange(_isDying, true)) {
        return;
    }
    // With _isDying set, this disables a live component before OnDestroy. One that never woke gets
    // only OnRelease.
    Refresh();
    if (_hasWoken) {
        Log::Guard([this] { OnDestroy(); });
    }
    Log::Guard([this] { OnRelease(); });
}

void Component::Detach() {
    StopAllRoutines();
    _owner = nullptr;
    MarkDestroyed();
}

} // namespace Corvel
