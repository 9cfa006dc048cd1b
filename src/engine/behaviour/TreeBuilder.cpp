/*
 * Supplies the tasks behind the tree-writing functions: one that maps its child's final status,
 * one that ticks two children together, and one that counts down time. Each passes `Running` up
 * while it has work left, and those with children abort them in `OnEnd`, so that ending a parent
 * leaves nothing running beneath it.
 */
#include "engine/behaviour/TreeBuilder.h"

#include "engine/behaviour/BehaviorTree.h"
#include "engine/runtime/Time.h"

namespace Corvel::TreeBuilder {
namespace {

class StatusMapTask final : public TreeTask {
public:
    StatusMapTask(TreeTaskPtr child, TreeStatus onSuccess) : _child(std::move(child)), _onSuccess(onSuccess) {}

    bool WantsToInterrupt(bool parentWatches) override {
        // The child's answer counts as it is: if its own ending would change, so would the mapped
        // one.
        return CanInterrupt() && _child->WantsToInterrupt(parentWatches);
    }
    // What always succeeds cannot end differently.
    bool CanInterrupt() const override { return _onSuccess != TreeStatus::Success && _child->CanInterrupt(); }

protected:
    TreeStatus OnUpdate() override {
        const TreeStatus status = _child->Tick(Tree());
        if (status == TreeStatus::Running) {
            return status;
        }
        // A failure becomes success in either use; `_onSuccess` alone tells `Invert` from
        // `Optional`.
        return status == TreeStatus::Success ? _onSuccess : TreeStatus::Success;
    }

    void OnEnd() override { _child->Abort(); }

private:
    TreeTaskPtr _child;
    TreeStatus _onSuccess;
};

class AlongsideTask final : public TreeTask {
public:
    AlongsideTask(TreeTaskPtr background, TreeTaskPtr main)
        : _background(std::move(background)), _main(std::move(main)) {}

protected:
    TreeStatus OnUpdate() override {
        // The status is dropped, so a background that has ended starts anew on the next tick.
        _background->Tick(Tree());
        // If the background stopped the tree, `main` is not ticked, and `Running` leaves both to
        // be ended by the root's abort.
        return Tree().IsStopping() ? TreeStatus::Running : _main->Tick(Tree());
    }

    void OnEnd() override {
        _background->Abort();
        _main->Abort();
    }

private:
    TreeTaskPtr _background;
    TreeTaskPtr _main;
};

class WaitTask final : public TreeTask {
public:
    explicit WaitTask(float seconds) : _seconds(seconds) {}

protected:
    void OnStart() override { _remaining = _seconds; }

    TreeStatus OnUpdate() override {
        // The starting tick counts too: 0.05 seconds at 0.02 a tick leaves 0.03, 0.01, then -0.01,
        // and succeeds on the third.
        _remaining -= Time::Delta();
        return _remaining > 0.f ? TreeStatus::Running : TreeStatus::Success;
    }

private:
    float _seconds;
    float _remaining = 0.f;
};

} // namespace

TreeTaskPtr Invert(TreeTaskPtr child) {
    return Leaf<StatusMapTask>(std::move(child), TreeStatus::Failure);
}

TreeTaskPtr Optional(TreeTaskPtr child) {
    return Leaf<StatusMapTask>(std::move(child), TreeStatus::Success);
}

TreeTaskPtr Alongside(TreeTaskPtr background, TreeTaskPtr main) {
    return Leaf<AlongsideTask>(std::move(background), std::move(main));
}

TreeTaskPtr Idle(float seconds) {
    return Leaf<WaitTask>(seconds);
}

} // namespace Corvel::TreeBuilder
