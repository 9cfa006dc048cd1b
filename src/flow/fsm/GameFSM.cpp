/*
 * Runs the game's state stack from a loop that starts with the constructor and takes at most one
 * queued command per frame. Public calls only append commands; the Execute methods change the
 * stack when the loop reaches them. A state becomes current only after its OnEnable has finished,
 * and that is what WaitForState watches.
 */
#include "flow/fsm/GameFSM.h"

#include "engine/async/Waits.h"
#include "engine/runtime/Log.h"

namespace Corvel {

GameFSM::GameFSM() {
    _loop = Run(_loopSource.Token());
}

void GameFSM::Push(Ref<FSMStateBase> state, StatePropertiesPtr properties) {
    _commandQueue.emplace_back([this, state, properties] { return ExecutePush(state, properties); });
}

void GameFSM::PopState() {
    _commandQueue.emplace_back([this] { return ExecutePop(); });
}

Task<> GameFSM::ClearStateStack() {
    const CompletionSource<> cleared;
    _commandQueue.emplace_back([this, cleared] { return ExecuteClear(cleared); });
    return cleared.GetTask();
}

Task<> GameFSM::WaitForState(Handle<FSMStateBase> state, CancellationToken token) {
    // Linked to the loop's token as well, so that disposing the machine also ends the wait.
    const auto either = CancellationSource::Linked({token, _loopSource.Token()});
    co_await Wait::Until([this, state] { return _currentState == state; }, either.Token());
}

void GameFSM::Dispose() {
    _loopSource.Cancel();
    _commandQueue.clear();
    _statesStack.clear();
    _currentState.Reset();
    // Also one that is still entering, and so not on the stack yet.
    for (const Ref<FSMStateBase>& state : _stateFactory.States()) {
        state->Dispose();
    }
}

Task<> GameFSM::Run(CancellationToken token) {
    while (true) {
        // Outside the try block, so cancelling the loop's token ends the loop instead of being
        // logged as a failed command.
        co_await Wait::NextFrame(token);
        if (_commandQueue.empty()) {
            continue;
        }
        // Taken off the queue before it runs, because Dispose may clear the queue while the
        // command is suspended.
        const Command command = std::move(_commandQueue.front());
        _commandQueue.pop_front();
        try {
            co_await command();
        } catch (...) {
            // A cancellation ends that command only, and silently.
            Log::Exception();
        }
    }
}

Task<> GameFSM::ExecutePush(Ref<FSMStateBase> state, StatePropertiesPtr properties) {
    // First, since it throws on wrong or missing properties, and nothing has been changed yet.
    state->SetProperties(properties);
    const Ref<FSMStateBase> covered = Top();
    if (covered == state) {
        Log::Error("Trying to push the same state " + state->TypeName());
        co_return;
    }
    state->RenewCancellationSource();
    // Awaited only after the covered state is disabled, so that loading overlaps with that step.
    const Task<> resources = state->LoadResources();
    if (covered) {
        co_await covered->OnDisable();
    }
    co_await resources;
    co_await state->OnEnter();
    // Dispose may have run during the awaits above; without this check the state would land on the
    // cleared stack.
    _loopSource.Token().ThrowIfCancelled();
    _statesStack.push_back(state);
    co_await state->OnEnable();
    _currentState = state;
}

Task<> GameFSM::ExecutePop() {
    // On an empty stack nothing is exited or enabled, and the current state ends up null.
    if (Top()) {
        co_await ExitTopState();
    }
    if (const Ref<FSMStateBase> uncovered = Top()) {
        co_await uncovered->OnEnable();
    }
    _currentState = Top();
}

Task<> GameFSM::ExecuteClear(CompletionSource<> cleared) {
    while (Top()) {
        co_await ExitTopState();
    }
    _currentState.Reset();
    // Comes after the reset, so whoever awaits the clear finds no current state.
    cleared.TrySetResult();
}

Task<> GameFSM::ExitTopState() {
    const Ref<FSMStateBase> state = Top();
    // Removed before its exit steps, so a step that throws cannot leave the state on the stack.
    _statesStack.pop_back();
    co_await state->OnDisable();
    co_await state->OnExit();
    // Cancelled only now, so the token is still usable in OnDisable and OnExit. Unloading is not
    // awaited and does not hold up the next command.
    state->Dispose();
    state->UnloadResources().Forget();
}

} // namespace Corvel
