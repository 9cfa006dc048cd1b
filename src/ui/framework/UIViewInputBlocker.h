#pragma once

#include "ui/framework/UILease.h"

#include <functional>

namespace Corvel {

class Node;

/// Lays an unseen sheet over one view while any lease on it is held.
class UIViewInputBlocker final : public Object {
public:
    UIViewInputBlocker(std::function<Handle<Node>()> parentProvider, Handle<Node> logContext);

    UILease Acquire();
    /// Voids every lease that was handed out.
    void ReleaseAll();

private:
    void Release(int generation);
    void Show();
    void Hide() const;
    void CreateBlocker();

    std::function<Handle<Node>()> _parentProvider;
    Handle<Node> _logContext;
    Handle<Node> _blocker;
    int _count = 0;
    int _generation = 0;
};

} // namespace Corvel
