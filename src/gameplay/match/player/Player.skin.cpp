/*
 * Dresses the player: it swaps the skin view, spreads the skin's colours to zone, trail, effects
 * and HUD, and starts character powers where the carried character may use them. The skin model
 * has to be in place before the view is set up, because the view's settings and the zone's colours
 * are read from it. Each rebuild takes the crown off before the old view is destroyed. Colour
 * questions are answered from the current skin, and crown questions are handed on to PlayerCrown.
 */
#include "gameplay/match/player/Player.h"

#include "characters/CharacterController.h"
#include "characters/CharactersManager.h"
#include "characters/CharactersUtils.h"
#include "characters/model/CharacterModel.h"
#include "core/assets/AssetLease.h"
#include "core/logging/VandorLogger.h"
#include "engine/scene/Node.h"
#include "features/FeatureManager.h"
#include "gameplay/match/player/crown/PlayerCrown.h"
#include "gameplay/territory/arena/ZonesTexturesReworkController.h"
#include "gameplay/territory/zones/Zone.h"
#include "gameplay/vfx/characters/ReplaceCharacterMaterialController.h"
#include "gameplay/vfx/colors/SolidVfxColorProvider.h"
#include "gameplay/vfx/paint/AbsorptionParticlesController.h"
#include "gameplay/vfx/player/PlayerNewVfxView.h"
#include "gameplay/vfx/shadows/GameplayShadowView.h"
#include "gameplay/vfx/shadows/RealGameplayShadowsConfig.h"
#include "gameplay/vfx/trails/PlayerTrailView.h"
#include "skins/model/SkinModel.h"
#include "skins/view/SkinView.h"
#include "skins/view/SkinViewConfig.h"
#include "ui/playerhud/PlayerHudView.h"

namespace Corvel {
namespace {

/// A little behind the head, so that the trail starts under the body.
constexpr Vector3 SkinPosition{0.f, -0.25f, 0.f};
constexpr float InvincibleTrailFactor = 0.2f;
constexpr float InvincibleGlowFactor = 0.1f;

// Legacy characters get no powers, and a missing CharactersManager counts as a no.
bool CanUsePowers(const Ref<ICharacterModel>& character) {
    const auto characters = ServiceController::TryGet<CharactersManager>();
    return character && !character->IsLegacy() && characters && characters->CanShowPowers() &&
           CharactersUtils::CharacterPowersEnabled();
}

} // namespace

std::string Player::SkinId() const {
    return GetSkinModel() ? GetSkinModel()->Id() : std::string();
}

// The model goes first, as setting up the view reads colours and shape from it. The crown comes
// off before RemoveSkin and is refreshed only when the new view stands.
void Player::UpdateSkin(Ref<SkinModel> skinModel, AssetLease<SkinViewConfig> skinLease, std::string outfitId) {
    SetupSkinModel(std::move(skinModel), std::move(outfitId));
    _crown->Clear();
    RemoveSkin();
    SetupSkinView(std::move(skinLease));
    _crown->Refresh();
}

void Player::SetupSkinModel(Ref<SkinModel> skinModel, std::string outfitId) {
    GenericPlayer::SetupSkinModel(std::move(skinModel), std::move(outfitId));
    InitPaintParticles();
}

void Player::SetupSkinView(AssetLease<SkinViewConfig> skinLease) {
    GenericPlayer::SetupSkinView(std::move(skinLease));
    ApplySkin();
    if (CanUsePowers(_characterModel)) {
        SetupCharacterPowers(_characterModel);
    }
}

void Player::SetupCharacterPowers(const Ref<ICharacterModel>& characterModel) {
    if (!_powersHost) {
        VandorLogger::LogError("Player prefab is missing prewired CharacterController.", LogCategory::Player);
        return;
    }
    // From here on a set _characterController means that powers are in use; ReleaseLife empties it
    // and disables the host again.
    _characterController = _powersHost;
    _characterController->SetEnabled(true);
    _characterController->Initialize(*this, characterModel);
}

void Player::SetupVfx() {
    GenericPlayer::SetupVfx();
    // The zone must exist by now. Effects get the same stencil number that ResetZoneAppearance
    // gives the zone's materials.
    _newVfxView->SetStencilRef(PlayerZone()->StencilID);
}

void Player::ApplySkin() {
    ClearColliderCache();
    // The crown rides on the old skin, and would go with it.
    _crown->Clear();
    DisposeNodeOf(_skinView);
    _skinView = GetSkinViewConfig()->Instantiate(*_skinContainer);
    _skinView->Owner().SetLocalPosition(SkinPosition);
    _skinView->CaptureRestPose();
    if (const auto materials = ServiceController::TryGet<ReplaceCharacterMaterialController>()) {
        materials->ApplyGameplay(*_skinView);
    }
    ConfigureSkinView();
    ResetZoneAppearance();
    RefreshTrail();
    _newVfxView->RefreshVfxColors();
    if (const auto textures = ServiceController::TryGet<ZonesTexturesReworkController>()) {
        textures->AppendReflectionMaterial(_skinView->Owner(), textures->SkinReflectionMaterial());
    }
}

void Player::ConfigureSkinView() {
    const auto& realShadows = FeatureManager::Configuration().RealGameplayShadows;
    // Real shadows need the default mode, and bots get them only if the config says so.
    const bool castsShadow = realShadows.IsEnabled() && CurrentGameMode() == GameMode::Default &&
                             (IsLocalPlayer() || realShadows.Config().ApplyToBots);
    // A player that is still to drop in carries its shadow high above the floor.
    const float floor = castsShadow ? _shadow->Owner().LocalPosition().z : 0.f;
    // Only one kind of shadow is used at a time: this node is hidden when the skin casts its own.
    _shadow->Owner().SetActive(!castsShadow);
    _skinView->SetSkinLOD(IsLocalPlayer() ? SkinLODType::High : SkinLODType::Medium, /*setupSkinVfx=*/true,
                          /*forceDefaultContext=*/true, floor, castsShadow);
    // The local player's skin is always soft; a bot's only when it is not a cube.
    _skinView->SetSoftbodyEnabled(IsLocalPlayer() || !GetSkinModel()->IsCube());
    _skinView->SetIsInGameplay(true);
    if (IsLocalPlayer()) {
        _skinView->UpdateSkinVfx();
    }
}

void Player::ResetZoneAppearance() {
    const Ref<SkinViewConfig> config = GetSkinViewConfig();
    // Without a material the zone keeps its former look entirely: stencil, colours and the HUD
    // colour are left as they were too.
    if (!config->GetZoneMaterial()) {
        VandorLogger::LogError("Missing material on SkinViewConfig " + config->Name);
        return;
    }
    Zone& zone = *PlayerZone();
    const SkinModel& skin = *GetSkinModel();
    // The material is swapped before the stencil number and colours are set, so that these land on
    // the new one.
    zone.UpdateZoneMeshMaterial(config->GetZoneMaterial());
    zone.SetMaterialsStencilRef(zone.StencilID);
    const auto textures = ServiceController::TryGet<ZonesTexturesReworkController>();
    if (textures && textures->AreReflectiveZonesEnabled()) {
        zone.SetReflectiveStencilMaterial(textures->ReflectiveZoneStencilMaterial(), skin.IsReflectiveZone());
    }
    zone.SetShadowColor(skin.ZoneShadowColor());
    zone.SetColor(skin.ZoneColor());
    zone.UpdateCreatedMeshMaterial();
    if (GetPlayerHudView()) {
        GetPlayerHudView()->SetColor(GetHudColor());
    }
}

void Player::OnInvincibilityChanged(bool invincible, bool silent) {
    // The base call comes first, as RefreshTrail asks IsInvisibilityShown for the state that
    // results.
    GenericPlayer::OnInvincibilityChanged(invincible, silent);
    RefreshTrail();
}

void Player::RefreshTrail() {
    Ref<IVfxColorProvider> colors = VfxColorProvider();
    if (IsInvisibilityShown()) {
        const Color color = colors->GetVfxColor(VfxColorType::DefaultTrailColor);
        // One colour stands in for the skin's whole palette while invisibility is shown. The
        // second and third values are dimmed copies of it: a channel of 0.8 becomes 0.16 and 0.08.
        colors = MakeRef<SolidVfxColorProvider>(color, color * InvincibleTrailFactor, color * InvincibleGlowFactor);
    }
    GetPlayerTrailView()->SetTrailColor(colors);
}

Ref<IVfxColorProvider> Player::VfxColorProvider() const {
    return GetSkinModel()->GetVfxColorProvider();
}

Color Player::GetHudColor() const {
    return GetSkinModel()->TextColor();
}

Color Player::GetZoneColor() const {
    return GetSkinModel()->ZoneColor();
}

ZoneVfxColors Player::GetZoneVfxColor() const {
    return GetSkinViewConfig()->GetZoneVfxColors();
}

Color Player::GetPaintParticlesColor() const {
    const auto absorption = ServiceController::TryGet<AbsorptionParticlesController>();
    return absorption && absorption->IsAbsorptionActive() ? VfxColorProvider()->GetVfxColor(VfxColorType::Premultiply1)
                                                          : GenericPlayer::GetPaintParticlesColor();
}

// Empty when no character is carried or the model is of another type, so callers have to allow for
// that.
Handle<CharacterModel> Player::CarriedCharacter() const {
    return _characterModel.As<CharacterModel>();
}

// Crown state is held by PlayerCrown, so this and the crown calls below need the part that Build
// adds.
bool Player::IsKing() const {
    return _crown->IsKing();
}

bool Player::HasCrown() const {
    return _crown->HasCrown();
}

int Player::CrownRank() const {
    return _crown->Rank();
}

void Player::SetIsKing(bool isKing, int rank) {
    _crown->SetIsKing(isKing, rank);
}

void Player::RefreshCrownOnSkin(bool isSkinShown) {
    _crown->RefreshOnSkin(isSkinShown);
}

void Player::SetCrownFXAllowed(bool allowed) {
    _crown->SetFXAllowed(allowed);
}

} // namespace Corvel
