#pragma once

#include "core/async/AsyncService.h"
#include "engine/async/Task.h"
#include "engine/object/Object.h"

#include <string>

namespace Corvel {

class ModalDialog;

/// Tells the player, once for each spell of failed writes, that the disk refuses the save: the game plays on and keeps
/// everything in memory, and the next write that succeeds saves it all. A failure during a match or a bonus round is
/// told at the first screen after it, as the server's trouble is, so that no dialog stands over play going on beneath.
class SaveFailureAlert final : public AsyncService {
public:
    void OnServiceInitialize() override;
    void OnDispose() override;

private:
    void Show(const std::string& reason);
    Task<> ShowWhenFreeAsync(std::string reason);
    /// A screen of the game stands, with nothing on its way in, and no play goes on under it.
    static bool CanTell();

    Handle<ModalDialog> _shown;
    bool _isWaiting = false;
};

} // namespace Corvel
