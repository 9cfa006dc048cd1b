/*
 * Wraps a pool lease so that one player can rent a tag and give it back. Ensure sets up the
 * callbacks that rent, bind, strip and return the tag; Tick passes on visibility, and does nothing
 * before Ensure; Release ends the lease, after which Ensure may start another.
 */
#include "ui/playerhud/PlayerHudLease.h"

#include "ui/playerhud/PlayerHudViewsPool.h"

namespace Corvel {

namespace {

bool IsUsable(const Handle<PlayerHudViewsPool>& pool) {
    return pool && !pool->IsDisposed();
}

// Without a usable pool the tag is destroyed; one that the pool does not contain is left alone.
void ReturnOrDestroy(const Handle<PlayerHudViewsPool>& pool, PlayerHudView& tag) {
    if (!IsUsable(pool)) {
        Destroy(tag.Owner());
    } else if (pool->Contains(tag)) {
        pool->Return(tag);
    }
}

} // namespace

PlayerHudLease::PlayerHudLease(Handle<Node> followTarget, Hook onRented, Hook onReleased)
    : _followTarget(std::move(followTarget)), _onRented(std::move(onRented)), _onReleased(std::move(onReleased)) {}

Handle<PlayerHudView> PlayerHudLease::Instance() const {
    return _lease ? _lease->Instance() : nullptr;
}

void PlayerHudLease::Ensure(const Handle<PlayerHudViewsPool>& pool) {
    if (_lease || !pool) {
        return;
    }
    // The callbacks copy the handles and hooks rather than capture this, so they do not depend on
    // where this object lives.
    const auto rent = [pool] { return IsUsable(pool) ? pool->Get() : nullptr; };
    const auto giveBack = [pool](PlayerHudView& tag) { ReturnOrDestroy(pool, tag); };
    const auto onRented = [target = _followTarget, hook = _onRented](PlayerHudView& tag) {
        tag.Bind(target);
        if (hook) {
            hook(tag);
        }
    };
    const auto onReleased = [hook = _onReleased](PlayerHudView& tag) {
        tag.Dispose();
        if (hook) {
            hook(tag);
        }
    };
    _lease.emplace(rent, giveBack, onRented, onReleased);
}

void PlayerHudLease::Tick(bool visible) {
    if (_lease) {
        _lease->SetVisible(visible);
    }
}

void PlayerHudLease::Release() {
    // Emptied first, so that a hook that asks for the instance during the release finds none.
    if (auto lease = std::exchange(_lease, std::nullopt)) {
        lease->Release();
    }
}

} // namespace Corvel
