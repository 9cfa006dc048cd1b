#pragma once

#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"

#include <functional>
#include <memory>

namespace Corvel {

class AutoRunController;
struct AutoRunDefinitionData;

/// Plays a session's matches: starts a seeded automated match from home as the Play button does, waits for its end or
/// forces a win to reach the bonus round, waits for the main menu and clicks through the level end.
class AutoRunSessionGameplayDriver {
public:
    static constexpr float StartTimeoutSeconds = 8.f;
    static constexpr float FinishGraceSeconds = 10.f;
    static constexpr float BonusGameTimeoutSeconds = 180.f;
    static constexpr float LevelEndAppearTimeoutSeconds = 2.f;
    static constexpr float LevelEndDwellSeconds = 1.5f;
    static constexpr float LevelEndDismissTimeoutSeconds = 6.f;
    static constexpr int PollMs = 100;
    static constexpr int DefaultMaxDurationSeconds = 60;

    explicit AutoRunSessionGameplayDriver(Handle<AutoRunController> controller) : _controller(std::move(controller)) {}

    /// Each answers whether the match ended on its own.
    Task<bool> PlaySeedAsync(std::shared_ptr<const AutoRunDefinitionData> seed, int maxDurationSeconds,
                             CancellationToken token) const;
    Task<bool> PlayBonusGameAsync(std::shared_ptr<const AutoRunDefinitionData> seed, float winAfterSeconds,
                                  CancellationToken token) const;
    Task<bool> PlayAsync(std::shared_ptr<const AutoRunDefinitionData> seed, int cap, float winAfterSeconds,
                         CancellationToken token) const;
    Task<> PlayUntilForcedWinAsync(float winAfterSeconds, std::function<bool()> gameEnded,
                                   CancellationToken token) const;
    static Task<> WaitForMainMenuAsync(int timeoutSeconds, CancellationToken token);
    static Task<> DismissLevelEndIfOpenAsync(CancellationToken token);

    /// Polls in real time; answers the predicate's last value.
    static Task<bool> WaitUntil(std::function<bool()> predicate, float timeoutSeconds, CancellationToken token);

private:
    // The operations above hand their controller to these, so that nothing waits on the driver itself.
    static Task<bool> Play(Handle<AutoRunController> controller, std::shared_ptr<const AutoRunDefinitionData> seed,
                           int cap, float winAfterSeconds, CancellationToken token);
    static Task<> PlayUntilForcedWin(Handle<AutoRunController> controller, float winAfterSeconds,
                                     std::function<bool()> gameEnded, CancellationToken token);

    Handle<AutoRunController> _controller;
};

} // namespace Corvel
