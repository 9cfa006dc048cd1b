/*
 * Turns contact with a trail into a death and settles what follows from it. A touch on the other
 * team's trail kills the trail's owner, a touch on one's own can kill the toucher, and a
 * teammate's trail does nothing. Die runs the sequence in a fixed order: announcements and the
 * killer's reward, then the player's own train, trails and body, then the lists and the match. A
 * bot's shell may go back to the pool on the way, so what is needed later is read before that.
 */
#include "meta/events/teambattle/arena/players/TeamBattlePlayer.h"

#include "appservices/audio/AudioManager.h"
#include "appservices/audio/CoreGameplaySfxController.h"
#include "characters/CharactersManager.h"
#include "characters/model/CharacterModel.h"
#include "core/signals/EventBus.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "engine/text/Localization.h"
#include "features/FeatureManager.h"
#include "gameplay/GameTags.h"
#include "gameplay/arena/edge/IceRailRide.h"
#include "gameplay/arena/train/TeamBattleTrain.h"
#include "gameplay/arena/train/cars/EnemyTrainCar.h"
#include "gameplay/territory/arena/TrailCollider.h"
#include "gameplay/territory/zones/registry/ZoneStatusHandler.h"
#include "meta/events/teambattle/arena/TeamBattleGameplay.h"
#include "meta/events/teambattle/arena/TeamBattleZoneManager.h"
#include "meta/events/teambattle/arena/players/TeamBattleTrail.h"
#include "meta/events/teambattle/arena/zones/TeamBattleZone.h"
#include "meta/events/teambattle/arena/zones/TeamBattleZoneScanner.h"
#include "meta/missions/XPEconomyHelper.h"
#include "meta/missions/XPRoadHelper.h"
#include "meta/missions/config/XPRoadConfig.h"
#include "skins/model/SkinModel.h"

namespace Corvel {
namespace {

constexpr Color KillTextColor{1.f, 0.f, 0.f, 1.f};
constexpr std::string_view EatingSound = "PlayerEating";

} // namespace

// Contacts and death

void TeamBattlePlayer::OnTriggerContact(const Handle<Collider>& other) {
    if (!other || !other->IsActiveAndEnabled() || other->Owner().Tag() != GameTags::TrailCollider) {
        return;
    }
    const Handle<TeamBattleTrail> trail = other->Owner().Get<TeamBattleTrail>();
    if (trail && trail->Owner) {
        OnTrailTouched(*trail);
    }
}

void TeamBattlePlayer::OnTrailTouched(const TeamBattleTrail& trail) {
    if (_isDead) {
        return;
    }
    TeamBattlePlayer& owner = *trail.Owner;
    // The one who dies is the owner of the cut trail, with the toucher as killer. An invincible
    // owner falls through to the next test, which turns the contact away because the owner is
    // someone else.
    if (trail.OwnerTeam != _team && !owner.IsInvincible()) {
        owner.Die({.Reason = DeathReason::hit_trail, .Killer = *this});
        PlayCutTrailVfx(Position(), owner.GetColor(), owner.GetVfxAdditiveColor());
        return;
    }
    // With AllowOwnTrailHit enabled, crossing one's own trail costs nothing.
    if (&owner != this || IsInvincible() || FeatureManager::Configuration().AllowOwnTrailHit.IsEnabled()) {
        return;
    }
    // Along the wall there is no room to come home beside the trail.
    if (IsLocalPlayer() && IsAtEdge() && ZoneStatusHandler().IsNearOwnZone(Position2D(), OwnZone())) {
        return;
    }
    Die({.Reason = DeathReason::hit_own_trail});
}

void TeamBattlePlayer::Die(const DeathOptions& death) {
    if (_isDead || IsInvincible()) {
        return;
    }
    // Set before the rest runs, so a second contact or a handler that calls Die again is turned
    // away.
    _isDead = true;
    ResetIceRailRide();
    GenericPlayer::Die(death);
    const Handle<TeamBattlePlayer> killer = death.Killer.As<TeamBattlePlayer>();
    // The killer's new car copies this player's skin, outfit, scale and colour, so it is made
    // before the shell can be pooled.
    AnnounceDeath(death, killer);
    if (IsLocalPlayer()) {
        // Reads the cars of the train, so it has to come before DestroyTrain below.
        MournLocalPlayer();
    } else if (killer && killer->IsLocalPlayer()) {
        CreditKill(*killer);
    }
    _train->DestroyTrain();
    PlayDestroyVfx(GetColor(), GetVfxAdditiveColor());
    SetPlayerNameVisible(false);
    ClearTeamBattleTrails();
    StopBody();

    // LeaveArena can return the shell to the pool, so the answer is taken while it still describes
    // the player that died.
    const bool wasAI = IsAI();
    const bool pooled = LeaveArena();
    TellMatchOfDeath(death, killer, wasAI);
    // A pooled shell lives on for another bot, so it must not be destroyed here.
    if (!pooled) {
        Destruct();
    }
}

void TeamBattlePlayer::AnnounceDeath(const DeathOptions& death, const Handle<TeamBattlePlayer>& killer) {
    // A killer who is already dead, say when two players cut each other's trails, gets no car but
    // still has the kill reported.
    if (killer && !killer->IsDead()) {
        killer->_train->AddEnemy({.Skin = GetSkinModel(),
                                  .OutfitId = OutfitId(),
                                  .InitialScale = Owner().LocalScale(),
                                  .TrailColor = GetColor()});
    }
    if (killer) {
        EventBus::FireKillAchieved(killer, *this, death.Reason);
    }
    // Tests the killer as given, not the cast one, so a killer of another class is reported too.
    if (death.Killer && IsLocalPlayer()) {
        EventBus::FireLocalPlayerKilled(death.Killer, *this);
    }
    if (IsAI()) {
        EventBus::FireBotDied(*this);
    }
}

void TeamBattlePlayer::MournLocalPlayer() {
    ZoneStatusHandler().UpdateZone(nullptr);
    // The train is kept for the revive, which gives its cars back.
    if (_zoneManager.TryGet()) {
        std::vector<EnemyTrainData> cars;
        for (const auto& car : _train->Cars()) {
            if (car) {
                cars.push_back(car->Data());
            }
        }
        // An empty list is stored as well, so cars from an earlier death do not come back.
        _zoneManager->CachePlayerTrain(cars);
    }
    if (_coreGameplaySfx.TryGet()) {
        _coreGameplaySfx->PlayPlayerDie();
    }
    PlayHaptics(HapticGroups::Die, LegacyHapticGroups::PlayerDie, /*deferFrames=*/1);
}

bool TeamBattlePlayer::LeaveArena() {
    if (!IsAI()) {
        LeaveLists();
        return false;
    }
    if (_zoneManager.TryGet()) {
        // This is the one path that can answer true; after the others Die destroys the player.
        return _zoneManager->FinalizeBotDespawn(*this);
    }
    EndBotLease(/*clearExternalDelegates=*/false);
    return false;
}

void TeamBattlePlayer::TellMatchOfDeath(const DeathOptions& death, const Handle<TeamBattlePlayer>& killer, bool wasAI) {
    const Handle<TeamBattleGameplay>& match = _match.TryGet();
    if (!match) {
        return;
    }
    // A bot's death, or one after the match has ended, at most shows the kill text, and that only
    // when the local player is the killer.
    if (wasAI || match->IsEnded) {
        if (killer && killer->IsLocalPlayer()) {
            match->VisualFeedback(KillTextColor, Localization::Translate("TeamBattle/Kill"));
        }
        return;
    }
    match->TrackPlayerKilled(*this, death.Reason);
    // Stored before OnPlayerDie, so the killer is already known when that runs; it is empty when
    // no team player did it.
    match->Killer = killer;
    match->OnPlayerDie();
}

void TeamBattlePlayer::CreditKill(TeamBattlePlayer& killer) {
    if (const Handle<TeamBattleGameplay>& match = _match.TryGet()) {
        match->IncrementKillCount();
    }
    if (XPRoadHelper::IsXPRoadEnabled()) {
        XPEconomyHelper::AddGameplayXP(FeatureManager::Configuration().XPRoad.Config().KillTap, 1);
    }
    ++killer.KillCount;
    if (killer._audioManager.TryGet()) {
        killer._audioManager->Stop(EatingSound);
    }
    if (_coreGameplaySfx.TryGet()) {
        _coreGameplaySfx->PlayKill();
    }
    PlayHaptics(HapticGroups::Kill, LegacyHapticGroups::Failure, /*deferFrames=*/1);
    const auto characters = ServiceController::TryGet<CharactersManager>();
    // The event carries a character only when powers can be shown and the killer wears a power
    // skin; otherwise it gets null.
    const Handle<CharacterModel> character = characters && characters->CanShowPowers() && killer.GetSkinModel() &&
                                                     killer.GetSkinModel()->IsCharacterPowerSkin()
                                                 ? characters->TryGetSelectedCharacter()
                                                 : nullptr;
    EventBus::FireOpponentKilled(/*opponentWasKing=*/false, character);
    EventBus::FireLocalPlayerKilledOtherPlayer(killer);
}

void TeamBattlePlayer::LeaveLists() {
    const Handle<TeamBattleZoneManager>& manager = _zoneManager.TryGet();
    if (!manager) {
        return;
    }
    // A player on neither list is left alone.
    if (std::ranges::find(manager->Players(), Handle<TeamBattlePlayer>(*this)) != manager->Players().end()) {
        manager->RemovePlayer(*this);
    } else if (std::ranges::find(manager->Enemies(), Handle<TeamBattlePlayer>(*this)) != manager->Enemies().end()) {
        manager->RemoveEnemy(*this);
    }
}

void TeamBattlePlayer::PlayWin() {
    StopBody();
    _skinAnimator->SetTrigger("Win");
    StopEatingFeedback();
    FinishGame();
    // As on the local player's death, the handler is left with no zone.
    ZoneStatusHandler().UpdateZone(nullptr);
}

} // namespace Corvel
