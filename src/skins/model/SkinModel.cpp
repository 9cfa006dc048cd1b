/*
 * Answers for one skin: whether it is locked, which colours it shows and which outfit's assets
 * stand for it. The lock lives in storage under a key made from the skin's id. `Initialize` reads
 * it into a cached flag, which says unlocked until then, and `SetLocked` writes the key and the
 * flag together. Colours come from the standard set, or from the rework set while that exists and
 * its controller is active, which is asked anew at each call.
 */
#include "skins/model/SkinModel.h"

#include "core/logging/VandorLogger.h"
#include "core/signals/EventBus.h"
#include "core/storage/VandorStorage.h"
#include "engine/data/Strings.h"
#include "engine/text/Localization.h"
#include "features/FeatureManager.h"
#include "gameplay/territory/arena/ZonesTexturesReworkController.h"
#include "skins/outfits/CharacterOutfitPersistentData.h"
#include "skins/outfits/CharacterOutfitsConfig.h"
#include "skins/outfits/SkinOutfitData.h"

#include <algorithm>

namespace Corvel {

namespace {

constexpr float CountryBorderShade = 0.7f;

std::string UnlockKey(const std::string& id) {
    return std::string(SkinModel::UnlockKeyPrefix) + id;
}

} // namespace

/// A skin's effect colours, offline or online, in its own look or one of its twin looks.
class SkinModel::VariantVfxColorProvider final : public Object, public IVfxColorProvider {
public:
    VariantVfxColorProvider(const SkinModel& skin, bool multiplayer, int variant)
        : _skin(skin), _multiplayer(multiplayer), _variant(variant) {}

    Color GetVfxColor(VfxColorType type) const override {
        const SkinColors& colors = _skin->_colors;
        // The variant plays no part in this colour: online it is the body's additive colour,
        // offline the standard look's.
        if (type == VfxColorType::DefaultAdditiveColor) {
            return _multiplayer ? colors.AdditiveBody : colors.Standard.Vfx.GetVfxColor(type);
        }
        // The rework's colours go before the variant, so while they are in use all looks share one
        // trail colour and, below, one default colour.
        if (type == VfxColorType::DefaultTrailColor && _skin->UseZoneReworkColors()) {
            return colors.Rework->VfxDefaultTrail;
        }
        if (type == VfxColorType::DefaultColor && _skin->UseZoneReworkColors()) {
            return colors.Rework->VfxDefault;
        }
        return colors.ForVariant(_variant).Vfx.GetVfxColor(type);
    }

private:
    Handle<const SkinModel> _skin;
    bool _multiplayer;
    int _variant;
};

SkinModel::SkinModel(SkinDefinition definition, SkinColors colors, std::vector<Ref<SkinOutfitData>> outfits)
    : _definition(std::move(definition)), _colors(colors), _outfits(std::move(outfits)) {}

bool SkinModel::IsKnownAs(std::string_view id) const {
    // A skin without a former id holds an empty one, which must not match an empty query.
    return Id() == id || (!ObsoleteId().empty() && ObsoleteId() == id);
}

std::string SkinModel::Title() const {
    return Localization::Translate(std::string(NameTerm) + Id());
}

void SkinModel::Initialize() {
    // An unlock stored under the former id moves to the present one. This comes before the lock is
    // read below, or the skin would show as locked.
    if (!ObsoleteId().empty() && VandorStorage::HasKey(UnlockKey(ObsoleteId()))) {
        VandorStorage::DeleteKey(UnlockKey(ObsoleteId()));
        VandorStorage::SetInt(UnlockKey(Id()), 1);
    }
    // Only the presence of the key counts, not its value, so locking has to delete the key rather
    // than store 0.
    _isLocked = !VandorStorage::HasKey(UnlockKey(Id())) && !_definition.IsUnlockedByDefault;
    for (const Ref<SkinOutfitData>& outfit : _outfits) {
        outfit->IsUnlocked = outfit->OutfitType == SkinOutfitType::Default ||
                             CharacterOutfitPersistentData::HasUnlockedOutfit(outfit->Id);
    }
}

void SkinModel::SetLocked(bool isLocked, bool forceWrite) {
    // With `forceWrite` an unchanged state is still written and announced again.
    if (!forceWrite && _isLocked == isLocked) {
        return;
    }
    if (isLocked) {
        VandorStorage::DeleteKey(UnlockKey(Id()));
    } else {
        VandorStorage::SetInt(UnlockKey(Id()), 1);
    }
    // The flag changes before the events go out, so a listener that asks `IsLocked` hears the new
    // state.
    _isLocked = isLocked;
    OnLockChanged.Raise(isLocked);
    EventBus::FireUnlockedSkinCountChanged();
}

bool SkinModel::UseZoneReworkColors() const {
    return _colors.Rework && ZonesTexturesReworkController::IsActiveInDefaultGameMode();
}

Color SkinModel::ZoneColor() const {
    return UseZoneReworkColors() ? _colors.Rework->Zone : _colors.Standard.Zone;
}

Color SkinModel::ZoneTextureColor() const {
    return UseZoneReworkColors() ? _colors.Rework->ZoneTexture : _colors.Standard.ZoneTexture;
}

Color SkinModel::ZoneShadowColor() const {
    return UseZoneReworkColors() ? _colors.Rework->ZoneShadow : _colors.Standard.ZoneShadow;
}

CountryColors SkinModel::GetCountryColors() const {
    const Color fill = ZoneColor();
    // At 0.7 a channel of 0.5 becomes 0.35; the border is opaque whatever the fill's alpha.
    return {fill, (fill * CountryBorderShade).WithAlpha(1.f)};
}

Ref<IVfxColorProvider> SkinModel::GetVfxColorProvider(bool multiplayer, int variant) const {
    constexpr int Looks = 1 + SkinColors::TwinLooks;
    // Variants past the last twin look fold back before the lookup: variant 7 gives 1 + 6 % 5 = 2,
    // the same look as variant 2. The index therefore stays within the array: offline looks take
    // slots 0 to 5, online looks 6 to 11, so online look 2 is in slot 6 + 2 = 8.
    const int look = variant <= 0 ? 0 : 1 + (variant - 1) % SkinColors::TwinLooks;
    Ref<IVfxColorProvider>& provider = _providers[static_cast<std::size_t>(Looks * multiplayer + look)];
    if (!provider) {
        provider = MakeRef<VariantVfxColorProvider>(*this, multiplayer, look);
    }
    return provider;
}

std::string SkinModel::GetOutfitId() const {
    return CharacterOutfitPersistentData::GetWornOutfit(Id());
}

Handle<SkinOutfitData> SkinModel::FindOutfit(std::string_view outfitId) const {
    const auto found = std::ranges::find_if(_outfits, [&](const auto& outfit) { return outfit->Id == outfitId; });
    return found == _outfits.end() ? nullptr : found->Get();
}

Handle<SkinOutfitData> SkinModel::GetOutfitData(std::string_view outfitId) const {
    if (_outfits.empty()) {
        VandorLogger::LogError("Skin " + Id() + " has no outfits configured.", LogCategory::Player);
        return nullptr;
    }
    // An unknown id falls back to the first outfit without a log, unlike in `GetOutfitIndex`.
    const Handle<SkinOutfitData> outfit = FindOutfit(outfitId);
    return outfit ? outfit.Get() : _outfits.front().Get();
}

int SkinModel::GetOutfitIndex(std::string_view outfitId) const {
    // The default outfit is taken to be the first, without a search. Its id matches in any letter
    // case, while the others must match exactly.
    if (outfitId.empty() || Strings::EqualsIgnoreCase(outfitId, SkinOutfitData::DefaultId)) {
        return 0;
    }
    for (int index = 0; index < std::ssize(_outfits); ++index) {
        if (_outfits[index]->Id == outfitId) {
            return index;
        }
    }
    VandorLogger::LogError("Could not find outfit with id " + std::string(outfitId), LogCategory::Player);
    return 0;
}

const AssetReference& SkinModel::GetSkinAssets(std::string_view outfitId) const {
    // A skin with no outfits still gets index 0, for which `at` throws.
    return _outfits.at(GetOutfitIndex(outfitId))->SkinViewConfig;
}

const AssetReference& SkinModel::Icon() const {
    const bool showsOutfit = FeatureManager::Configuration().CharacterOutfits.Config().UseOutfitAsPreview;
    return GetOutfitData(showsOutfit ? GetOutfitId() : "")->Icon;
}

} // namespace Corvel
