/*
 * Keeps the current instance of each type, handles to the instances that were issued, and a
 * version number for each type with unsaved changes. Types are keyed by address. The handles are
 * separate from the map so that an instance which was since replaced can still be marked deleted.
 */
#include "backend/storage/local/StorageObjectCache.h"

namespace Corvel::Backend {

Ref<IStorageObject> StorageObjectCache::Find(const StorageType& type) const {
    const Ref<IStorageObject>* const cached = _objects.TryGet(&type);
    return cached ? *cached : nullptr;
}

void StorageObjectCache::Put(const StorageType& type, Ref<IStorageObject> obj) {
    if (!obj) {
        _objects.erase(&type);
        return;
    }
    NoteIssued(obj);
    _objects.insert_or_assign(&type, std::move(obj));
}

void StorageObjectCache::NoteIssued(const Ref<IStorageObject>& obj) {
    // Drops empty handles and an earlier entry for the same object, so repeated calls do not make
    // the list grow.
    std::erase_if(_issued, [&](const Handle<IStorageObject>& issued) { return !issued || issued == obj; });
    _issued.emplace_back(obj);
}

std::vector<const StorageType*> StorageObjectCache::Invalidate() {
    for (const Handle<IStorageObject>& issued : _issued) {
        if (issued) {
            issued->SetAsDeleted();
        }
    }
    std::vector<const StorageType*> types;
    for (const auto& [type, obj] : _objects) {
        types.push_back(type);
    }
    // The types must be copied out before this. The version counter is not reset, so later
    // markings still differ from those in an older snapshot.
    Clear();
    return types;
}

void StorageObjectCache::Clear() {
    _objects.clear();
    _issued.clear();
    _dirtyTypes.clear();
}

// If a flush began at version 4 and a change made it 5, the two differ and the type stays dirty
// for the next flush.
void StorageObjectCache::ClearDirtyIfUnchanged(const StorageType& type, const DirtyVersions& atStart) {
    if (_dirtyTypes.contains(&type) && atStart.contains(&type) && _dirtyTypes.at(&type) == atStart.at(&type)) {
        ClearDirty(type);
    }
}

} // namespace Corvel::Backend
