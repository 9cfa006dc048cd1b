#pragma once

#include "engine/object/Object.h"

namespace Corvel {

class IPlayer;

/// The match controller of one game mode.
class IGameModeController {
public:
    virtual Handle<IPlayer> LocalPlayer() const = 0;
    virtual bool IsInGame() const = 0;
    /// The players may move.
    virtual bool IsStarted() const = 0;
    virtual bool IsPaused() const = 0;
    virtual float MatchDurationInSeconds() const = 0;

protected:
    ~IGameModeController() = default;
};

} // namespace Corvel
