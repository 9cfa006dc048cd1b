#pragma once

#include "engine/behaviour/TreeBranch.h"

#include <utility>

/// The words that trees are written in:
///
///     FirstOf(AbortType::None,
///              InSequence(AbortType::LowerPriority, Leaf<IsInDanger>(), Leaf<Flee>()),
///              Leaf<Wander>())
namespace Corvel::TreeBuilder {

template <class T, class... Args>
TreeTaskPtr Leaf(Args&&... args) {
    return std::make_unique<T>(std::forward<Args>(args)...);
}

template <class... Children>
std::vector<TreeTaskPtr> ListOf(Children... children) {
    std::vector<TreeTaskPtr> list;
    (list.push_back(std::move(children)), ...);
    return list;
}

/// Fails with its first child that fails.
template <class... Children>
TreeTaskPtr InSequence(AbortType abortType, Children... children) {
    return Leaf<TreeBranch>(TreeStatus::Success, abortType, ListOf(std::move(children)...));
}

/// Succeeds with its first child that succeeds.
template <class... Children>
TreeTaskPtr FirstOf(AbortType abortType, Children... children) {
    return Leaf<TreeBranch>(TreeStatus::Failure, abortType, ListOf(std::move(children)...));
}

/// Swaps success and failure.
TreeTaskPtr Invert(TreeTaskPtr child);
/// Succeeds however its child ends.
TreeTaskPtr Optional(TreeTaskPtr child);
/// Ticks `background` (again and again) ahead of each tick of `main`, and ends as `main` does.
TreeTaskPtr Alongside(TreeTaskPtr background, TreeTaskPtr main);
/// Succeeds after some game time.
TreeTaskPtr Idle(float seconds);

} // namespace Corvel::TreeBuilder
