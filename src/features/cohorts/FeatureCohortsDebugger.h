#pragma once

#include "core/debugger/IDebuggable.h"
#include "core/services/IService.h"
#include "engine/object/Object.h"

#include <string>

namespace Corvel {

/// The debug menu's page of cohorts: the one in force, and another to play from a restart on.
class FeatureCohortsDebugger final : public Object, public IService, public IDebuggable {
public:
    void OnServiceInitialize() override;
    void DrawDebuggerMenu(FieldGroup& group) override;

private:
    void ChooseAndRestart() const;

    std::string _selected;
};

} // namespace Corvel
