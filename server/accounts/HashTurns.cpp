/*
 * Shares a few hashing turns among many tries, the highest Order first, and makes the rest wait in
 * a bounded queue. Admit decides under the mutex whether a try goes now, waits, takes another's
 * place or is refused; Take carries that out and blocks if need be. Each Taken answer has to be
 * paired with a Give, which frees the holder and wakes the waiters to look for the next.
 */
#include "server/accounts/HashTurns.h"

#include <algorithm>

namespace Corvel::Server {

HashTurns::Admission HashTurns::Admit(const Try& attempt) {
    const Waiter* next = Next();
    // A newcomer does not overtake a waiter of equal order that could go now.
    if ((next == nullptr || next->Attempt->Order < attempt.Order) && IsFree(attempt.Holder)) {
        return {.IsNow = true};
    }
    if (WaitingOfHolder(attempt.Holder) >= attempt.WaitingOfHolder ||
        WaitingOfNetwork(attempt.Network) >= attempt.WaitingOfNetwork) {
        return {.Refused = RefusalFor(attempt)};
    }
    if (std::ssize(_waiting) < _waitingInAll) {
        return {};
    }
    Waiter* place = PlaceFor(attempt);
    if (place == nullptr) {
        return {.Refused = RefusalFor(attempt)};
    }
    return {.InPlaceOf = place};
}

// Changes nothing, so the answer holds only for the moment: Take decides again.
std::optional<HashTurns::Answer> HashTurns::RefusalOf(const Try& attempt) {
    const std::lock_guard lock(_mutex);
    return Admit(attempt).Refused;
}

HashTurns::Answer HashTurns::Take(const Try& attempt) {
    std::unique_lock lock(_mutex);
    const auto admission = Admit(attempt);
    if (admission.Refused) {
        return *admission.Refused;
    }
    if (admission.IsNow) {
        _hashing.insert(attempt.Holder);
        return Answer::Taken;
    }
    if (admission.InPlaceOf != nullptr) {
        // The ticket is copied first, since erasing invalidates the pointer into the queue.
        const auto ticket = admission.InPlaceOf->Ticket;
        _setAside.insert(ticket);
        std::erase_if(_waiting, [&](const Waiter& waiter) { return waiter.Ticket == ticket; });
        _turn.notify_all();
    }
    const auto ticket = _nextTicket++;
    // The queue points at the caller's try, which stays valid because the entry is removed before
    // that caller's Take returns.
    _waiting.push_back({ticket, &attempt});
    const bool isTurn = _turn.wait_for(lock, _longestWait, [&] {
        const Waiter* first = Next();
        return _setAside.contains(ticket) || (first != nullptr && first->Ticket == ticket);
    });
    // Whoever took the place has already removed this entry, so only the mark is left to clear.
    if (_setAside.erase(ticket) > 0) {
        return Answer::AllTaken;
    }
    std::erase_if(_waiting, [&](const Waiter& waiter) { return waiter.Ticket == ticket; });
    // Those behind it may be next now.
    _turn.notify_all();
    // Its own entry is gone by now; otherwise RefusalFor would count it and blame the holder for
    // every time-out.
    if (!isTurn) {
        return RefusalFor(attempt);
    }
    _hashing.insert(attempt.Holder);
    return Answer::Taken;
}

void HashTurns::Give(const std::string& holder) {
    {
        const std::lock_guard lock(_mutex);
        _hashing.erase(holder);
    }
    _turn.notify_all();
}

bool HashTurns::IsFree(const std::string& holder) const {
    return std::ssize(_hashing) < _hashingAtOnce && !_hashing.contains(holder);
}

std::ptrdiff_t HashTurns::WaitingOfHolder(const std::string& holder) const {
    return std::ranges::count_if(_waiting, [&](const Waiter& waiter) { return waiter.Attempt->Holder == holder; });
}

std::ptrdiff_t HashTurns::WaitingOfNetwork(const std::string& network) const {
    return std::ranges::count_if(_waiting, [&](const Waiter& waiter) { return waiter.Attempt->Network == network; });
}

const HashTurns::Waiter* HashTurns::Next() const {
    const Waiter* next = nullptr;
    for (const auto& waiter : _waiting) {
        // The strict comparison keeps the earliest of equal orders, as newcomers join at the end.
        if (IsFree(waiter.Attempt->Holder) && (next == nullptr || waiter.Attempt->Order > next->Attempt->Order)) {
            next = &waiter;
        }
    }
    return next;
}

HashTurns::Waiter* HashTurns::PlaceFor(const Try& attempt) {
    Waiter* lowest = nullptr;
    for (auto& waiter : _waiting) {
        if (waiter.Attempt->Order < attempt.Order &&
            (lowest == nullptr || waiter.Attempt->Order <= lowest->Attempt->Order)) {
            lowest = &waiter;
        }
    }
    if (lowest != nullptr) {
        return lowest;
    }
    // Of one order, the network that waits with most gives way, while it waits with more than the newcomer would.
    Waiter* latestOfMost = nullptr;
    // If the newcomer's network has 1 waiting, this starts at 2: a network with 3 gives up its
    // latest entry, one with 2 keeps its own.
    std::ptrdiff_t most = WaitingOfNetwork(attempt.Network) + 1;
    for (auto& waiter : _waiting) {
        if (waiter.Attempt->Order != attempt.Order) {
            continue;
        }
        const auto count = WaitingOfNetwork(waiter.Attempt->Network);
        if (count > most ||
            (count == most && latestOfMost != nullptr && waiter.Attempt->Network == latestOfMost->Attempt->Network)) {
            most = count;
            latestOfMost = &waiter;
        }
    }
    return latestOfMost;
}

HashTurns::Answer HashTurns::RefusalFor(const Try& attempt) const {
    // One waiting try from the same network is enough to answer HolderIsFull, even for another
    // holder.
    const bool isHoldersOwn = _hashing.contains(attempt.Holder) || WaitingOfHolder(attempt.Holder) > 0 ||
                              WaitingOfNetwork(attempt.Network) > 0;
    return isHoldersOwn ? Answer::HolderIsFull : Answer::AllTaken;
}

} // namespace Corvel::Server
