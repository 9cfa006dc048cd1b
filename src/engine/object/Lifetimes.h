#pragma once

#include "engine/object/Object.h"

namespace Corvel {

/// Carries out destruction for the main loop.
class Lifetimes {
public:
    /// While one exists, an object that loses its last reference counts as destroyed but keeps its memory, so that no
    /// callback can free the object that it runs in.
    class Scope {
    public:
        Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        ~Scope();
    };

    static void DestroyNow(Object& object);
    /// Makes every pending Destroy take effect, including those that this causes.
    static void DestroyPending();

private:
    static void FreeUnreferenced();
};

} // namespace Corvel
