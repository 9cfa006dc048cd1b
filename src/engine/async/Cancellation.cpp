/*
 * Sources and tokens share a state that holds the cancelled flag and the callbacks. Cancelling
 * sets the flag for good and runs each callback once. A registration refers to the state weakly
 * and removes its callback when destroyed. Linked sources are built from the same parts: each
 * parent gets a callback that cancels the child.
 */
#include "engine/async/Cancellation.h"

#include "engine/async/Scheduler.h"
#include "engine/runtime/Log.h"

#include <map>
#include <utility>
#include <vector>

namespace Corvel {

struct Detail::CancellationState {
    bool isCancelled = false;
    // Only counts up, so the greatest id in the map is the latest callback.
    uint64_t lastId = 0;
    // Only the timer with this number may still cancel.
    uint64_t latestTimer = 0;
    std::map<uint64_t, std::function<void()>> callbacks;
    // A link keeps its parent alive, so that a chain still works once the sources in its middle are dropped.
    std::vector<std::pair<CancellationToken, CancellationRegistration>> links;
};

namespace {

// Taken by value, so the state survives a callback that drops the last source or token.
void CancelState(std::shared_ptr<Detail::CancellationState> state) {
    // The flag is set before any callback runs. A nested cancel therefore returns at once, and a
    // callback registered meanwhile runs immediately and does not join the map.
    if (!state || std::exchange(state->isCancelled, true)) {
        return;
    }
    // Latest first, and one at a time: a callback may unregister another.
    while (!state->callbacks.empty()) {
        // Taken out before it runs, so it may drop its own registration. With 1, 2 and 3
        // registered, 3 runs first; if it drops 1, only 2 follows.
        const auto latest = state->callbacks.extract(std::prev(state->callbacks.end()));
        Log::Guard(latest.mapped());
    }
    state->links.clear();
}

} // namespace

bool IsCancellation(const std::exception_ptr& thrown) {
    // Compares the exact type without rethrowing, so a class derived from OperationCancelled would
    // not match.
    return thrown && *thrown.__cxa_exception_type() == typeid(OperationCancelled);
}

// The old registration ends up in the parameter, whose destructor removes its callback.
CancellationRegistration& CancellationRegistration::operator=(CancellationRegistration other) noexcept {
    std::swap(_state, other._state);
    std::swap(_id, other._id);
    return *this;
}

CancellationRegistration::~CancellationRegistration() {
    if (const auto state = _state.lock()) {
        // Held until the end of the scope, so what the callback captured is destroyed only after
        // the map has finished changing.
        const auto removed = state->callbacks.extract(_id);
    }
}

CancellationToken CancellationToken::Cancelled() {
    const CancellationSource source;
    source.Cancel();
    return source.Token();
}

bool CancellationToken::IsCancelled() const {
    return _state && _state->isCancelled;
}

void CancellationToken::ThrowIfCancelled() const {
    if (IsCancelled()) {
        throw OperationCancelled();
    }
}

// On a cancelled token the callback runs inside this call and the registration comes back empty. A
// token without a state can never be cancelled, so the callback is dropped.
CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
    CancellationRegistration registration;
    if (IsCancelled()) {
        callback();
    } else if (_state) {
        registration._state = _state;
        registration._id = ++_state->lastId;
        _state->callbacks.emplace(registration._id, std::move(callback));
    }
    return registration;
}

CancellationSource::CancellationSource() {
    _token._state = std::make_shared<Detail::CancellationState>();
}

CancellationSource CancellationSource::Linked(std::span<const CancellationToken> tokens) {
    CancellationSource source;
    // Weak, because the child's links already hold the parent: a strong pointer in the parent's
    // callback would close a ring and keep both alive.
    const std::weak_ptr linked = source._token._state;
    for (const CancellationToken& token : tokens) {
        // If a token is already cancelled, this cancels the new source on the spot.
        auto registration = token.Register([linked] { CancelState(linked.lock()); });
        source._token._state->links.emplace_back(token, std::move(registration));
    }
    return source;
}

CancellationSource CancellationSource::Linked(std::initializer_list<CancellationToken> tokens) {
    return Linked(std::span(tokens.begin(), tokens.size()));
}

void CancellationSource::Cancel() const {
    CancelState(_token._state);
}

void CancellationSource::CancelAfter(float seconds, bool ignoreTimeScale) const {
    // A later call replaces an earlier one, even with a longer time. After calls for 2 s and then
    // 5 s the number is 2, so the first timer sees that it is outdated and ends.
    const uint64_t timer = ++_token._state->latestTimer;
    Scheduler::Poll(Phase::Update, [weak = std::weak_ptr(_token._state), timer,
                                    countdown = FrameCountdown(seconds, ignoreTimeScale)]() mutable {
        const auto state = weak.lock();
        if (!state || state->latestTimer != timer) {
            return true;
        }
        if (countdown.Tick()) {
            CancelState(state);
        }
        // Also ends the poll when something else cancelled the state before the time was up.
        return state->isCancelled;
    });
}

CancellationToken CancellationSource::Restart(CancellationToken parent) {
    // Tokens given out earlier stay cancelled with the old state; the assignment below gives this
    // source a new one.
    Cancel();
    *this = Linked({parent});
    return _token;
}

} // namespace Corvel
