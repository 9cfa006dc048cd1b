#pragma once

#include "backend/storage/model/IStorageObject.h"

#include <optional>
#include <string>

namespace Corvel::Backend {

enum class StorageConflictClassification {
    Unknown,
    ContentIdentical,
    /// Only the backend moved on.
    AncestorFastForward,
    /// Only this device moved on.
    RemoteUnchangedSinceAncestor,
    RealConflict,
};

/// Tells which side changed an object since this device and the backend last agreed on it.
class StorageConflictClassifier {
public:
    static StorageConflictClassification Classify(IStorageObject& localObject, IStorageObject& remoteObject);
    static bool IsFastForwardable(StorageConflictClassification classification);
    /// Only for those that settle without the resolver.
    static std::optional<std::string> TryGetTrackingReason(StorageConflictClassification classification);

    /// What a load answers when nothing is stored.
    static Ref<IStorageObject> CreateDefault(const StorageType& type);
    /// Such an object holds nothing of the player's, so it must never win against the account's data.
    static bool IsUntouchedDefault(IStorageObject& obj);
};

} // namespace Corvel::Backend
