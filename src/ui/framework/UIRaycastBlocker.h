/*
 * Counts input blocks by source and keeps one graphic enabled while any count is above zero, so
 * that blocks can overlap and end in any order.
 */
#pragma once

#include "engine/canvas/Graphic.h"
#include "ui/framework/UILease.h"

#include <map>

namespace Corvel {

/// Who keeps the whole interface from reacting.
enum class RaycastBlockSource : uint8_t {
    ViewTransition = 0,
    NavigationBarUnlock = 1,
    FirstWeekReward = 2,
    ProgressionModeSwap = 3,
    CharacterSorting = 4,
};

/// Keeps a full-screen graphic enabled while any lease is held.
class UIRaycastBlocker final : public Object {
public:
    explicit UIRaycastBlocker(Handle<Graphic> raycastBlocker) : _raycastBlocker(std::move(raycastBlocker)) {}

    bool IsBlocking() const { return !_refCounts.empty(); }
    bool IsBlockingFor(RaycastBlockSource source) const { return _refCounts.contains(source); }

    UILease AcquireLease(RaycastBlockSource source) {
        Count(source, 1);
        // The callback holds a bare `this`, and a lease can outlive this object.
        return UILease(WhileAlive(this, [this, source] { Count(source, -1); }));
    }

private:
    // Spent entries are erased, so an empty map means nothing blocks. Two leases from one source
    // count 2; the first release leaves 1 and the graphic on, the second reaches 0 and erases the
    // entry.
    void Count(RaycastBlockSource source, int change) {
        if ((_refCounts[source] += change) <= 0) {
            _refCounts.erase(source);
        }
        if (_raycastBlocker) {
            _raycastBlocker->SetEnabled(IsBlocking());
        }
    }

    Handle<Graphic> _raycastBlocker;
    std::map<RaycastBlockSource, int> _refCounts;
};

} // namespace Corvel
