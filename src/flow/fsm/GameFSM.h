#pragma once

#include "flow/fsm/CustomGameStateFactory.h"

#include <deque>

namespace Corvel {

/// The stack of the game's states. Callers only queue commands, which run one at a time, each to its end and each
/// starting in a frame of its own. A command that fails is logged and leaves the stack as far as it got.
class GameFSM final : public Object {
public:
    GameFSM();

    /// As the last finished command left it.
    const Handle<FSMStateBase>& CurrentState() const { return _currentState; }

    template <class T>
    void Push(StatePropertiesPtr properties = {}) {
        Push(_stateFactory.GetState<T>(), std::move(properties));
    }

    template <class T>
    void SwitchToState(StatePropertiesPtr properties = {}) {
        PopState();
        Push<T>(std::move(properties));
    }

    /// Completes once a T is the current state.
    template <class T>
    Task<> SwitchToStateAsync(StatePropertiesPtr properties, CancellationToken token) {
        SwitchToState<T>(std::move(properties));
        return WaitForState(_stateFactory.GetState<T>(), std::move(token));
    }

    void PopState();
    /// Completes when the stack is empty, before any later command starts.
    Task<> ClearStateStack();
    /// Cancels every state without its exit steps, and drops the queue.
    void Dispose();

private:
    using Command = std::function<Task<>()>;

    void Push(Ref<FSMStateBase> state, StatePropertiesPtr properties);
    Task<> WaitForState(Handle<FSMStateBase> state, CancellationToken token);
    Task<> Run(CancellationToken token);
    Task<> ExecutePush(Ref<FSMStateBase> state, StatePropertiesPtr properties);
    Task<> ExecutePop();
    Task<> ExecuteClear(CompletionSource<> cleared);
    Task<> ExitTopState();
    Ref<FSMStateBase> Top() const { return _statesStack.empty() ? nullptr : _statesStack.back(); }

    CustomGameStateFactory _stateFactory;
    Handle<FSMStateBase> _currentState;
    std::vector<Ref<FSMStateBase>> _statesStack;
    std::deque<Command> _commandQueue;
    CancellationSource _loopSource;
    Task<> _loop;
};

} // namespace Corvel
