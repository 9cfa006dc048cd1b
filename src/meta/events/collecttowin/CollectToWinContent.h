#pragma once

#include "engine/object/Object.h"
#include "meta/events/collecttowin/CollectToWinIconHelper.h"
#include "meta/events/collecttowin/CollectToWinModels.h"

#include <string>
#include <vector>

namespace Corvel {

class Spawnee;

/// The event's authored content: its milestones, the collectible and theme of each week, the pictures of each kind of
/// collectible and how collectibles are placed in matches.
namespace CollectToWinContent {

CollectToWinModel Model();
/// One entry for each week of the year, 1 to 52.
std::vector<CollectToWinWeekModel> Weeks();
std::vector<CollectToWinThemeModel> ThemeModels();
CollectToWinIconHelper IconHelper();
Ref<Spawnee> SpawneeTemplate();

/// The keys of the templates and pictures.
std::string CollectibleTemplateKey(CollectToWinIconType type);
std::string IconKey(CollectToWinIconType type);
std::string BackgroundKey(const std::string& themeId);

/// Registers the collectibles', the counter's and the backgrounds' templates.
void RegisterAssets();

} // namespace CollectToWinContent

} // namespace Corvel
