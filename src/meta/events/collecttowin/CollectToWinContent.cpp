/*
 * Builds the event's fixed content from tables in code and registers the templates that the
 * content refers to by key. The week table turns each week of the year into one collectible, while
 * the themes follow a separate list of start weeks, so picture and theme can change at different
 * times. Keys come from shared helpers, which ties the models to the registered templates. The
 * controller copies the models once, at construction.
 */
#include "meta/events/collecttowin/CollectToWinContent.h"

#include "engine/assets/Assets.h"
#include "engine/data/Enum.h"
#include "gameplay/match/spawning/Spawnee.h"
#include "meta/events/collecttowin/CollectToWinHudView.h"
#include "meta/events/collecttowin/match/CollectToWinCollectibleView.h"
#include "meta/events/collecttowin/view/CollectToWinBackgroundView.h"
#include "meta/events/collecttowin/view/CollectToWinVariantView.h"

#include <array>
#include <utility>

namespace Corvel::CollectToWinContent {

namespace {

using enum CollectToWinIconType;

// IconHelper and RegisterAssets both walk this list, so a type that a season uses but this list
// lacks would have neither a picture nor a collectible template.
constexpr std::array AllTypes = {Acorn,         AutumnLeaf,    Bat,    CandyCane,  Carrot,     Cherry,
                                 ChristmasBall, ChristmasSock, Clover, EasterEgg,  Eggplant,   Eyeball,
                                 GreenLeaf,     Ham,           Honey,  HotCoco,    Mitten,     Pineapple,
                                 Popsicle,      Potion,        Rocket, Strawberry, Watermelon, Football};

/// What each season's weeks collect, in turn.
struct Season {
    // The season runs from this week up to the week before the next entry's, and the last one up
    // to week 52.
    int firstWeek;
    std::vector<CollectToWinIconType> collectibles;
};

// Must stay in ascending order of firstWeek, because Weeks() takes the last entry that has begun.
// No collectible list may be empty, as its size is used as a divisor.
const std::array Seasons = {
    Season{1, {Mitten, HotCoco, Rocket}},
    Season{6, {Honey, Clover, Carrot}},
    Season{12, {EasterEgg, GreenLeaf, Carrot, Clover}},
    Season{23, {Watermelon, Popsicle, Pineapple, Strawberry, Cherry}},
    Season{30, {Football, Ham, Eggplant}},
    Season{36, {Acorn, AutumnLeaf}},
    Season{42, {Bat, Eyeball, Potion}},
    Season{46, {AutumnLeaf, Acorn, Ham}},
    Season{49, {CandyCane, ChristmasBall, ChristmasSock}},
};

CollectToWinThemeModel Theme(std::string id, std::string title, uint32_t primary, uint32_t secondary, uint32_t shadow,
                             std::vector<std::string> backgroundIcons) {
    return {.id = std::move(id),
            .WinSpriteReference = std::move(title),
            .PrimaryColor = Color::Hex(primary),
            .SecondaryColor = Color::Hex(secondary),
            .ShadowColor = Color::Hex(shadow),
            .BackgroundIcons = std::move(backgroundIcons)};
}

} // namespace

// Weeks() stores this key and RegisterAssets registers under it, so both have to build it here to
// match.
std::string CollectibleTemplateKey(CollectToWinIconType type) {
    return "CollectToWin/Collectible/" + Enum::Name(type);
}

std::string IconKey(CollectToWinIconType type) {
    return "ctw-" + Enum::Name(type);
}

std::string BackgroundKey(const std::string& themeId) {
    return "CollectToWin/Background/" + themeId;
}

CollectToWinModel Model() {
    CollectToWinModel model;
    // The order matters: the controller uses a milestone's position as its tier, and the tier
    // picks the prizes. Tier 0 needs 10 collectibles and tier 3 needs 100.
    for (const int requirement : {10, 30, 60, 100}) {
        model.Milestones.push_back({.Requirement = requirement});
    }
    // Each id has to match one in ThemeModels(), apart from letter case; an unmatched id makes the
    // controller use the first theme there.
    model.Themes = {{1, "winter"},  {6, "spring"},  {23, "summer"}, {30, "sports"},
                    {36, "autumn"}, {42, "spooky"}, {46, "autumn"}, {49, "winter"}};
    return model;
}

std::vector<CollectToWinWeekModel> Weeks() {
    std::vector<CollectToWinWeekModel> weeks;
    for (int week = 1; week <= 52; ++week) {
        const Season* season = &Seasons.front();
        for (const Season& candidate : Seasons) {
            if (candidate.firstWeek <= week) {
                season = &candidate;
            }
        }
        const auto& kinds = season->collectibles;
        // Counts from the season's own start and wraps round. Week 14 lies in the season from 12,
        // so (14 - 12) % 4 = 2 gives Carrot; week 16 gives 0 and returns to EasterEgg.
        const CollectToWinIconType type = kinds[static_cast<std::size_t>(week - season->firstWeek) % kinds.size()];
        weeks.push_back(
            {.collectible = {.iconType = type, .templateReference = CollectibleTemplateKey(type)}, .weekNumber = week});
    }
    return weeks;
}

// The first entry, summer, doubles as the controller's fallback theme, so reordering the list
// changes that fallback.
std::vector<CollectToWinThemeModel> ThemeModels() {
    return {
        Theme("summer", "sun", 0xFFB23F, 0xFF7A59, 0xC9542E, {"sun", "sparkles", "ctw-Watermelon"}),
        Theme("winter", "snowflake", 0x5FA8FF, 0xA9D6FF, 0x2D5FB8, {"snowflake", "sparkles", "ctw-Mitten"}),
        Theme("spring", "blossom", 0x56CC7A, 0xFF8FC7, 0x2B8F4E, {"blossom", "sparkles", "ctw-Clover"}),
        Theme("sports", "trophy", 0x3FC1A5, 0xFFD84A, 0x1F7F6C, {"trophy", "sparkles", "ctw-Football"}),
        Theme("autumn", "maple", 0xF08A3C, 0xFFCF6B, 0xA5501E, {"maple", "sparkles", "ctw-Acorn"}),
        Theme("spooky", "pumpkin", 0x8E5BE8, 0xFF9F43, 0x4E2B99, {"pumpkin", "sparkles", "ctw-Bat"}),
    };
}

CollectToWinIconHelper IconHelper() {
    std::vector<CollectToWinIconHelper::CollectToWinIcon> icons;
    for (const CollectToWinIconType type : AllTypes) {
        // The pictures are drawn crisp at every size, so one serves as the outline too.
        icons.push_back({.type = type, .icon = IconKey(type), .sdf = IconKey(type)});
    }
    return CollectToWinIconHelper(std::move(icons));
}

// The kind of pickup its items are: what the radar and the spawn placement know them by.
Ref<Spawnee> SpawneeTemplate() {
    auto spawnee = MakeRef<Spawnee>("collect_to_win_collectable");
    spawnee->RepositionIfInZone = true;
    spawnee->MinDistance = 6.f;
    spawnee->EdgeOffset = 3.f;
    spawnee->SpacingRadius = 2.f;
    return spawnee;
}

void RegisterAssets() {
    Assets::RegisterTemplate(std::string(CollectToWinHudView::VariantKey), CollectToWinVariantView::Build);
    for (const CollectToWinIconType type : AllTypes) {
        // The type is captured by value because the builder can run long after the loop variable
        // is gone.
        Assets::RegisterTemplate(CollectibleTemplateKey(type), [type](Node& parent) {
            return CollectToWinCollectibleView::Build(parent, IconKey(type));
        });
    }
    // ThemeModels() returns a temporary that ends with the loop, so each builder below keeps its
    // own copy of the theme.
    for (const CollectToWinThemeModel& theme : ThemeModels()) {
        Assets::RegisterTemplate(BackgroundKey(theme.id),
                                 [theme](Node& parent) { return CollectToWinBackgroundView::Build(parent, theme); });
    }
}

} // namespace Corvel::CollectToWinContent
