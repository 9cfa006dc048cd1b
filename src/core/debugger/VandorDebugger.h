#pragma once

#include "core/debugger/IDebuggable.h"
#include "core/services/IService.h"
#include "engine/scene/Component.h"

#include <string>

namespace Corvel {

/// The debug menu's host.
// TODO(core/debugger): the menu, and its place in the first scene
class VandorDebugger final : public Component, public IService {
public:
    void OnServiceInitialize() override {}

    void Add(const Handle<IDebuggable>& /*section*/, std::string /*title*/, int /*order*/ = 0) {}
    void Remove(const Handle<IDebuggable>& /*section*/) {}
    void Refresh(const Handle<IDebuggable>& /*section*/) {}
};

} // namespace Corvel
