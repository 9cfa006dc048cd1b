#pragma once

#include "appservices/localization/SupportedLanguage.h"
#include "journeys/MatchJourney.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Corvel {

class Node;

/// The whole game past its tutorial, played through its menus.
class HomeJourney : public MatchJourney {
protected:
    HomeJourney();

    /// Starts the game afresh, and returns when the home screen has settled.
    void OpenHome();
    /// Starts again in the same process, on the same save, and returns when home has come back.
    void Relaunch();
    /// Taps Play, and returns when the player has landed.
    void PlayFromHome();
    /// Loses the match, and returns when its level end has led home.
    void LoseAndGoHome();
    /// Loses the match with `percent` painted, enough for the prizes on the level end's bar, and returns when it offers
    /// them and the next game.
    void LoseWithPrizes(float percent = 30.f);
    /// Plays from home, loses at once and claims what the level end gives, until its next game is on offer.
    void LoseAndClaimUpToTheNextGame();
    /// Into the party lobby, past its video lock, with nobody else in the party.
    void OpenLobbyAlone();
    /// Also waits for what the tap opens.
    void Tap(std::string_view path);

    /// A text, or the path of a button or a text.
    bool Shows(std::string_view text) const;
    bool Reaches(std::string_view text, float limitSeconds = 10.f);
    /// Every button in reach (or, with `kind` "texts", every visible text) whose path has `fragment` lies within a
    /// phone's width in the middle of the window, and there is at least one; returns how many.
    int ExpectInPhoneWidth(std::string_view fragment, std::string_view kind = "buttons") const;
    static std::string CurrentPopup();
    /// A popup's "No, thanks" at `path` stands as its panel's last row, so that on a tall phone it never falls on the
    /// buttons of the screen behind.
    static void ExpectTheDeclineInItsPanel(const Node& popup, std::string_view path);
    static std::int64_t Gems();
    /// Switches the game to each language that has its texts, in their order, and calls `see` in each once its texts
    /// have settled; English last, where the journey goes on.
    void InEachLanguage(const std::function<void(SupportedLanguage)>& see);
};

} // namespace Corvel
