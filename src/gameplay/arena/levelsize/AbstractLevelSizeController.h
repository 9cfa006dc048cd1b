#pragma once

#include "core/debugger/IDebuggable.h"
#include "core/services/IService.h"
#include "engine/object/Object.h"

namespace Corvel {

/// A policy for the arena's size. Looking this type up gives the one in force.
class AbstractLevelSizeController : public Object, public IService, public IDisposable, public IDebuggable {
public:
    void OnServiceInitialize() override {}
    /// Also called when another policy takes over.
    void Dispose() override;
    void DrawDebuggerMenu(FieldGroup& group) override;

    /// It has become the policy in force.
    virtual void Activate() {}

    /// A factor on the area: lengths scale by its root.
    virtual float GetScaleFactor() const = 0;

    /// Scales the line of the country's outline with the arena.
    void OnGameStart() const;
};

} // namespace Corvel
