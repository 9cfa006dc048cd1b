#pragma once

namespace Corvel {

/// Why the home screen is opened. Before `Navbar` the player comes from outside the menus, and its surroundings slide
/// in.
enum class HomeOpeningOrigin {
    AppLaunch,
    LevelEnd,
    PartyMode,
    XpRoad,
    EventScreen,
    CharacterInfos,
    IntroScreen,
    LeaderboardScreen,
    Navbar,
    GameAbandonment,
    Debug,
};

} // namespace Corvel
