#pragma once

#include "drive/Driver.h"
#include "engine/math/Random.h"
#include "engine/runtime/Log.h"

#include <mutex>

namespace Corvel {

/// A whole number that tools/soak hands over in the environment, or what the short form uses.
int SoakSetting(const char* name, int shortForm);

/// The game under a player of no skill and endless patience, whose every choice comes from the seed.
class SoakedGame {
public:
    /// `overlay` is laid over the configuration after those of the options.
    explicit SoakedGame(const DriveOptions& options, const Json& overlay = Json::MakeObject());

    /// False when the loading never ends.
    bool Load();
    /// From the home screen, unless a match is on already. False when none starts.
    bool StartMatch();
    /// Paints loops for that long, or until the match ends.
    void Paint(float seconds);
    void Win();
    void Lose();
    /// One random tap, drag, key or suspension, and a pause after it.
    void Fidget();
    /// Ends any match, and presses whatever leads on. False when the bare home screen is not reached.
    bool GoHome();

    Driver& Game() { return _driver; }
    RandomStream& Dice() { return _dice; }
    static bool IsInMatch();
    /// The open views and what can be pressed on them, for a failure's message.
    std::string Whereabouts() const;
    /// One to a line, and each only once.
    std::string Errors() const;
    /// Whether a warning or an error has contained the text.
    bool HasComplainedOf(std::string_view text) const;

private:
    void Record(LogType type, std::string_view message);
    bool IsHome() const;
    void PressOnward();
    void TapAnyButton();
    Vector2 AnyPoint();

    mutable std::mutex _mutex;
    std::string _errors;
    std::string _complaints;
    Log::Listener _listener;
    RandomStream _dice;
    Driver _driver;
};

} // namespace Corvel
