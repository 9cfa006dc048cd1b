/*
 * Declares the debug menu entry that a kill counter creates on activation and disposes of when it
 * unsubscribes.
 */
#pragma once

#include "core/async/AsyncService.h"
#include "core/debugger/IDebuggable.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"

namespace Corvel {

class FieldGroup;
class KillCountVariantView;

/// The debug menu's buttons that play the kill announcements.
class GameplayKillToastDebugger final : public AsyncClass, public IDebuggable {
public:
    explicit GameplayKillToastDebugger(KillCountVariantView& counter);

    void DrawDebuggerMenu(FieldGroup& group) override;

private:
    Task<> PlayAllTiers(CancellationToken token);

    // A button or the running sequence can use the counter long after construction, so it is kept
    // as a handle.
    Handle<KillCountVariantView> _counter;
};

} // namespace Corvel
