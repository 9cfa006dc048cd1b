#pragma once

#include "engine/async/Task.h"
#include "engine/object/Object.h"

#include <memory>
#include <vector>

namespace Corvel {

class Node;

/// One job of a node. It wakes the first time that its node is active, is enabled and disabled with it, starts before
/// its first update, and is told of its destruction if it ever woke. What a callback throws is logged.
///
/// Each starts on a cache line of its own, which holds what the component loop reads of it, its node, and the first
/// fields of its subclass.
class alignas(64) Component : public Object {
public:
    /// Not yet set in the constructor; throws once the component is destroyed.
    Node& Owner() const {
        if (!_owner) [[unlikely]] {
            ThrowOwnerMissing();
        }
        return *_owner;
    }

    bool IsEnabled() const { return _isEnabled; }
    void SetEnabled(bool enabled);
    /// True from OnEnable to OnDisable.
    bool IsActiveAndEnabled() const { return _isLive; }
    bool HasWoken() const { return _hasWoken; }

    /// Ties a coroutine to this component: it is stopped when the node is deactivated or destroyed.
    Task<> StartRoutine(Task<> routine);
    void StopAllRoutines();

protected:
    virtual void OnWake() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// Runs last in every destruction, whether or not the component woke. For base classes that must always clean up.
    virtual void OnRelease() {}

    /// The node, or one of its ancestors, has a new parent.
    virtual void OnParentChanged() {}
    /// A child was added, removed or reordered.
    virtual void OnChildrenChanged() {}

    // These reach every component that has woken and whose node is active.
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    /// Within a phase, lower orders run first; equal ones run in the order of their enabling.
    virtual int UpdateOrder() const { return 0; }

    void DestroyNow() final;

private:
    friend class Node;
    friend class ComponentLoop;

    // Override these freely. They are private because each default takes the component off that phase's list.
    virtual void OnFixedStep();
    virtual void OnUpdate();
    virtual void OnLateUpdate();
    virtual void OnEndOfFrame();

    /// Delivers the wake, enable or disable that the state of the component and its node calls for.
    void Refresh();
    void NotifyDestroy();
    void Detach();
    [[noreturn]] void ThrowOwnerMissing() const;

    // What the component loop reads of every component, near the start: the enabling fills what the base leaves of
    // its last word. The routines are held apart, as few components have any, so that a subclass's first fields
    // share this cache line too.
    uint32_t _enabling = 0;
    Node* _owner = nullptr;
    uint8_t _idlePhases = 0;
    bool _isEnabled = true;
    bool _isLive = false;
    bool _hasWoken = false;
    bool _isWaking = false;
    bool _hasStarted = false;
    bool _isDying = false;
    std::unique_ptr<std::vector<Task<>>> _routines;
};

} // namespace Corvel
