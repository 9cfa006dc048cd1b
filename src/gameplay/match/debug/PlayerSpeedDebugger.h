#pragma once

#include "core/debugger/IDebuggable.h"
#include "core/services/IService.h"
#include "engine/object/Object.h"

namespace Corvel {

class PlayerSpeedModel;

/// The debug menu's section that shows and multiplies the local player's speed.
class PlayerSpeedDebugger final : public Object, public IService, public IDebuggable {
public:
    /// Of whichever offline mode is being played; empty outside a match.
    static Handle<PlayerSpeedModel> LocalSpeedModel();
    /// 1 for zero.
    static float SafeReciprocal(float value);

    void OnServiceInitialize() override;
    void DrawDebuggerMenu(FieldGroup& group) override;

    void ApplySpeedMultiply(float factor);

private:
    Handle<PlayerSpeedModel> _debugTrackedSpeedModel;
    float _debugSpeedMultiplyAmount = 1.5f;
    int _debugSpeedMultiplierId = -1;
};

} // namespace Corvel
