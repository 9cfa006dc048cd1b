/*
 * Drives a session through the same steps whether its InputSource is a replay, the relay or local.
 * Update pumps the source, starts the game once the terms are known, polls inputs, steps _verified
 * with confirmed ticks and flushes the source. Online, _predicted is stepped on from there with
 * guessed inputs and is overwritten as soon as more ticks are verified. Handlers run in the middle
 * of these steps and may shut the session down, hence the repeated IsLive checks.
 */
#include "online/lockstep/session/SessionRunner.h"

#include "online/lockstep/session/OfflineSources.h"
#include "online/lockstep/session/RelayClient.h"

namespace Corvel::Lockstep {
namespace {

/// Spreads a rejoin's history over several updates, so that the window stays responsive.
constexpr int MaxVerifiedTicksPerUpdate = 300;

std::unique_ptr<InputSource> CreateSource(SessionArguments& arguments) {
    if (arguments.Replay) {
        return std::make_unique<ReplaySource>(std::move(*arguments.Replay));
    }
    if (arguments.Link) {
        return std::make_unique<RelayClient>(arguments.Link, arguments.Session, std::move(arguments.RuntimeConfig));
    }
    return std::make_unique<LocalSource>(arguments.Session, std::move(arguments.RuntimeConfig));
}

} // namespace

// The members are initialized in the order of their declaration: _initialFrame must be copied out
// of the replay before CreateSource moves the replay away.
SessionRunner::SessionRunner(SessionArguments arguments)
    : _createGame(std::move(arguments.CreateGame)),
      _events(arguments.Events ? arguments.Events : std::make_shared<EventDispatcher>()),
      _initialFrame(arguments.Replay ? arguments.Replay->InitialFrame : arguments.InitialFrame),
      _isOnline(arguments.Link && !arguments.Replay),
      _source(CreateSource(arguments)) {
    if (arguments.RecordsReplay) {
        _recording.emplace();
    }
}

void SessionRunner::Update(Microseconds elapsed) {
    if (!IsLive() || !PumpSource(std::max<Microseconds>(elapsed, 0))) {
        return;
    }
    try {
        if (_state == SessionState::Connecting && _source->Terms()) {
            Start(*_source->Terms());
        }
        if (_state == SessionState::Running) {
            Advance();
        }
    } catch (const std::exception& error) {
        SimulationLog::Error("[SessionRunner] The session failed: {}", error.what());
        // Must come before Failed is set, because Shutdown tells the source to leave only while
        // the session is live.
        Shutdown();
        _state = SessionState::Failed;
        _events->Dispatch(CallbackSessionFailed{error.what()});
    }
    // Nothing more is sent once the source has been told to leave.
    if (IsLive()) {
        _source->Flush();
    }
}

// Only a SimulationError counts as a lost link. Update calls this outside its try block, so other
// exceptions reach the host.
bool SessionRunner::PumpSource(Microseconds elapsed) {
    try {
        _source->Update(elapsed);
        return true;
    } catch (const SimulationError& error) {
        _state = SessionState::Disconnected;
        _events->Dispatch(CallbackDisconnected{error.what()});
        return false;
    }
}

void SessionRunner::Shutdown() {
    if (IsLive()) {
        _source->Leave();
        _state = SessionState::ShutDown;
    }
}

void SessionRunner::AddPlayer(Bytes playerData) {
    if (!std::exchange(_hasPlayer, true)) {
        _source->Submit(Protocol::AddPlayerRequest{std::move(playerData)});
    }
}

void SessionRunner::SendCommand(Bytes command) {
    _source->Submit(Protocol::CommandRequest{std::move(command)});
}

// Has no effect before the game exists, so an area set while connecting must be set again.
void SessionRunner::SetPredictionArea(FixedVector2 center, Fixed radius) {
    if (_game) {
        _game->Context().Area = {center, radius};
    }
}

// With the verified frame at 100, a target of 160 is still within reach of prediction; from 161
// on, the session counts as behind.
bool SessionRunner::IsCatchingUp() const {
    if (_state == SessionState::Connecting) {
        return true;
    }
    // Online, the clock stands until the relay has told where the match is.
    return _state == SessionState::Running &&
           ((_isOnline && _source->Clock() == 0) || _verified->Number() + MaxPredictedTicks < TargetTick());
}

bool SessionRunner::IsAwaitingNewMatch() const {
    const auto& terms = _source->Terms();
    return _isOnline && terms && !terms->HasPlayer && _source->IsAwaitingStart();
}

PlayerSlot SessionRunner::LocalPlayer() const {
    return _game && _hasPlayer ? _game->Context().LocalSlot : PlayerSlot{};
}

Fixed SessionRunner::InterpolationFactor() const {
    // Short of the target there is nothing to blend towards, so the newest frame is shown as it
    // is.
    if (_state != SessionState::Running || _predicted->Number() != TargetTick()) {
        return 1;
    }
    // The remainder is the elapsed part of the current tick. At 30 ticks a second and a clock of
    // 50,000, it is 1,500,000 % 1,000,000 = 500,000, or one half.
    return Fixed(_source->Clock() * _verified->UpdateRate() % OneSecond) / OneSecond;
}

void SessionRunner::Start(const Protocol::Welcome& terms) {
    Require(terms.Session.IsValid(), "The session configuration is invalid.");
    Require(_initialFrame.empty() || !_isOnline, "An online session cannot start from a snapshot.");
    // Built in locals, so that a refusal or a failed restore throws before any member has changed.
    auto game = _createGame(terms.Session, terms.RuntimeConfig);
    game->Context().LocalSlot = terms.Slot;
    auto first = game->CreateFrame();
    game->Initialize(*first);
    if (!_initialFrame.empty()) {
        game->Restore(*first, _initialFrame);
    }

    _game = std::move(game);
    _verified = std::move(first);
    _predicted = _game->CreateFrame();
    _predicted->CopyFrom(*_verified);
    _previous = _game->CreateFrame();
    _previous->CopyFrom(*_verified);
    // The source counts its ticks from zero, while a snapshot may bring a later number. Starting
    // at 500, the source's tick 1 is frame 501.
    _firstTick = _verified->Number();
    _polledTick = _firstTick;
    _hasPlayer = _hasPlayer || terms.HasPlayer;
    if (_recording) {
        _recording = ReplayRecord{terms.Session, terms.RuntimeConfig, _initialFrame, {}, {}};
    }
    // Set before the dispatch, so that a Shutdown from a handler is not overwritten.
    _state = SessionState::Running;
    _events->Dispatch(CallbackGameStarted{});
    DeliverEvents();
}

int SessionRunner::TargetTick() const {
    return _firstTick + static_cast<int>(_source->Clock() * _verified->UpdateRate() / OneSecond);
}

void SessionRunner::Advance() {
    const int targetTick = TargetTick();
    PollInputs(targetTick);
    // Newly verified ticks make the prediction obsolete, so it starts over from them. Without any,
    // the old prediction is kept and extended.
    if (VerifyUpTo(targetTick)) {
        _predicted->CopyFrom(*_verified);
    }
    if (_isOnline && IsLive()) {
        PredictUpTo(std::min(targetTick, _verified->Number() + MaxPredictedTicks));
    }
    ReportDesync();
    if (IsLive() && _source->IsExhausted()) {
        _state = SessionState::ReplayEnded;
    }
}

void SessionRunner::PollInputs(int targetTick) {
    const PlayerSlot slot = LocalPlayer();
    // After a jump of the clock, the ticks that were jumped over are past asking for.
    _polledTick = std::max(_polledTick, targetTick - MaxPredictedTicks);
    while (_polledTick < targetTick) {
        InputCode code = 0;
        ++_polledTick;
        if (slot) {
            _events->Dispatch(CallbackPollInput{slot, _polledTick, &code});
        }
        // Stored and submitted even without a local player, as code 0, so that the ticks stay
        // consecutive.
        _unconfirmedInputs[_polledTick] = code;
        _source->SubmitInput(_polledTick - _firstTick, code);
    }
}

bool SessionRunner::VerifyUpTo(int targetTick) {
    const int before = _verified->Number();
    const int last = std::min(targetTick, before + MaxVerifiedTicksPerUpdate);
    while (_verified->Number() < last && IsLive()) {
        auto input = _source->TakeConfirmed();
        if (!input) {
            break;
        }
        // Only the step that reaches the target needs its starting frame kept for blending.
        if (_verified->Number() + 1 == targetTick) {
            _previous->CopyFrom(*_verified);
        }
        Verify(std::move(*input));
    }
    const int after = _verified->Number();
    _unconfirmedInputs.erase(_unconfirmedInputs.begin(), _unconfirmedInputs.upper_bound(after));
    // Pruned only now, because verifying a tick queues its events again, and DeliverEvents must
    // still find the predicted ones here.
    std::erase_if(_deliveredPredictions, [&](const auto& key) { return std::get<int>(key) <= after; });
    return after != before;
}

void SessionRunner::Verify(TickInput input) {
    _game->StepVerified(*_verified, input);
    // The last confirmed codes are what prediction assumes for the ticks to come.
    _guess.Codes = input.Codes;
    const int tick = _verified->Number();
    if (tick % _game->Context().Session.ChecksumInterval == 0) {
        // Taken before the events go out, since handlers can change the frame through Verified.
        const Protocol::ChecksumReport report{tick, Game::Checksum(*_verified)};
        _source->Submit(report);
        if (_recording) {
            _recording->Checksums.push_back(report);
        }
    }
    if (_recording) {
        _recording->Ticks.push_back(std::move(input));
    }
    DeliverEvents();
    _events->Dispatch(CallbackFrameVerified{tick});
}

void SessionRunner::PredictUpTo(int targetTick) {
    while (_predicted->Number() < targetTick) {
        const int tick = _predicted->Number() + 1;
        // The local player's own input is known, so it replaces the guess. A tick that polling
        // skipped has no entry and repeats the last code.
        if (const auto local = _unconfirmedInputs.find(tick); local != _unconfirmedInputs.end()) {
            _guess.SetCode(_game->Context().LocalSlot, local->second);
        }
        if (tick == targetTick) {
            _previous->CopyFrom(*_predicted);
        }
        _game->StepPredicted(*_predicted, _guess);
    }
    DeliverEvents();
}

void SessionRunner::DeliverEvents() {
    // The queue is emptied first, so events that a handler queues wait for the next delivery and
    // do not disturb this loop.
    for (const QueuedEvent& event : std::exchange(_game->Context().Events, {})) {
        // An event with an identity goes out once per tick and type, however often its tick is
        // predicted again and then verified. One without goes out each time.
        if (!event.Identity || _deliveredPredictions.emplace(event.Tick, event.Type, *event.Identity).second) {
            _events->Dispatch(event.Type, event.Payload.get());
        }
    }
}

void SessionRunner::ReportDesync() {
    const auto tick = _source->DesyncTick();
    // The source keeps returning the tick, so the flag limits the report to one.
    if (tick && !std::exchange(_hasReportedDesync, true)) {
        SimulationLog::Error("[SessionRunner] The checksums of tick {} differ.", *tick);
        _events->Dispatch(CallbackChecksumError{*tick});
    }
}

} // namespace Corvel::Lockstep
