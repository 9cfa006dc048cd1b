#pragma once

#include "core/debugger/IDebuggable.h"
#include "core/services/IService.h"
#include "engine/math/Vector.h"
#include "engine/object/Object.h"

#include <span>

namespace Corvel {

/// The debug menu's switches for the diagnostics of players and zones. They start off at every launch.
class GameplayDebugController final : public Object, public IService, public IDebuggable {
public:
    void OnServiceInitialize() override;
    void DrawDebuggerMenu(FieldGroup& group) override;

    bool IsDebugModeOn() const { return _isDebugModeOn; }
    bool LogSeamCleanup() const { return _logSeamCleanup; }

    static void ReportSeamCleanup(std::span<const Vector2> contourBefore, std::span<const Vector2> contourAfter);

private:
    bool _isDebugModeOn = false;
    bool _logSeamCleanup = false;
};

} // namespace Corvel
