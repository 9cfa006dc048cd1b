/*
 * Finds the skins whose zone colours are close to a set of given colours, so that they can be kept
 * out of a match. The builders differ in where those colours come from: the living players, the
 * local player alone, or a list of skin ids. All of them then match through SkinsLike, and those
 * that work on ids merge the result with AppendMissingIds. Nothing is kept between calls, and none
 * of them asks IsActive, so that check is the caller's.
 */
#include "gameplay/arena/rules/SimilarZoneColorsMatchmaking.h"

#include "gameplay/match/GameManager.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "skins/SkinController.h"

#include <algorithm>

namespace Corvel {
namespace {

std::vector<Color> CollectExistingPlayerColors(const ZoneManager& zoneManager, const SkinController& skins) {
    std::vector<Color> colors;
    bool hasLocalPlayer = false;
    for (const Handle<Player>& player : zoneManager.Players()) {
        // A dead local player is passed over as well, and so counts as absent below.
        if (player && !player->IsDead() && player->GetSkinModel()) {
            colors.push_back(player->GetSkinModel()->ZoneColor());
            hasLocalPlayer |= player == zoneManager.MainPlayer();
        }
    }
    // Stands in for a local player who gave no colour above, so that the skin about to be worn is
    // counted too.
    if (const Handle<SkinModel> worn = skins.GetCurrentSkin(); worn && !hasLocalPlayer) {
        colors.push_back(worn->ZoneColor());
    }
    return colors;
}

/// Colours are alike by hue, or by both being nearly grey.
bool AreSimilarHsv(Vector3 first, Vector3 second, float thresholdDegrees) {
    constexpr float GreySaturation = 0.1f;
    // x is the hue and y the saturation, both 0..1. Hue means little near grey, so saturations of
    // 0.05 and 0.02 are alike whatever their hues, while 0.05 and 0.3 are not. Brightness is never
    // compared.
    if (first.y < GreySaturation || second.y < GreySaturation) {
        return first.y < GreySaturation && second.y < GreySaturation;
    }
    // Hue is a circle, so the shorter way round counts: 0.98 and 0.02 are 352.8 and 7.2 degrees,
    // which is 14.4 apart. A difference equal to the threshold is not alike.
    return std::abs(Math::DeltaAngle(first.x * 360.f, second.x * 360.f)) < thresholdDegrees;
}

// Each colour is turned to its hue once, rather than once for every pair: a crowd meets every skin.
SkinList SkinsLike(const SkinController& skins, const std::vector<Color>& colors, float thresholdDegrees) {
    // Sized in advance, because the transform writes into existing elements. Without colours
    // nothing matches, and the result is empty.
    std::vector<Vector3> hues(colors.size());
    std::ranges::transform(colors, hues.begin(), &Color::ToHsv);
    return skins.Where([&](const SkinModel& skin) {
        const Vector3 hue = skin.ZoneColor().ToHsv();
        return std::ranges::any_of(hues, [&](Vector3 other) { return AreSimilarHsv(hue, other, thresholdDegrees); });
    });
}

void AppendMissingIds(const SkinList& found, std::vector<std::string>& ids) {
    for (const Handle<SkinModel>& skin : found) {
        // Ids appended earlier in this loop are searched too, so a skin that was found twice is
        // added once.
        if (std::ranges::count(ids, skin->Id()) == 0) {
            ids.push_back(skin->Id());
        }
    }
}

} // namespace

bool SimilarZoneColorsMatchmaking::IsActive() {
    return GameManager::IsInDefaultMode();
}

bool SimilarZoneColorsMatchmaking::AreSimilar(Color a, Color b, float thresholdDegrees) {
    return AreSimilarHsv(a.ToHsv(), b.ToHsv(), thresholdDegrees);
}

std::vector<Handle<SkinModel>> SimilarZoneColorsMatchmaking::BuildColorExcludedSkinSet(const ZoneManager& zoneManager,
                                                                                       const SkinController& skins,
                                                                                       float thresholdDegrees) {
    return SkinsLike(skins, CollectExistingPlayerColors(zoneManager, skins), thresholdDegrees);
}

std::vector<Handle<SkinModel>>
SimilarZoneColorsMatchmaking::BuildLocalPlayerExcludedSkinSet(const ZoneManager& zoneManager,
                                                              const SkinController& skins, float thresholdDegrees) {
    const Handle<Player>& local = zoneManager.MainPlayer();
    // Falls back to the current skin also when the player is in but has no skin model. With
    // neither, nothing is excluded.
    const Handle<SkinModel> worn = local && local->GetSkinModel() ? local->GetSkinModel() : skins.GetCurrentSkin();
    return worn ? SkinsLike(skins, {worn->ZoneColor()}, thresholdDegrees) : SkinList{};
}

std::vector<std::string> SimilarZoneColorsMatchmaking::BuildExcludedSkinIds(const ZoneManager& zoneManager,
                                                                            const SkinController& skins,
                                                                            float thresholdDegrees,
                                                                            std::vector<std::string> baseExclusions) {
    const std::vector<Color> colors = CollectExistingPlayerColors(zoneManager, skins);
    // The given ids stay in front, in their order, and the found ones follow.
    AppendMissingIds(SkinsLike(skins, colors, thresholdDegrees), baseExclusions);
    return baseExclusions;
}

void SimilarZoneColorsMatchmaking::ExpandExcludedSkinIdsByColor(const SkinController& skins,
                                                                std::vector<std::string>& excludeSkins,
                                                                float thresholdDegrees) {
    // All colours are gathered before anything is appended, so the list grows by one step and not
    // in a chain: at a threshold of 20 degrees, a listed hue of 0 brings in 15, but not 30. An id
    // without a skin adds no colour and stays in the list.
    std::vector<Color> colors;
    for (const std::string& id : excludeSkins) {
        if (const Handle<SkinModel> skin = skins.TryGetSkinById(id)) {
            colors.push_back(skin->ZoneColor());
        }
    }
    AppendMissingIds(SkinsLike(skins, colors, thresholdDegrees), excludeSkins);
}

} // namespace Corvel
