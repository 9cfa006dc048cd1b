#pragma once

namespace Corvel {

// The screens that have a tab.
class ChaptersSeasonScreenView;
class CharacterSelectionScreenView;
class CharactersShopScreenView;
class HomeScreenView;
class MissionsScreenView;
class MissionsV2ScreenView;
class WorldScreenView;

} // namespace Corvel
