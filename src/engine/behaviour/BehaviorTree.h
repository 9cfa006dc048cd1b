#pragma once

#include "engine/behaviour/TreeTask.h"
#include "engine/scene/Component.h"

#include <any>
#include <map>
#include <string>
#include <string_view>

namespace Corvel {

/// Runs a tree of tasks, one tick each update, and holds the variables that they share.
class BehaviorTree final : public Component {
public:
    bool StartWhenEnabled = true;
    /// Otherwise disabling the component stops the tree.
    bool PauseWhenDisabled = false;
    /// The next run begins with the next tick.
    bool RestartWhenComplete = false;

    /// Stops the present tree and takes another (see TreeBuilder.h). The variables stay.
    void SetTree(TreeTaskPtr root);
    /// Does nothing to a tree that is already running.
    void StartTree() { _started = true; }
    /// Ends the running tasks. From inside a task, that happens as soon as the task returns.
    void StopTree();
    bool IsRunning() const { return _started && _root; }
    /// Whether a task has stopped or replaced the tree in the tick that is under way.
    bool IsStopping() const { return _stopping; }

    /// For an owner that wants a tick outside the update.
    void Tick();

    void SetVariable(std::string_view name, std::any value) { _variables[std::string(name)] = std::move(value); }

    /// None when there is no such variable, or it has another type.
    template <class T>
    T* GetVariable(std::string_view name) {
        const auto variable = _variables.find(name);
        return variable == _variables.end() ? nullptr : std::any_cast<T>(&variable->second);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override { Tick(); }
    void OnDestroy() override;

private:
    TreeTaskPtr _root;
    /// A tree that a task replaced while it ticked: it lives until that tick is over.
    TreeTaskPtr _replaced;
    std::map<std::string, std::any, std::less<>> _variables;
    bool _started = false;
    bool _ticking = false;
    bool _stopping = false;
};

} // namespace Corvel
