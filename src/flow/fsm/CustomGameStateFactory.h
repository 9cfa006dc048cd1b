/*
 * Finds states by their exact type, so repeated requests share one object and states can be
 * compared by identity.
 */
#pragma once

#include "flow/fsm/FSMState.h"

#include <vector>

namespace Corvel {

/// Makes each type of state once, and keeps it.
class CustomGameStateFactory {
public:
    template <std::derived_from<FSMStateBase> T>
    Ref<T> GetState() {
        for (const Ref<FSMStateBase>& state : _states) {
            // Dereferenced so that typeid sees the object's dynamic type; a class derived from T
            // does not match.
            const FSMStateBase& known = *state;
            if (typeid(known) == typeid(T)) {
                return state.As<T>();
            }
        }
        return _states.emplace_back(MakeRef<T>()).template As<T>();
    }

    const std::vector<Ref<FSMStateBase>>& States() const { return _states; }

private:
    std::vector<Ref<FSMStateBase>> _states;
};

} // namespace Corvel
