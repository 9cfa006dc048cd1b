#pragma once

#include "engine/object/Object.h"
#include "ui/widgets/ModalDialog.h"

namespace Corvel {

/// The no-connection notice as a system dialog.
class NativePopupsV2 {
public:
    /// How often the connection is looked for again before the dialog is shown.
    static constexpr int DisconnectRetryCount = 2;

    /// Its texts, which the gate's own popups share.
    static ModalDialogSpec Describe(Action onRetry);

    /// Does nothing while one is shown.
    void ShowBlocker(Action onRetry);
    void HideBlocker();

private:
    Handle<ModalDialog> _activeAlert;
};

} // namespace Corvel
