#pragma once

#include "engine/object/Object.h"

namespace Corvel {

/// Something that buffers state in memory and must store it before the application pauses or quits.
class IPreferencesPauseSaveListener {
public:
    virtual void OnBeforeAppPausePrefsSave() = 0;

protected:
    ~IPreferencesPauseSaveListener() = default;
};

/// Flushes the preference store: at most once a frame, and at once on a pause or a quit.
class PreferencesSaver {
public:
    /// Asks for a flush after this frame's updates.
    static void Save();
    static void ForceImmediateSave();

    static void Register(const Handle<IPreferencesPauseSaveListener>& listener);
    static void Unregister(const Handle<IPreferencesPauseSaveListener>& listener);

    /// Creates the node that does the flushing, unless it exists.
    static void RegisterForUpdate();
};

} // namespace Corvel
