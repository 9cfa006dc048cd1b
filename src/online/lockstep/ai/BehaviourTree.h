#pragma once

#include "online/lockstep/ai/BehaviourState.h"
#include "online/lockstep/frame/FrameBase.h"

#include <functional>

namespace Corvel::Lockstep {

enum class NodeStatus { Success, Failure, Running };

/// What a decorator interrupts when its answer changes after it was first asked.
enum class AbortMode {
    None,
    /// Its own branch, once it no longer passes.
    Self,
    /// That, and also the later branches of its selector, once it passes.
    Both,
};

/// A behaviour tree that any number of entities share. Leaves, decorators and services are callables that take the
/// game's Context and keep nothing between calls. Build it from the leaves up: the last node added is the root.
template <class Context>
class BehaviourTree {
public:
    enum class NodeId : std::size_t {};

    NodeId Leaf(std::function<NodeStatus(Context&)> action) { return Append({.Action = std::move(action)}); }

    /// Runs its children in order until one fails.
    NodeId Sequence(std::vector<NodeId> children) {
        return Append({.Kind = NodeKind::Sequence, .Children = std::move(children)});
    }

    /// Runs its children in order until one succeeds.
    NodeId Selector(std::vector<NodeId> children) {
        return Append({.Kind = NodeKind::Selector, .Children = std::move(children)});
    }

    /// Runs one child, drawn with the frame's generator.
    NodeId RandomSelector(std::vector<NodeId> children) {
        return Append({.Kind = NodeKind::RandomSelector, .Children = std::move(children)});
    }

    /// Runs the branch only when the condition passes, and fails otherwise.
    NodeId Decorator(std::function<bool(Context&)> condition, AbortMode abort, NodeId branch) {
        return Append({.Children = {branch}, .Condition = std::move(condition), .Abort = abort});
    }

    /// Runs before the nodes, once in each interval.
    void AddService(Fixed intervalSeconds, std::function<void(Context&)> update) {
        Require(_services.size() < BehaviourAgent::MaxServices, "The tree has too many services.");
        _services.push_back({intervalSeconds, std::move(update)});
    }

    /// Goes on where the agent left off. A tree that has finished starts again on the next update.
    NodeStatus Update(FrameBase& frame, BehaviourAgent& agent, Context& context) const {
        for (std::size_t index = 0; index < _services.size(); ++index) {
            if (frame.Number() >= agent.ServiceDueTicks[index]) {
                agent.ServiceDueTicks[index] = frame.Number() + frame.SecondsToTicks(_services[index].Interval);
                _services[index].Update(context);
            }
        }
        return Run(NodeId{_nodes.size() - 1}, {frame, agent, context});
    }

private:
    enum class NodeKind { Sequence, Selector, RandomSelector };

    /// A leaf has an action; a decorator is a sequence of one child with a condition.
    struct TreeNode {
        NodeKind Kind = NodeKind::Sequence;
        std::vector<NodeId> Children{};
        std::function<NodeStatus(Context&)> Action{};
        std::function<bool(Context&)> Condition{};
        AbortMode Abort = AbortMode::None;
    };

    struct TimedService {
        Fixed Interval;
        std::function<void(Context&)> Update;
    };

    struct Visit {
        FrameBase& Frame;
        BehaviourAgent& Agent;
        Context& User;

        std::uint8_t& Cursor(NodeId id) const { return Agent.Cursors[static_cast<std::size_t>(id)]; }
    };

    const TreeNode& At(NodeId id) const { return _nodes[static_cast<std::size_t>(id)]; }

    NodeId Append(TreeNode node) {
        Require(_nodes.size() < BehaviourAgent::MaxNodes, "The tree has too many nodes.");
        _nodes.push_back(std::move(node));
        return NodeId{_nodes.size() - 1};
    }

    NodeStatus Run(NodeId id, const Visit& visit) const {
        const TreeNode& node = At(id);
        if (node.Action) {
            return node.Action(visit.User);
        }
        const bool asksCondition = node.Condition && (visit.Cursor(id) == 0 || node.Abort != AbortMode::None);
        if (asksCondition && !node.Condition(visit.User)) {
            Reset(id, visit);
            return NodeStatus::Failure;
        }

        const NodeStatus goesOn = node.Kind == NodeKind::Sequence ? NodeStatus::Success : NodeStatus::Failure;
        NodeStatus status = goesOn;
        std::size_t child = FirstChildToRun(id, visit);
        for (; child < node.Children.size(); ++child) {
            status = Run(node.Children[child], visit);
            if (status != goesOn || node.Kind == NodeKind::RandomSelector) {
                break;
            }
        }
        visit.Cursor(id) = static_cast<std::uint8_t>(status == NodeStatus::Running ? child + 1 : 0);
        return status;
    }

    std::size_t FirstChildToRun(NodeId id, const Visit& visit) const {
        const TreeNode& node = At(id);
        const std::size_t cursor = visit.Cursor(id);
        if (cursor == 0 || cursor > node.Children.size()) {
            return node.Kind == NodeKind::RandomSelector ? visit.Frame.Rng().NextIndex(node.Children.size()) : 0;
        }
        const std::size_t running = cursor - 1;
        for (std::size_t child = 0; node.Kind == NodeKind::Selector && child < running; ++child) {
            const TreeNode& earlier = At(node.Children[child]);
            if (earlier.Abort == AbortMode::Both && earlier.Condition(visit.User)) {
                Reset(node.Children[running], visit);
                return child;
            }
        }
        return running;
    }

    void Reset(NodeId id, const Visit& visit) const {
        visit.Cursor(id) = 0;
        for (const NodeId child : At(id).Children) {
            Reset(child, visit);
        }
    }

    std::vector<TreeNode> _nodes;
    std::vector<TimedService> _services;
};

} // namespace Corvel::Lockstep
