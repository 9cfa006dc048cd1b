/*
 * Ties the looks of the counters and the leaderboard to cohorts. One half registers a builder for
 * each look under a text key; the other half lists the cohorts with their priority, condition and
 * feature, and points each at the same key. The two meet only through that text, so a cohort's
 * name must match the style's enumerator or the name written out at registration.
 */
#include "gameplay/hud/HudVariants.h"

#include "engine/assets/AssetReference.h"
#include "engine/assets/Assets.h"
#include "engine/data/Enum.h"
#include "engine/render/Light.h"
#include "gameplay/hud/config/GameplayReskinConfig.h"
#include "gameplay/hud/config/HudConditions.h"
#include "gameplay/hud/config/LightGameplayUIConfig.h"
#include "gameplay/hud/counters/CurrencyVariantView.h"
#include "gameplay/hud/counters/HudCounter.h"
#include "gameplay/hud/counters/KillCountVariantView.h"
#include "gameplay/hud/leaderboard/GameplayLeaderboardRowView.h"
#include "gameplay/hud/leaderboard/GameplayLeaderboardView.h"
#include "gameplay/hud/light/LightLeaderboardView.h"
#include "gameplay/hud/light/SimplifiedLeaderboardView.h"
#include "meta/home/availability/AvailabilityCondition.h"

#include <fmt/format.h>

namespace Corvel {

namespace {

constexpr std::string_view Leaderboard = "Leaderboard";

// The one place where keys are formed, for example "Hud/Kills/Classic". Registration and lookup
// both go through it, so the format can change here alone.
std::string KeyOf(std::string_view kind, std::string_view cohort) {
    return fmt::format("Hud/{}/{}", kind, cohort);
}

VariantCohortEntry Entry(std::string_view kind, std::string cohort, int priority,
                         Ref<AvailabilityCondition> condition = {}, std::optional<std::type_index> feature = {}) {
    // Made before the return, because `cohort` is moved away there and the key still needs its
    // text.
    const AssetReference key(KeyOf(kind, cohort));
    return {std::move(cohort), priority, key, feature, std::move(condition)};
}

} // namespace

// Has to run before a template is asked for by one of these keys.
void HudVariants::RegisterTemplates() {
    using enum HudCounterStyle;
    // A style added to the enum must be added here too, and to the cohorts below, before it can be
    // shown. The lambdas copy `style`, since they outlive the loop.
    for (const HudCounterStyle style : {Classic, Improved, Chapters, Light, Reskin}) {
        Assets::RegisterTemplate(KeyOf(Kills, Enum::Name(style)),
                                 [style](Node& parent) { return KillCountVariantView::Build(parent, style); });
        Assets::RegisterTemplate(KeyOf(Coins, Enum::Name(style)),
                                 [style](Node& parent) { return CurrencyVariantView::Build(parent, style); });
    }
    for (const auto style :
         {LeaderboardRowStyle::Classic, LeaderboardRowStyle::Highlight, LeaderboardRowStyle::Sporty}) {
        Assets::RegisterTemplate(KeyOf(Leaderboard, Enum::Name(style)),
                                 [style](Node& parent) { return GameplayLeaderboardView::Build(parent, style); });
    }
    // These two are views of their own and not row styles, so their names are spelled out and must
    // equal those in `LeaderboardCohorts`.
    Assets::RegisterTemplate(KeyOf(Leaderboard, "Light"), LightLeaderboardView::Build);
    Assets::RegisterTemplate(KeyOf(Leaderboard, "Simplified"), SimplifiedLeaderboardView::Build);
}

// `kind` becomes part of the key, so a value other than `Kills` or `Coins` would point at
// templates that are not registered here. Classic has neither condition nor feature, so nothing in
// its entry restricts it.
std::vector<VariantCohortEntry> HudVariants::CounterCohorts(std::string_view kind) {
    return {Entry(kind, "Classic", 0),
            Entry(kind, "Improved", 1, MakeRef<GameplayUIImprovementsHudAvailabilityCondition>()),
            Entry(kind, "Light", 2, {}, typeid(LightGameplayUIConfig)),
            Entry(kind, "Reskin", 3, {}, typeid(GameplayReskinConfig)),
            Entry(kind, "Chapters", 4, MakeRef<GameplayUIImprovementsChaptersHudAvailabilityCondition>())};
}

std::vector<VariantCohortEntry> HudVariants::LeaderboardCohorts() {
    // One condition asked both ways, so Sporty and the calm looks exclude each other. Highlight
    // and Simplified share the same `calm` object.
    const auto sporty = MakeRef<PlayerHighlightRankingCohortCondition>(true);
    const auto calm = MakeRef<PlayerHighlightRankingCohortCondition>(false);
    // Simplified carries both a condition and the light feature, while Light carries the feature
    // alone; its higher priority sets it apart where both fit.
    return {Entry(Leaderboard, "Classic", 0), Entry(Leaderboard, "Highlight", 1, calm),
            Entry(Leaderboard, "Sporty", 2, sporty), Entry(Leaderboard, "Light", 3, {}, typeid(LightGameplayUIConfig)),
            Entry(Leaderboard, "Simplified", 4, calm, typeid(LightGameplayUIConfig))};
}

} // namespace Corvel
