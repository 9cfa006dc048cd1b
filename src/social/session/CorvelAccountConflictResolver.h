#pragma once

#include "backend/client/records/AccountConflict.h"
#include "cloudsave/AccountMergeDataPolicy.h"

#include <optional>
#include <utility>
#include <vector>

namespace Corvel {

/// Lets the player choose between two accounts by their saves. Whatever goes wrong, it aborts and both are kept.
class CorvelAccountConflictResolver final : public Object, public Backend::IAccountConflictResolver {
public:
    using StorageObjects = std::vector<Backend::CorvelStorageObject>;

    /// One that cannot ask, and so always aborts.
    CorvelAccountConflictResolver() = default;
    CorvelAccountConflictResolver(Ref<AccountMergeDataPolicy> mergePolicy, AccountMergeConflictDelegate onMergeConflict)
        : _mergePolicy(std::move(mergePolicy)), _onMergeConflict(std::move(onMergeConflict)) {}

    /// Makes one that cannot ask the default, for a link that names no resolver.
    static void Register();
    static void SetDebugSimulatePreviewTimeout(bool simulate);
    static bool DebugSimulatePreviewTimeout();

    Task<AccountConflictChoice> ResolveAsync(Backend::AccountConflict conflict, CancellationToken token) override;
    /// The other account's saves, if the player chose that account.
    const std::optional<StorageObjects>& SwitchIncomingObjects() const { return _switchIncomingObjects; }

private:
    // These log why they answer nothing.
    Task<std::optional<StorageObjects>> PreviewAsync(Backend::AccountConflict conflict, CancellationToken token);
    Task<std::optional<StorageObjects>> ReadIncomingPlayerDataAsync(Backend::AccountConflictIncomingPreview preview,
                                                                    CancellationToken token);

    Ref<AccountMergeDataPolicy> _mergePolicy;
    AccountMergeConflictDelegate _onMergeConflict;
    std::optional<StorageObjects> _switchIncomingObjects;
};

} // namespace Corvel
