/*
 * Gives a player its team's colours and its skin, and hands questions about wagons on to its
 * train. The colours come from the shared config by `_teamColor`, so a player stores none of its
 * own. `SetupVfx` and `SetupSkinView` run the base set-up first, because their own steps build on
 * the effect view and the skin config that go with it.
 */
#include "meta/events/teambattle/arena/players/TeamBattlePlayer.h"

#include "core/assets/AssetLease.h"
#include "engine/scene/Node.h"
#include "gameplay/arena/train/TeamBattleTrain.h"
#include "gameplay/vfx/characters/ReplaceCharacterMaterialController.h"
#include "gameplay/vfx/colors/IVfxColorProvider.h"
#include "gameplay/vfx/colors/SolidVfxColorProvider.h"
#include "gameplay/vfx/player/PlayerNewVfxView.h"
#include "gameplay/vfx/trails/PlayerTrailView.h"
#include "meta/events/teambattle/arena/TeamBattlePlayerConfig.h"
#include "meta/events/teambattle/arena/players/TeamBattleTrail.h"
#include "meta/events/teambattle/arena/players/TeamBattleTrailRenderQueue.h"
#include "skins/model/SkinModel.h"
#include "skins/view/SkinView.h"
#include "skins/view/SkinViewConfig.h"

namespace Corvel {
namespace {

constexpr Vector3 SkinPosition{0.f, 0.f, -0.25f};

} // namespace

// Looks

void TeamBattlePlayer::SetupVfx() {
    GenericPlayer::SetupVfx();
    // Shifted by one, so that a team whose value is 0 writes 1 to the stencil and not 0.
    _newVfxView->SetStencilRef(static_cast<int>(_team) + 1);
    // Zero means that no queue was claimed yet. The claimed value stays with the object, so a
    // second set-up of the same player reuses it.
    if (_trailRenderQueue == 0) {
        _trailRenderQueue = TeamBattleTrailRenderQueue::Claim(_teamColor);
    }
    if (const Handle<PlayerTrailView> trail = GetPlayerTrailView()) {
        trail->SetOverlapRenderQueue(_trailRenderQueue);
        trail->SetTrailColor(VfxColorProvider());
    }
}

void TeamBattlePlayer::SetupSkinView(AssetLease<SkinViewConfig> skinLease) {
    GenericPlayer::SetupSkinView(std::move(skinLease));
    // The field is emptied before the old node is disposed of, so it never points at a view that
    // is going away. The lease was moved into the base call above, which is why the config is
    // asked for through `GetSkinViewConfig`.
    DisposeNodeOf(std::exchange(_skinView, nullptr));
    _skinView = GetSkinViewConfig()->Instantiate(*_skinContainer);
    _skinView->SetSkinLOD(IsAI() ? SkinLODType::Medium : SkinLODType::High, /*setupSkinVfx=*/true,
                          /*forceDefaultContext=*/true, 0.f, /*castsShadow=*/false);
    if (const auto materials = ServiceController::TryGet<ReplaceCharacterMaterialController>()) {
        materials->ApplyGameplay(*_skinView);
    }
    // Soft body is off in one case, a bot with a cube skin; the local player keeps it with a cube
    // too.
    _skinView->SetSoftbodyEnabled(!(IsAI() && GetSkinModel()->IsCube()));
    _skinView->Owner().SetLocalPosition(SkinPosition);
    _skinView->CaptureRestPose();
    _skinView->SetIsInGameplay(true);
}

Color TeamBattlePlayer::GetColor() const {
    return TeamBattlePlayerConfig::Get().ColorOf(_teamColor);
}

Color TeamBattlePlayer::GetOppositeColor() const {
    return TeamBattlePlayerConfig::Get().ColorOf(OppositeOf(_teamColor));
}

Color TeamBattlePlayer::GetHudColor() const {
    return TeamBattlePlayerConfig::Get().HudOf(_teamColor);
}

ZoneVfxColors TeamBattlePlayer::GetZoneVfxColor() const {
    return {};
}

Color TeamBattlePlayer::GetVfxTrailColor() const {
    return TeamBattlePlayerConfig::Get().TrailOf(_teamColor);
}

Color TeamBattlePlayer::GetVfxAdditiveColor() const {
    return TeamBattlePlayerConfig::Get().AdditiveOf(_teamColor);
}

Ref<IVfxColorProvider> TeamBattlePlayer::VfxColorProvider() const {
    // Makes a new provider at each call, from the colours of that moment.
    return MakeRef<SolidVfxColorProvider>(GetColor(), GetVfxTrailColor(), GetVfxAdditiveColor());
}

// The train

Handle<IEnemyTrain> TeamBattlePlayer::Train() const {
    return _train;
}

Handle<Node> TeamBattlePlayer::InitialWagonTarget() const {
    return _train->InitialWagonTarget();
}

void TeamBattlePlayer::SetInitialWagonTarget(Handle<Node> target) {
    _train->SetInitialWagonTarget(std::move(target));
}

} // namespace Corvel
