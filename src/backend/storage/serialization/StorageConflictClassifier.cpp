/*
 * Compares the hashes of the local content, the remote content and the ancestor noted in the local
 * object to tell which side changed. The ancestor noted in the remote object is not consulted.
 * `CreateDefault` also gives the baseline for recognising an object that was never edited.
 */
#include "backend/storage/serialization/StorageConflictClassifier.h"

#include "backend/storage/serialization/StorageAncestorHash.h"
#include "engine/data/Enum.h"

namespace Corvel::Backend {

using enum StorageConflictClassification;

StorageConflictClassification StorageConflictClassifier::Classify(IStorageObject& localObject,
                                                                  IStorageObject& remoteObject) {
    const std::string local = StorageAncestorHash::Compute(localObject);
    const std::string remote = StorageAncestorHash::Compute(remoteObject);
    if (local == remote) {
        return ContentIdentical;
    }
    // With ancestor A, local A and remote B fast-forward, local B and remote A mean a local
    // change, and local B and remote C conflict. An empty ancestor equals no hash, so an edited
    // object that never synchronised is a conflict.
    if (localObject.AncestorHash == local || IsUntouchedDefault(localObject)) {
        return AncestorFastForward;
    }
    return localObject.AncestorHash == remote ? RemoteUnchangedSinceAncestor : RealConflict;
}

bool StorageConflictClassifier::IsFastForwardable(StorageConflictClassification classification) {
    return classification == ContentIdentical || classification == AncestorFastForward;
}

std::optional<std::string>
StorageConflictClassifier::TryGetTrackingReason(StorageConflictClassification classification) {
    if (IsFastForwardable(classification) || classification == RemoteUnchangedSinceAncestor) {
        return Enum::Name(classification);
    }
    return std::nullopt;
}

Ref<IStorageObject> StorageConflictClassifier::CreateDefault(const StorageType& type) {
    Ref<IStorageObject> obj = type.Create();
    obj->Sequence = 1;
    // Run as for stored data, so that what the hook fills in is part of the baseline too.
    obj->OnLoaded();
    return obj;
}

bool StorageConflictClassifier::IsUntouchedDefault(IStorageObject& obj) {
    // An object with an ancestor that was set back to default values is a real change, so it does
    // not count as untouched.
    return obj.AncestorHash.empty() &&
           StorageAncestorHash::Compute(obj) == StorageAncestorHash::Compute(*CreateDefault(obj.GetType()));
}

} // namespace Corvel::Backend
