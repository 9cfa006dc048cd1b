#pragma once

#include "engine/behaviour/TreeTask.h"
#include "engine/scene/Component.h"

#include <algorithm>
#include <any>
#include <string>
#include <string_view>
#include <vector>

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

    void SetVariable(std::string_view name, std::any value);

    /// None when there is no such variable, or it has another type. It stays valid until a variable is added.
    template <class T>
    T* GetVariable(std::string_view name) {
        Variable* variable = FindVariable(name);
        return variable ? std::any_cast<T>(&variable->value) : nullptr;
    }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override { Tick(); }
    void OnDestroy() override;

private:
    struct Variable {
        std::string name;
        std::any value;
    };

    Variable* FindVariable(std::string_view name) {
        const auto found = std::ranges::find(_variables, name, &Variable::name);
        return found == _variables.end() ? nullptr : &*found;
    }

    // What a tick reads lies in the component's first line beside its flags, and in the next: the flags here fill the
    // first line's end, and the root, the replaced tree and the variables the whole of the second.
    bool _started = false;
    bool _ticking = false;
    bool _stopping = false;
    TreeTaskPtr _root;
    /// A tree that a task replaced while it ticked: it lives until that tick is over.
    TreeTaskPtr _replaced;
    /// A tree has few: its tasks look them up every tick, so they are kept side by side rather than in a map's nodes.
    std::vector<Variable> _variables;
};

} // namespace Corvel
