/*
 * Queues packets with the time each may leave and hands them out from the front. Loss and delay
 * are decided once, on entry.
 */
#include "online/rooms/NetworkConditioner.h"

#include <algorithm>

namespace Corvel {

void NetworkConditioner::SetCondition(std::optional<NetworkCondition> condition) {
    _condition = condition;
    // A stream of its own, so that what it loses never shifts the game's other chances.
    _random = RandomStream(Random::Stream().NextBits());
    // Without a condition nothing needs to wait, so held packets become due at once.
    if (!_condition) {
        for (Held& held : _held) {
            held.Due = Clock::time_point::min();
        }
    }
}

void NetworkConditioner::Push(Packet packet, Clock::time_point now) {
    if (!_condition) {
        _held.push_back({Clock::time_point::min(), std::move(packet)});
        return;
    }
    if (_random.Range(0, 100) < _condition->LossPercent) {
        return;
    }
    const int jitter = _condition->JitterMilliseconds;
    const int delay = std::max(0, _condition->LagMilliseconds + _random.Range(-jitter, jitter + 1));
    Clock::time_point due = now + std::chrono::milliseconds(delay);
    if (!_held.empty()) {
        // Never due before the packet ahead: if that one is due at 120 ms and this one drew 90, it
        // waits until 120 too.
        due = std::max(due, _held.back().Due);
    }
    _held.push_back({due, std::move(packet)});
}

std::optional<NetworkConditioner::Packet> NetworkConditioner::TakeDue(Clock::time_point now) {
    if (_held.empty() || _held.front().Due > now) {
        return std::nullopt;
    }
    Packet packet = std::move(_held.front().Data);
    _held.pop_front();
    return packet;
}

} // namespace Corvel
