#pragma once

#include "core/async/AsyncService.h"
#include "engine/object/Object.h"

#include <string>

namespace Corvel {

class ModalDialog;

/// Tells the player, once for each spell of failed writes, that the disk refuses the save: the game plays on and keeps
/// everything in memory, and the next write that succeeds saves it all.
class SaveFailureAlert final : public AsyncService {
public:
    void OnServiceInitialize() override;
    void OnDispose() override;

private:
    void Show(const std::string& reason);

    Handle<ModalDialog> _shown;
};

} // namespace Corvel
