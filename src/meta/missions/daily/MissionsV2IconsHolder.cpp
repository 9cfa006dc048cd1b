/*
 * Maps mission icons and chest types to art names, and loads the mission icons ahead of use.
 * GetMissionIcon and GetChestIcon only give names, while GetLoadedIcon reads the map that Preload
 * fills. Disposal empties that map and resets the loading flag.
 */
#include "meta/missions/daily/MissionsV2IconsHolder.h"

#include "core/logging/VandorLogger.h"
#include "engine/art/Art.h"
#include "engine/async/Waits.h"
#include "engine/data/Enum.h"
#include "engine/data/FormatText.h"
#include "engine/render/Sprite.h"

#include <stdexcept>

namespace Corvel {

std::string MissionsV2IconsHolder::GetMissionIcon(MissionIconId id) const {
    const auto index = static_cast<int>(id);
    if (index < 0 || index >= IconCount) {
        throw std::out_of_range("iconId");
    }
    return Icons[static_cast<size_t>(index)];
}

// An icon that was skipped or failed to load is also null, so callers have to handle null even
// after the preload.
Ref<Sprite> MissionsV2IconsHolder::GetLoadedIcon(MissionIconId id) const {
    const auto found = _loadedIcons.find(id);
    return found == _loadedIcons.end() ? nullptr : found->second;
}

// The new-character and first-time variants share the picture of their base type. A chest type
// added to the enum needs a case here, or it throws.
std::string MissionsV2IconsHolder::GetChestIcon(CurrencyAmount chest) const {
    switch (chest.GetChestType()) {
    case ChestType::Common:
    case ChestType::CommonNewChar:
    case ChestType::CommonFtue:
        return CommonChestIcon;
    case ChestType::Rare:
    case ChestType::RareNewChar:
        return RareChestIcon;
    case ChestType::Epic:
    case ChestType::EpicNewChar:
        return EpicChestIcon;
    case ChestType::Legendary:
    case ChestType::LegendaryNewChar:
        return LegendaryChestIcon;
    case ChestType::Classic:
        return ClassicChestIcon;
    default:
        throw std::out_of_range("chestCurrency");
    }
}

Ref<Sprite> MissionsV2IconsHolder::GetChestSprite(CurrencyAmount chest) const {
    return Art::Get(GetChestIcon(chest));
}

Task<> MissionsV2IconsHolder::Preload() {
    // The flag covers the frames before the first icon lands, when the map is still empty. If a
    // run loads nothing at all, a later call starts over.
    if (_preloading || !_loadedIcons.empty()) {
        co_return;
    }
    _preloading = true;
    const CancellationToken token = InitMainTokenSource(LifetimeToken());
    for (int index = 0; index < IconCount; ++index) {
        const std::string& art = Icons[static_cast<size_t>(index)];
        // Checked ahead of the wait, so an icon without art does not cost a frame.
        if (art.empty() || !Art::Has(art)) {
            continue;
        }
        // One icon a frame, so that the atlas pages do not all load in one.
        co_await Wait::NextFrame(token);
        // The wait stays outside the try: whatever it throws ends the preload, whereas an icon
        // that fails to load is logged and the loop goes on.
        try {
            if (auto sprite = Art::Get(art)) {
                _loadedIcons[static_cast<MissionIconId>(index)] = std::move(sprite);
            }
        } catch (const std::exception& error) {
            VandorLogger::LogError(FormatText("Could not preload the mission icon \"{0}\" : {1}", art, error.what()),
                                   LogCategory::Missions);
        }
    }
    _preloading = false;
}

void MissionsV2IconsHolder::OnDispose() {
    _loadedIcons.clear();
    _preloading = false;
}

} // namespace Corvel
