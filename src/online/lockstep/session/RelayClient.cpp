/*
 * Runs a client's half of the relay link on the elapsed time it is given. Update drains the
 * transport, passes each decoded packet to a Handle overload and then moves the clock. Flush sends
 * a Hello until a Welcome has set _terms, and ClientUpdates from then on. Inputs and requests wait
 * in deques that BuildUpdate copies from, so later packets can repeat what a lost one carried.
 */
#include "online/lockstep/session/RelayClient.h"

#include <algorithm>
#include <cstdlib>

namespace Corvel::Lockstep {
namespace {

constexpr Microseconds HelloInterval = OneSecond / 5;
constexpr Microseconds IdleSendInterval = OneSecond / 20;
/// Each input is sent this many times, so a burst of loss has to be that long to cost one.
constexpr std::size_t InputRedundancy = 12;
constexpr Microseconds MaxRoundTrip = 2 * OneSecond;
constexpr Microseconds MaxRelayClock = 24 * 3600 * OneSecond;
/// Covers the wait for the relay's next update, on top of the measured jitter.
constexpr Microseconds SafetyMargin = OneSecond / 50;
/// Farther behind than this, the clock jumps instead of running fast.
constexpr Microseconds MaxSlewError = OneSecond / 4;
constexpr Microseconds SlewDivisor = 10;
constexpr Microseconds SmoothingDivisor = 16;

void Smooth(Microseconds& average, Microseconds sample) {
    // The integer division drops the remainder, so a difference below 16 microseconds moves
    // nothing.
    average += (sample - average) / SmoothingDivisor;
}

} // namespace

RelayClient::RelayClient(std::shared_ptr<Transport> transport, SessionConfig session, Bytes runtimeConfig)
    : _transport(std::move(transport)), _hello{.Session = session, .RuntimeConfig = std::move(runtimeConfig)} {}

void RelayClient::Update(Microseconds elapsed) {
    _now += elapsed;
    while (const auto bytes = _transport->Receive()) {
        if (auto packet = Protocol::DecodeRelayPacket(*bytes)) {
            // Bytes that do not decode are no sign of life and leave the silence timer running.
            _heardAt = _now;
            std::visit([&](auto& message) { Handle(message); }, *packet);
        }
    }
    // Checked after the drain, so that a waiting Dismissal is thrown with its own reason first.
    Require(_transport->IsConnected(), "The connection was lost");
    Require(_now - _heardAt <= Protocol::SilenceTimeout, "The relay stopped answering");
    AdvanceClock(elapsed);
}

void RelayClient::Handle(Protocol::Welcome& welcome) {
    // Hellos are repeated, so several Welcomes may arrive; the first valid one stands.
    if (!_terms && welcome.Session.IsValid() && welcome.Slot && welcome.Slot.Index < welcome.Session.PlayerCount) {
        _terms = std::move(welcome);
        _nextSendAt = _now;
    }
}

void RelayClient::Handle(Protocol::RelayUpdate& update) {
    if (!_terms) {
        return;
    }
    MeasureClock(update);
    _isAwaitingStart = update.Clock <= 0;
    if (!_desyncTick) {
        _desyncTick = update.DesyncTick;
    }
    // _firstRequest is the number of the queue's front. At 5, a RequestsReceived of 8 drops
    // requests 5, 6 and 7; a late update with a lower count drops nothing.
    for (; _firstRequest < update.RequestsReceived && !_requests.empty(); ++_firstRequest) {
        _requests.pop_front();
    }
    // Wider than int, so that counting up from a huge FirstTick cannot overflow.
    std::int64_t tick = update.FirstTick;
    for (TickInput& input : update.Ticks) {
        // Updates overlap, so just the direct successor is taken. After tick 10, an update with 9
        // to 12 adds 11 and 12, and one that starts at 13 adds nothing.
        if (tick++ == _lastReceivedTick + 1) {
            _confirmed.push_back(std::move(input));
            ++_lastReceivedTick;
        }
    }
}

void RelayClient::Handle(Protocol::Dismissal& dismissal) {
    throw SimulationError(dismissal.Reason);
}

void RelayClient::MeasureClock(const Protocol::RelayUpdate& update) {
    // The clamp holds the sample between zero and MaxRoundTrip, whatever the Echo.
    const Microseconds sample = _now - std::clamp(update.Echo, _now - MaxRoundTrip, _now);
    if (_roundTrip == 0) {
        _roundTrip = sample;
    }
    // Measured against the old average, before the sample is blended into it.
    Smooth(_jitter, std::abs(sample - _roundTrip));
    Smooth(_roundTrip, sample);
    if (update.Clock <= 0 || update.Clock > MaxRelayClock) {
        return;
    }
    // The relay's clock has run for half a round trip since it was read, and our input needs the other half.
    const Microseconds offset = update.Clock + _roundTrip + 2 * _jitter + SafetyMargin - _now;
    if (!_idealOffset) {
        _idealOffset = offset;
    }
    Smooth(*_idealOffset, offset);
}

void RelayClient::AdvanceClock(Microseconds elapsed) {
    if (!_idealOffset) {
        return;
    }
    const Microseconds error = _now + *_idealOffset - (_clock + elapsed);
    // A positive error means that the clock is behind. Too far ahead, it stands still until the
    // target catches up, and so never runs backwards.
    if (error > MaxSlewError) {
        _clock += elapsed + error;
    } else if (error >= -MaxSlewError) {
        // Runs at most a tenth faster or slower: an update of 20 ms corrects up to 2 ms.
        _clock += elapsed + std::clamp(error, -elapsed / SlewDivisor, elapsed / SlewDivisor);
    }
}

std::optional<TickInput> RelayClient::TakeConfirmed() {
    if (_confirmed.empty()) {
        return std::nullopt;
    }
    TickInput input = std::move(_confirmed.front());
    _confirmed.pop_front();
    return input;
}

void RelayClient::SubmitInput(int tick, InputCode code) {
    // BuildUpdate numbers the codes backwards from _lastInputTick, so they must be consecutive.
    // After a gap the older ones have to go.
    if (tick != _lastInputTick + 1) {
        _recentInputs.clear();
    }
    _lastInputTick = tick;
    _recentInputs.push_back(code);
    if (_recentInputs.size() > InputRedundancy) {
        _recentInputs.pop_front();
    }
    _nextSendAt = _now;
}

void RelayClient::Submit(Protocol::ReliableRequest request) {
    _requests.push_back(std::move(request));
}

void RelayClient::Flush() {
    if (_now < _nextSendAt) {
        return;
    }
    _transport->Send(_terms ? Protocol::Encode(BuildUpdate()) : Protocol::Encode(_hello));
    _nextSendAt = _now + (_terms ? IdleSendInterval : HelloInterval);
}

void RelayClient::Leave() {
    _transport->Send(Protocol::Encode(Protocol::Goodbye{}));
}

Protocol::ClientUpdate RelayClient::BuildUpdate() const {
    // The oldest requests go first; the rest wait for acknowledgements. For the inputs, ticks 5 to
    // 16 give a FirstInputTick of 16 + 1 - 12 = 5.
    const auto requestCount = static_cast<std::ptrdiff_t>(std::min(_requests.size(), Protocol::MaxRequestsPerPacket));
    return {.SentAt = _now,
            .LastReceivedTick = _lastReceivedTick,
            .FirstInputTick = _lastInputTick + 1 - static_cast<int>(_recentInputs.size()),
            .Inputs = {_recentInputs.begin(), _recentInputs.end()},
            .FirstRequest = _firstRequest,
            .Requests = {_requests.begin(), _requests.begin() + requestCount}};
}

} // namespace Corvel::Lockstep
