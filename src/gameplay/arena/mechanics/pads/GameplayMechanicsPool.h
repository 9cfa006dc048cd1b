#pragma once

#include "engine/object/Object.h"

#include <vector>

namespace Corvel {

class Node;
class TemplateAsset;

/// Keeps the instances of any number of templates for as long as one plan is in force, and grows when one runs out.
class GameplayMechanicsPool : public Object {
public:
    /// Idle instances wait under `container`.
    explicit GameplayMechanicsPool(Node& container);
    ~GameplayMechanicsPool() override;

    /// Makes instances until that many are idle.
    void Prewarm(const Ref<TemplateAsset>& source, int count);
    /// Passes over whatever is not out on loan from this pool.
    void Return(const Handle<Node>& instance);
    /// Destroys every instance, also those on loan.
    void Dispose();

protected:
    /// An inactive instance, moved under `parent`. Empty without a template, and once the pool is disposed.
    Handle<Node> Take(const Ref<TemplateAsset>& source, Node& parent);

private:
    struct Entry {
        Ref<TemplateAsset> Source;
        Handle<Node> Instance;
        bool IsIdle = true;
    };

    void Grow(const Ref<TemplateAsset>& source);

    Handle<Node> _container;
    std::vector<Entry> _entries;
};

} // namespace Corvel
