/*
 * Turns a player's state into all that one pedestal shows: scale and colour tweens, the join
 * sound, icons, the host label's face, the name label and a character loaded in the background.
 * SetState runs each change in a fixed order and stores and announces the new state only after the
 * animator, pose and shared count have been dealt with. SetData works beside it and starts a new
 * load when the skin or outfit differs; as a load ends later, it reads the state of that moment to
 * choose the pose. The pending count is static, so every pedestal adjusts the same number.
 */
#include "online/lobby/pedestals/PartyPedestal.h"

#include "appservices/audio/AudioManager.h"
#include "core/services/ServiceController.h"
#include "engine/canvas/Image.h"
#include "engine/particles/ParticleImage.h"
#include "engine/render/RenderLayers.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Node.h"
#include "engine/tween/Ease.h"
#include "online/lobby/pedestals/PartyPlayerInfoView.h"
#include "online/lobby/pedestals/PedestalClickHandler.h"
#include "online/lobby/pedestals/StandingCharacter.h"
#include "skins/SkinViewConfigsProvider.h"
#include "skins/model/SkinModel.h"
#include "skins/view/PremiumSkinVfxHelper.h"
#include "skins/view/SkinView.h"
#include "ui/kit/Theme.h"
#include "ui/kit/parts/Plate.h"

#include <algorithm>

namespace Corvel {

namespace {

// Half a breath: the figure stretches and then settles, so a full cycle takes 1.3 seconds.
constexpr float BreathSeconds = 0.65f;
constexpr Vector3 BreathScale{0.97f, 1.04f, 1.f};
constexpr float CharacterStartSeconds = 1.f;
/// Canvas units to one unit of the join sound's fall-off.
constexpr float ProximityUnit = 100.f;
constexpr float ProximityFalloff = 0.125f;
constexpr float MoveSeconds = 0.25f;
constexpr Color ReadyTop = Color::Hex(0xC9F5D2);
constexpr Color DefaultTop = Color::Hex(0xFBF6EA);

// SetState takes each of these out before a transition, so a trigger name that is added elsewhere
// has to be added here too, or it piles up in the animator's list.
const char* const AllTriggers[] = {"Join", "Ready", "NotReady", "Leave", "Search", "Reset"};

} // namespace

// The name is recorded even when there is no stand to move. "NotReady" and "Search" have no scale
// tween: the first only fades the top back, the second moves nothing.
void PartyPedestalAnimator::SetTrigger(std::string_view trigger) {
    _triggers.emplace_back(trigger);
    if (!Stand) {
        return;
    }
    // The stand's grow or shrink and the body's ready punch run side by side: a friend who arrives ready must still
    // grow to full size.
    if (trigger == "Join") {
        // The old tween has to go before the scale is set, or it would go on writing over the new
        // start value. From 0.2 the stand grows to full size in 0.25 * 1.4 = 0.35 seconds.
        _motion.Kill();
        Stand->SetLocalScale(Vector3(0.2f));
        _motion = Tween::Scale(*Stand, 1.f, MoveSeconds * 1.4f).Ease(Ease::OutBack).Unscaled();
    } else if (trigger == "Leave") {
        _motion.Kill();
        _punch.Kill();
        _motion = Tween::Scale(*Stand, 0.f, MoveSeconds).Ease(Ease::InBack).Unscaled();
    } else if (trigger == "Reset") {
        _motion.Kill();
        _punch.Kill();
        Stand->SetLocalScale(Vector3(1.f));
    } else if (trigger == "Ready" && Body) {
        _punch.Kill();
        _punch = Tween::PunchScale(*Body, {0.08f, 0.12f, 0.f}, MoveSeconds * 1.6f, 6).Unscaled();
    }
    if (!Top) {
        return;
    }
    // Only "Search" leaves the top as it is: whoever joins, comes back between games or leaves is not ready.
    const bool ready = trigger == "Ready";
    if (trigger != "Search") {
        _glow.Kill();
        _glow = Tween::Tint(*Top, ready ? ReadyTop : DefaultTop, MoveSeconds).Unscaled();
    }
}

void PartyPedestalAnimator::ResetTrigger(std::string_view trigger) {
    std::erase(_triggers, std::string(trigger));
}

// Acts only on the ready state at its end or beyond. Completing the tweens, rather than killing
// them, puts stand, body and top at their final values, so the next trigger starts from there.
void PartyPedestalAnimator::Play(std::string_view state, float normalizedTime) {
    if (state == ReadyState && normalizedTime >= 1.f) {
        _glow.Complete();
        _motion.Complete();
        _punch.Complete();
    }
}

// One event serves all pedestals, and as a static local it is built on first use.
Event<int>& PartyPedestal::OnPendingCountChanged() {
    static Event<int> event;
    return event;
}

void PartyPedestal::ResetPendingCount() {
    _pendingCount = 0;
    OnPendingCountChanged().Clear();
}

void PartyPedestal::OnStart() {
    ShowRays(false);
}

// Setting the state it already has does nothing, so listeners hear real changes only.
void PartyPedestal::SetState(PartyPlayerState state) {
    if (state == _currentState) {
        return;
    }
    const PartyPlayerState previous = _currentState;
    if (_animator) {
        for (const char* trigger : AllTriggers) {
            _animator->ResetTrigger(trigger);
        }
        if (previous == PartyPlayerState::Ready) {
            _animator->Play(PartyPedestalAnimator::ReadyState, 1.f);
        }
    }
    // This has to come before the pose is applied, because the pose for BetweenGames starts a new
    // breathing tween that a later stop would kill.
    StopBreathing();
    PlayTransition(previous, state);
    ApplyBetweenGamesPose(state == PartyPlayerState::BetweenGames);
    // Joined to BetweenGames gives 1 - 0 = 1, BetweenGames to Ready gives 0 - 1 = -1, and a change
    // between two other states gives 0 and raises nothing.
    const int delta =
        (state == PartyPlayerState::BetweenGames ? 1 : 0) - (previous == PartyPlayerState::BetweenGames ? 1 : 0);
    if (delta != 0) {
        // ResetPendingCount can zero the count while a pedestal is still between games; the floor
        // keeps that pedestal's later -1 from making it negative.
        _pendingCount = std::max(0, _pendingCount + delta);
        // Raised before the new state is stored, so a listener that reads CurrentState here still
        // gets the old one. Those of OnStateChanged get the new one.
        OnPendingCountChanged().Raise(_pendingCount);
    }
    _currentState = state;
    if (_characterInfoView) {
        _characterInfoView->SetState(state);
    }
    OnStateChanged.Raise(Handle<PartyPedestal>(*this));
}

void PartyPedestal::PlayTransition(PartyPlayerState previous, PartyPlayerState state) {
    switch (state) {
    case PartyPlayerState::Default:
        if (previous == PartyPlayerState::Searching || previous == PartyPlayerState::BetweenGames) {
            Trigger("Reset");
        } else if (previous == PartyPlayerState::Joined || previous == PartyPlayerState::Ready) {
            Trigger("Leave");
        }
        ShowIcons(false, false);
        SetHostLabelMaterial(false);
        break;
    case PartyPlayerState::Joined:
        // A player who merely takes back being ready was already here, so the spawn sound is kept
        // for arrivals from the other states.
        if (previous == PartyPlayerState::Ready) {
            Trigger("NotReady");
        } else if (_audio.TryGet()) {
            _audio->PlayWithCustomVolume("LobbySpawn", ProximityVolume());
        }
        Trigger("Join");
        ShowIcons(false, false);
        SetHostLabelMaterial(false);
        break;
    case PartyPlayerState::Ready:
        Trigger("Ready");
        ShowIcons(false, false);
        SetHostLabelMaterial(true);
        break;
    // Pending and Searching differ only in the icon, and both leave the host label's face as it
    // was.
    case PartyPlayerState::Pending:
        Trigger("Search");
        ShowIcons(false, true);
        break;
    case PartyPlayerState::Searching:
        Trigger("Search");
        ShowIcons(true, false);
        break;
    case PartyPlayerState::BetweenGames:
        Trigger("Join");
        ShowIcons(false, false);
        SetHostLabelMaterial(false);
        break;
    }
}

void PartyPedestal::Trigger(std::string_view name) {
    if (_animator) {
        _animator->SetTrigger(name);
    }
}

void PartyPedestal::ShowIcons(bool search, bool pending) {
    if (_searchIcon) {
        _searchIcon->SetActive(search);
    }
    if (_pendingIcon) {
        _pendingIcon->SetActive(pending);
    }
    ShowRays(search || pending);
}

// Without both anchors there is no distance to measure, and the sound plays at full volume. With
// anchors 400 canvas units apart the distance is 4, which gives 1 - 0.125 * 4 = 0.5.
float PartyPedestal::ProximityVolume() const {
    if (!_proximityRoot || !ProximityLocal) {
        return 1.f;
    }
    const float distance = glm::length(_proximityRoot->Position() - ProximityLocal->Position()) / ProximityUnit;
    return std::clamp(1.f - ProximityFalloff * distance, 0.f, 1.f);
}

void PartyPedestal::SetData(const std::string& playerName, const std::string& userId,
                            const Handle<SkinModel>& skinModel, const std::string& outfitId) {
    _userId = userId;
    if (_pedestalClickHandler) {
        _pedestalClickHandler->SetAssignedUserId(userId);
    }
    const std::string skinId = skinModel ? skinModel->Id() : std::string();
    const std::string shownId = _skinModel ? _skinModel->Id() : std::string();
    // Skins are compared by id, and no skin counts as an empty id. Both values are stored before
    // the load starts, so a repeated call with the same data does not start it again.
    if (skinId != shownId || outfitId != _outfitId) {
        _skinModel = skinModel;
        _outfitId = outfitId;
        LoadCharacterAsync(skinModel, outfitId).Forget();
    }
    if (_characterInfoView) {
        _characterInfoView->SetData(playerName);
    }
}

// The parameters are taken by value because the coroutine goes on after its caller has returned,
// when references could be dangling.
Task<> PartyPedestal::LoadCharacterAsync(Handle<SkinModel> skinModel, std::string outfitId) {
    const CancellationToken token = InitMainTokenSource();
    // The old character goes before the skin is checked, so a call without a skin empties the
    // pedestal.
    RemoveCharacter();
    if (!skinModel) {
        co_return;
    }
    StandingCharacter character = co_await StandingCharacter::LoadAsync(skinModel, outfitId, _characterContainer,
                                                                        Owner().Layer(), _sortingOrder, token);
    if (!character.View) {
        co_return;
    }
    _character = std::move(character);
    // If the state became BetweenGames during the load, the pose found no character to act on
    // then, so it is applied now.
    if (_currentState == PartyPlayerState::BetweenGames) {
        ApplyBetweenGamesPose(true);
    }
    co_await Delay(CharacterStartSeconds, token, /*ignoreTimeScale=*/true);
    // The character may have been removed and the state changed during the wait, so both are read
    // afresh here.
    if (_character.View) {
        _character.View->SetCharacterAnimatorEnabled(_currentState != PartyPlayerState::BetweenGames);
    }
}

void PartyPedestal::RemoveCharacter() {
    _character.Remove(_characterContainer);
}

void PartyPedestal::ApplyBetweenGamesPose(bool on) {
    if (!_character.View) {
        return;
    }
    // Frozen mid-move while the player is away, drawn as a silhouette, and breathing so that it reads as waiting.
    _character.View->SetCharacterAnimatorEnabled(!on);
    // Without a pending layer name the figure stays on the UI layer, and a name that has no layer
    // leaves the current one in place.
    const std::string layerName = on && !_pendingLayerName.empty() ? _pendingLayerName : UiLayerName;
    if (const auto layer = RenderLayers::NameToLayer(layerName)) {
        _characterContainer->SetLayerRecursively(*layer);
    }
    if (!on) {
        return;
    }
    Node& figure = _character.View->Owner();
    // Each breath starts and ends at scale 1, so the loop repeats without a jump.
    figure.SetLocalScale(Vector3(1.f));
    _breathingTween = Tween::Sequence()
                          .Append(Tween::Scale(figure, BreathScale, BreathSeconds).Ease(Ease::InOutSine))
                          .Append(Tween::Scale(figure, Vector3(1.f), BreathSeconds).Ease(Ease::InOutSine))
                          .Loops(-1)
                          .Unscaled();
}

void PartyPedestal::StopBreathing() {
    if (!_breathingTween.IsActive()) {
        return;
    }
    // Killing the tween leaves the figure wherever the breath had got to, up to 0.97 by 1.04,
    // hence the return to 1.
    _breathingTween.Kill();
    if (_character.View) {
        _character.View->Owner().SetLocalScale(Vector3(1.f));
    }
}

void PartyPedestal::SetHost(bool isHost) {
    if (_hostLabel) {
        _hostLabel->SetActive(isHost);
    }
}

void PartyPedestal::SetHostLabelMaterial(bool ready) {
    _hostLabelReady = ready;
    if (_hostLabelFace) {
        _hostLabelFace->SetTone(ready ? Kit::Tones::Go : Kit::Tones::Special);
    }
}

void PartyPedestal::ShowRays(bool shown) {
    if (!_rays) {
        return;
    }
    _rays->SetActive(shown);
    // The particles are started only after their parent has been switched on.
    if (_raysParticleSystem && shown) {
        _raysParticleSystem->Play();
    }
}

void PartyPedestal::Reset() {
    InitMainTokenSource();
    ClearMainTokenSource();
    RemoveCharacter();
    // Skin and outfit are forgotten before the empty SetData below, which then finds nothing
    // changed and starts no load.
    _skinModel = {};
    _outfitId.clear();
    if (_characterInfoView) {
        // Hidden at once here, because SetState returns early if the state is Default already, and
        // would otherwise shrink the label away over time.
        _characterInfoView->SetEnabled(false, true);
    }
    if (_pedestalClickHandler) {
        _pedestalClickHandler->ClearAssignedUserId();
    }
    SetState(PartyPlayerState::Default);
    SetData({}, {}, {}, {});
    SetHost(false);
    _userId.clear();
    IsBot = false;
}

void PartyPedestal::ForceHideSkinFx() {
    if (_character.View && _character.View->SkinVFXHelper()) {
        _character.View->SkinVFXHelper()->Clear();
    }
}

void PartyPedestal::OnDispose() {
    // A pedestal that is destroyed between games gets no further state change, so it gives back
    // its share of the count here.
    if (_currentState == PartyPlayerState::BetweenGames) {
        _pendingCount = std::max(0, _pendingCount - 1);
        OnPendingCountChanged().Raise(_pendingCount);
    }
    _breathingTween.Kill();
    _character.Lease.Dispose();
}

} // namespace Corvel
