#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/object/Object.h"

#include <memory>

namespace Corvel {

/// What a push hands to its state.
struct IStateProperties {
    virtual ~IStateProperties() = default;
};

using StatePropertiesPtr = std::shared_ptr<const IStateProperties>;

/// A state of the game's flow. There is one object for each type, used again by every push.
class FSMStateBase : public Object {
public:
    virtual Task<> LoadResources() { return {}; }
    virtual Task<> OnEnter() { return {}; }
    /// It has become the top of the stack: after entering, and after the state above it has left.
    virtual Task<> OnEnable() { return {}; }
    virtual Task<> OnDisable() { return {}; }
    virtual Task<> OnExit() { return {}; }
    virtual Task<> UnloadResources() { return {}; }
    virtual void SetProperties(const StatePropertiesPtr& properties) = 0;

    /// Lives from the push until the state has left the stack.
    CancellationToken Token() const { return _cancellationSource.Token(); }

    // For the machine.
    void RenewCancellationSource() { _cancellationSource = {}; }
    void Dispose() const { _cancellationSource.Cancel(); }

private:
    CancellationSource _cancellationSource;
};

template <std::derived_from<IStateProperties> TProperties = IStateProperties>
class FSMState : public FSMStateBase {
public:
    /// Those of the latest push that brought any; null before that.
    const TProperties* Properties() const { return _properties.get(); }
    virtual bool PropertiesRequired() const { return false; }

    void SetProperties(const StatePropertiesPtr& properties) final {
        if (auto typed = std::dynamic_pointer_cast<const TProperties>(properties)) {
            _properties = std::move(typed);
        } else if (properties) {
            throw std::invalid_argument("Properties must be of type " + Corvel::TypeName<TProperties>());
        } else if (PropertiesRequired()) {
            throw std::invalid_argument("Properties are required for state " + TypeName());
        }
    }

private:
    std::shared_ptr<const TProperties> _properties;
};

} // namespace Corvel
