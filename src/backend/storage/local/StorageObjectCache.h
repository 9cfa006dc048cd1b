#pragma once

#include "backend/storage/model/IStorageObject.h"
#include "engine/data/OrderedMap.h"

#include <vector>

namespace Corvel::Backend {

/// The instance of each type that the game holds, and which of them have changes that wait for a flush.
class StorageObjectCache {
public:
    /// Each marking has a number of its own, so that a flush can tell whether another came while it ran.
    using DirtyVersions = OrderedMap<const StorageType*, int>;

    Ref<IStorageObject> Find(const StorageType& type) const;
    /// An empty one removes the entry.
    void Put(const StorageType& type, Ref<IStorageObject> obj);
    /// Notes an instance that the game is given, cached or not, so that a wipe reaches it.
    void NoteIssued(const Ref<IStorageObject>& obj);
    /// Marks all of those deleted and forgets everything. Answers the types that were cached.
    std::vector<const StorageType*> Invalidate();
    void Clear();

    const DirtyVersions& Dirty() const { return _dirtyTypes; }
    void MarkDirty(const StorageType& type) { _dirtyTypes.insert_or_assign(&type, ++_lastDirtyVersion); }
    void ClearDirty(const StorageType& type) { _dirtyTypes.erase(&type); }
    void ClearDirtyIfUnchanged(const StorageType& type, const DirtyVersions& atStart);

private:
    OrderedMap<const StorageType*, Ref<IStorageObject>> _objects;
    std::vector<Handle<IStorageObject>> _issued;
    DirtyVersions _dirtyTypes;
    int _lastDirtyVersion = 0;
};

} // namespace Corvel::Backend
