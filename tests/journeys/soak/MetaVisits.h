#pragma once

#include "journeys/soak/SoakedGame.h"

#include <string>
#include <vector>

namespace Corvel {

/// Where a player goes between matches beyond the tabs of the bar: a hero's page and its outfits, the missions and
/// their claims, the road of ranks, the season's map and its stadium, and the explanations on the way.
class MetaVisits {
public:
    explicit MetaVisits(SoakedGame& game) : _game(game) {}

    /// What long play has brought a veteran, which a sitting is too short to earn: the season's road walked to its
    /// stadium where the season is open, and each achievement one short of its next tier.
    void MakeVeteran();

    /// What the last sitting left to claim: the first of the day's missions, done. The missions are dealt at home.
    void FinishAMissionOfTheDay();

    /// From the bare home screen, now and then one of the visits, chosen by the dice; home again after it.
    void VisitSomewhere();

    /// The bar's characters, one that the player owns, its level bought now and then, and its outfits.
    void VisitAHero();
    /// The missions tab, the claims of the day's missions and of the lifetime achievements.
    void VisitTheMissions();
    /// The road of ranks from its home button: a rank reached since the last look is celebrated and claimed there.
    void VisitTheRoadOfRanks();
    /// The season from its switch at home: its introduction and how it works, its map, a prize on the road, and the
    /// stadium's board with its explanation once the road is walked; then the world again.
    void VisitTheSeason();

    /// The world league's board from the crown at home, once the world is painted, and its tabs.
    void VisitTheLeague();
    /// The settings from the header, and in them a gift code or a friend's server typed, neither of which takes.
    void VisitTheSettings();
    /// The profile from the header, and a new name typed in it.
    void VisitTheProfile();
    /// Plays any match for that long, or until it ends, taking the revive whenever a free one is offered: a revive
    /// after the first is priced by the economy's formula. Mostly he runs to a teammate's grave where one lies.
    void PlayTakingRevives(float seconds);

private:
    void StandShortOfTheNextStep();
    /// Up to three claims on the tab that is open.
    void ClaimWhatIsDone();

    /// Taps the frontmost button whose path ends so, if there is one within that long, and waits for what it opens.
    bool TapWhenThere(std::string_view ending, float seconds = 2.f);
    /// Taps the first button with `part` in its path that ends so, if there is one now.
    bool TapInside(std::string_view part, std::string_view ending);
    static std::vector<std::string> ButtonsWith(std::string_view part);
    /// Empty for none.
    std::string AnyOf(const std::vector<std::string>& paths);

    SoakedGame& _game;
};

} // namespace Corvel
