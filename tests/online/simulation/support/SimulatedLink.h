/*
 * Joins two transports in one process through a pair of inboxes, with a clock that moves only
 * through Advance. Send stamps a packet with its arrival time and files it in the other side's
 * inbox; Receive hands it out once the clock has reached that time. Both ends share the link's
 * random stream, so the order of sends decides which packets are lost or late.
 */
#pragma once

#include "online/lockstep/math/RandomStream.h"
#include "online/lockstep/session/Transport.h"

#include <array>
#include <map>
#include <memory>

namespace Corvel::Lockstep {

struct LinkQuality {
    /// One way.
    Microseconds Delay = 0;
    // Upper limit of the random extra delay, drawn anew for each packet and added to Delay.
    Microseconds Jitter = 0;
    std::size_t LossPercent = 0;
};

/// A link in process that delays, reorders and drops packets. It must outlive its two ends.
class SimulatedLink {
public:
    SimulatedLink(LinkQuality quality, int seed) : _quality(quality), _random(RandomStream::Seeded(seed)) {}

    std::shared_ptr<Transport> ClientEnd() { return std::make_shared<End>(*this, 0); }
    std::shared_ptr<Transport> RelayEnd() { return std::make_shared<End>(*this, 1); }
    void Advance(Microseconds elapsed) { _now += elapsed; }
    // Stops new packets only: those already in flight can still be received once due.
    void Cut() { _isCut = true; }

private:
    class End final : public Transport {
    public:
        End(SimulatedLink& link, std::size_t side) : _link(link), _side(side) {}

        void Send(ByteView packet) override {
            const auto jitter =
                static_cast<Microseconds>(_link._random.NextIndex(static_cast<std::size_t>(_link._quality.Jitter)));
            if (!_link._isCut && _link._random.NextIndex(100) >= _link._quality.LossPercent) {
                // Jitter can reorder: with equal Delay, a packet sent at 0 with jitter 30 arrives
                // after one sent at 10 with jitter 5. Equal arrival times keep the order of
                // sending.
                _link._inFlight[1 - _side].emplace(_link._now + _link._quality.Delay + jitter,
                                                   Bytes(packet.begin(), packet.end()));
            }
        }

        std::optional<Bytes> Receive() override {
            auto& inbox = _link._inFlight[_side];
            // The map is sorted by arrival, so if the first packet is not due, none is.
            if (inbox.empty() || inbox.begin()->first > _link._now) {
                return std::nullopt;
            }
            return std::move(inbox.extract(inbox.begin()).mapped());
        }

        bool IsConnected() const override { return !_link._isCut; }

    private:
        SimulatedLink& _link;
        std::size_t _side;
    };

    LinkQuality _quality;
    RandomStream _random;
    Microseconds _now = 0;
    bool _isCut = false;
    /// By the side that receives, and by time of arrival.
    std::array<std::multimap<Microseconds, Bytes>, 2> _inFlight;
};

} // namespace Corvel::Lockstep
