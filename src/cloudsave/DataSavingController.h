#pragma once

#include "core/async/AsyncService.h"
#include "engine/object/Event.h"

namespace Corvel {

enum class AccountConflictChoice { KeepCurrentAccount, SwitchToIncomingAccount, Abort };

/// Keeps the save in step with its copy on the backend.
// TODO(cloudsave): everything; as it stands there is no cloud to wait for
class DataSavingController final : public AsyncService {
public:
    /// After a sign-in that met another account, and before the save is loaded again.
    Event<AccountConflictChoice> OnAccountMerge;

    void OnServiceInitialize() override {}

    void Initialize() {}
    bool IsReady() const { return false; }
    bool IsUnavailable() const { return true; }
};

} // namespace Corvel
