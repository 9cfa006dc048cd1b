#pragma once

#include "drive/Driver.h"
#include "engine/math/Random.h"
#include "engine/runtime/Log.h"

#include <map>
#include <mutex>
#include <optional>
#include <set>

namespace Corvel {

class Player;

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
    /// From the home screen through the party lobby: its video lock, now and then another mode, and its start. False
    /// when no party match starts. A player who came for one mode, named as its button is, picks it each time.
    bool StartPartyMatch(std::string_view mode = {});
    /// From the team battle event's screen, which opens by itself at home while the event runs: a team, and the start.
    bool StartTeamBattle();
    /// Paints loops for that long, or until the match ends. A careful player keeps his loops small, and his trail
    /// short.
    void Paint(float seconds, bool isCareful = false);
    /// Steers out and back in triangles, in a match of any kind, for that long or until the match ends.
    void PlayAnyMatch(float seconds);
    void Win();
    void Lose();
    /// One random tap, drag, key or suspension, and a pause after it.
    void Fidget();
    /// Ends any match, and presses whatever leads on. False when the bare home screen is not reached.
    bool GoHome();

    /// Whether a video asked for is mostly watched to its end, as a player does, or always closed at once.
    void SetWatchesVideos(bool watches) { _watchesVideos = watches; }
    /// Whether the painter tries the powers out where they act: he steers to the pump towers while his radar looks for
    /// them, and into a rival's zone while the rival's mud or syrup is on it.
    void SetGoesWhereThePowersAct(bool goes) { _goesWhereThePowersAct = goes; }

    Driver& Game() { return _driver; }
    RandomStream& Dice() { return _dice; }
    static bool IsInMatch();
    /// Offline, in the team battle or in a party's.
    static bool IsInAnyMatch();
    /// The open views and what can be pressed on them, for a failure's message.
    std::string Whereabouts() const;
    /// One to a line, and each only once.
    std::string Errors() const;
    /// Each screen opened so far, each power-up of the bonus round taken, each rating prompt met and what the powers
    /// met, with how often, in the order of names.
    std::string Reached() const;
    /// Whether a warning or an error has contained the text.
    bool HasComplainedOf(std::string_view text) const;

private:
    void Record(LogType type, std::string_view message);
    bool IsHome() const;
    void PressOnward();
    /// Whether a button of that path can be pressed within that long.
    bool Reaches(std::string_view path, float seconds);
    /// The round after a win has no loops to paint: its prizes and power-ups lie all over the arena.
    void RunAboutTheBonusRound();
    /// A player double-taps once the powers' gauge is full: mostly at once, now and then only after the gauge has
    /// called on him to.
    void FireThePowersWhenCharged(const Player& player);
    /// Counts each time that his radar finds a pickup, and that he walks into a rival's mud or syrup.
    void CountWhatThePowersMet(const Player& player);
    /// Draws what the screen would show when a kind of view has opened for the first time since the last look, or a
    /// while after it: the game plays with no display, and what is never drawn could fail unseen.
    void Glance();
    /// Nothing of the world shows where the match's interface covers the screen.
    void LookUnderTheInterface();
    void TapAnyButton();
    /// A player who has tapped a text field writes in it, and now and then selects it all to copy, cut or paste over.
    void WriteInAFocusedField();
    Vector2 AnyPoint();

    bool _watchesVideos = true;
    bool _goesWhereThePowersAct = false;
    mutable std::mutex _mutex;
    std::string _errors;
    std::string _complaints;
    /// Screens opened, the bonus round's power-ups taken, and what the powers met.
    std::map<std::string, int> _reached;
    /// The kinds of screens and popups opened so far.
    std::set<std::string> _seenViews;
    bool _hasNewSight = true;
    double _nextGlanceTime = 0.0;
    bool _wasMagnetOn = false;
    bool _wasMultiplierOn = false;
    bool _wasAskedToRate = false;
    bool _wasRadarFollowing = false;
    bool _wasHeldByARival = false;
    /// How long the charged gauge has waited, and how long this charge waits; none before it is charged.
    float _chargedSeconds = 0.f;
    std::optional<float> _chargeWaits;
    Log::Listener _listener;
    RandomStream _dice;
    Driver _driver;
};

} // namespace Corvel
