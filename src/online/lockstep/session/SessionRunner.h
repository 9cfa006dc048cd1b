#pragma once

#include "online/lockstep/frame/Game.h"
#include "online/lockstep/session/EventDispatcher.h"
#include "online/lockstep/session/InputSource.h"
#include "online/lockstep/session/ReplayRecord.h"
#include "online/lockstep/session/SessionCallbacks.h"

#include <map>
#include <set>

namespace Corvel::Lockstep {

/// Makes the game for a configuration, which may be another client's. Throws to refuse it.
using GameFactory = std::function<std::unique_ptr<Game>(const SessionConfig&, ByteView runtimeConfig)>;

/// How to start a session: from a Replay if there is one, else online if there is a Link, else locally.
struct SessionArguments {
    GameFactory CreateGame{};
    /// Where events and callbacks go; the runner makes its own when none is given.
    std::shared_ptr<EventDispatcher> Events{};
    SessionConfig Session{};
    Bytes RuntimeConfig{};
    std::shared_ptr<Transport> Link{};
    std::optional<ReplayRecord> Replay{};
    /// A snapshot for a local session to start from.
    Bytes InitialFrame{};
    bool RecordsReplay = false;
};

enum class SessionState { Connecting, Running, ReplayEnded, Disconnected, Failed, ShutDown };

/// Plays one session. Each update it verifies the ticks that were confirmed, and predicts from the newest of them up to
/// its clock, guessing that the other players keep their input. Handlers may shut it down, but must not destroy it.
class SessionRunner {
public:
    /// The farthest that prediction runs ahead of the verified frame.
    static constexpr int MaxPredictedTicks = 60;

    explicit SessionRunner(SessionArguments arguments);

    void Update(Microseconds elapsed);
    /// Leaves the match for good. The frames stay readable.
    void Shutdown();

    /// Puts the local player into the match, unless it is there already. May be called while connecting.
    void AddPlayer(Bytes playerData);
    /// The command is executed on a later verified frame, on every client.
    void SendCommand(Bytes command);
    void SetPredictionArea(FixedVector2 center, Fixed radius);

    SessionState State() const { return _state; }
    bool IsOnline() const { return _isOnline; }
    /// Still connecting or waiting for the relay's clock, or verifying the ticks that it missed (a rejoin's history)
    /// faster than the clock runs.
    bool IsCatchingUp() const;
    /// Online, once the relay has answered: it holds no player of this client's and its match has not begun. A client
    /// that comes back to its match finds this when the match is over, and the relay waits for the room's next one.
    bool IsAwaitingNewMatch() const;
    /// None until the local player was added, and in a replay.
    PlayerSlot LocalPlayer() const;
    Microseconds RoundTrip() const { return _source->RoundTrip(); }
    EventDispatcher& Events() const { return *_events; }

    // The frames are none until the game has started.
    FrameBase* Verified() const { return _verified.get(); }
    const FrameBase* Predicted() const { return _predicted.get(); }
    /// The frame before the predicted one; views blend the two by InterpolationFactor.
    const FrameBase* PredictedPrevious() const { return _previous.get(); }
    Fixed InterpolationFactor() const;

    /// The session so far, when it is being recorded.
    const std::optional<ReplayRecord>& Recording() const { return _recording; }

private:
    bool IsLive() const { return _state == SessionState::Connecting || _state == SessionState::Running; }
    bool PumpSource(Microseconds elapsed);
    void Start(const Protocol::Welcome& terms);
    void Advance();
    int TargetTick() const;
    void PollInputs(int targetTick);
    bool VerifyUpTo(int targetTick);
    void Verify(TickInput input);
    void PredictUpTo(int targetTick);
    void DeliverEvents();
    void ReportDesync();

    GameFactory _createGame;
    std::shared_ptr<EventDispatcher> _events;
    Bytes _initialFrame;
    bool _isOnline;
    std::unique_ptr<InputSource> _source;
    std::optional<ReplayRecord> _recording;
    SessionState _state = SessionState::Connecting;
    bool _hasPlayer = false;
    bool _hasReportedDesync = false;

    std::unique_ptr<Game> _game;
    std::unique_ptr<FrameBase> _verified;
    std::unique_ptr<FrameBase> _predicted;
    std::unique_ptr<FrameBase> _previous;
    int _firstTick = 0;
    int _polledTick = 0;
    std::map<int, InputCode> _unconfirmedInputs;
    TickInput _guess;
    /// Tick, type and identity of the predicted events already delivered.
    std::set<std::tuple<int, std::type_index, std::uint64_t>> _deliveredPredictions;
};

} // namespace Corvel::Lockstep
