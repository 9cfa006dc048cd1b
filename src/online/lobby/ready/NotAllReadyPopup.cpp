/*
 * Runs the host's question about guests who are not ready, and the bounce that nudges a guest.
 * GetStartConfirmation opens the sheet and waits on a single optional completion source, which the
 * poll loop, the buttons and Close settle through Answer. Meanwhile the loop redraws the cards
 * from the room's players and the returning players the party awaits. A true answer has to be
 * given before Close is called, because Close answers false to a request that is still pending.
 * The ping handler stands apart: its setters and its update change flags, and UpdateAnimation
 * turns these into a running or stopped bounce.
 */
#include "online/lobby/ready/NotAllReadyPopup.h"

#include "engine/async/Waits.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/controls/Button.h"
#include "engine/input/Input.h"
#include "engine/runtime/Time.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "engine/tween/Ease.h"
#include "online/lobby/PlayerAvatar.h"
#include "online/party/MultiplayerRoomService.h"
#include "online/party/PartyModeService.h"
#include "online/rooms/RoomClient.h"
#include "online/rooms/RoomValue.h"
#include "sdk/analytics/MultiplayerTrackingHelper.h"
#include "social/friends/FriendsService.h"
#include "social/player/SkinInfo.h"
#include "social/session/NakamaService.h"
#include "utils/extensions/Transforms.h"

#include <algorithm>

namespace Corvel {

namespace {

constexpr float SpinSeconds = 1.f;
constexpr float PingJump = 26.f;
// Half the length of a bounce: the punches last twice this, 0.7 s, and with the pause of 0.6 s
// after them one loop takes 1.3 s.
constexpr float PingSeconds = 0.35f;

} // namespace

// The card.

void PartyPlayerCell::SetPlayer(const std::string& skinId, const std::string& outfitId, const std::string& displayName,
                                const std::string& userId, bool isReady, bool isHost, bool isLocalPlayer,
                                bool isBetweenGames) {
    // Kept so that TakeCard can give the same player the same card at the next refresh.
    _userId = userId;
    _avatar->Initialize(skinId, outfitId);
    _nameText->SetText(isLocalPlayer ? Localization::Translate("You") : displayName);
    _hostBadge->SetActive(isHost);
    // The local player looks ready whatever the room says, in line with NonReadyPlayersCount,
    // which leaves that player out.
    const bool looksReady = isReady || isLocalPlayer;
    _checkmark->SetActive(looksReady && !isBetweenGames);
    _statusText->SetText(
        Localization::Translate(looksReady ? "Multiplayer/pa_status_ready" : "Multiplayer/pa_status_not_ready"));
    _statusText->SetColor(looksReady ? ReadyTextColor : NotReadyTextColor);
    _bgImage->SetColor(looksReady ? ReadyBgColor : NotReadyBgColor);
    _waveImage->SetColor(looksReady ? ReadyWaveColor : NotReadyWaveColor);
    SetBetweenGamesVisual(isBetweenGames);
}

// Runs again at each refresh, so the old spin is killed and the angle reset first; otherwise
// endless tweens would pile up on one icon and start from a tilted angle.
void PartyPlayerCell::SetBetweenGamesVisual(bool active) {
    _avatar->SetTint(active ? BetweenGamesTint : Colors::White);
    _loadingSpinTween.Kill();
    _loadingIcon->SetLocalEulerAngles({0.f, 0.f, 0.f});
    _loadingIcon->SetActive(active);
    if (active) {
        // One full turn at an even pace, so the seam between two loops does not show.
        _loadingSpinTween = Tween::LocalRotate(*_loadingIcon, {0.f, 0.f, -360.f}, SpinSeconds, RotateMode::Exact)
                                .Ease(Ease::Linear)
                                .Loops(-1)
                                .Unscaled();
    }
}

// The popup.

void NotAllReadyPopup::OnEnable() {
    _startAnywayButton->Clicked.Subscribe(this, &NotAllReadyPopup::StartAnyway);
    _noThanksView->Clicked.Subscribe(this, &NotAllReadyPopup::CloseButtonClicked);
}

// Mirrors OnEnable, so that switching the popup off and on does not leave a handler subscribed
// twice.
void NotAllReadyPopup::OnDisable() {
    _startAnywayButton->Clicked.Unsubscribe(this, &NotAllReadyPopup::StartAnyway);
    _noThanksView->Clicked.Unsubscribe(this, &NotAllReadyPopup::CloseButtonClicked);
}

// Null stands for a missing service as well as a missing client, so callers have one thing to
// test. The pointer is not owned and is fetched anew after a wait.
const RoomClient* NotAllReadyPopup::Client() const {
    return _rooms.TryGet() ? _rooms->Client().Get() : nullptr;
}

std::string NotAllReadyPopup::LocalUserId() const {
    return _nakama.TryGet() ? _nakama->UserId() : std::string();
}

bool NotAllReadyPopup::IsPlayerReady(const RoomPlayer& player) {
    return RoomValues::IsTrue(player.Properties, "ready");
}

std::string NotAllReadyPopup::TryGetSkinId(const RoomPlayer& player) {
    return player.GetString("skin").value_or("");
}

std::string NotAllReadyPopup::TryGetOutfitId(const RoomPlayer& player) {
    return player.GetString("outfit").value_or("");
}

bool NotAllReadyPopup::IsAllReady(const RoomClient* client) const {
    // Players expected back are not counted among the room's active members, so they are checked
    // separately: two ready members and one awaited player are not all ready.
    if (_party.TryGet() && !_party->AwaitedReturningPlayers().empty()) {
        return false;
    }
    return NonReadyPlayersCount(client) == 0;
}

int NotAllReadyPopup::NonReadyPlayersCount(const RoomClient* client) const {
    // Without a room nobody is counted, so IsAllReady is then true unless someone is awaited. The
    // poll loop therefore tests InRoom before it asks.
    if (!client || !client->InRoom() || !client->CurrentRoom()) {
        return 0;
    }
    const std::string local = LocalUserId();
    int count = 0;
    for (const auto& [actor, player] : client->CurrentRoom()->Players) {
        // The condition adds 0 or 1. With the local player, one ready guest, one unready guest and
        // one inactive guest, the count is 1.
        count += !player.IsInactive && player.UserId != local && !IsPlayerReady(player);
    }
    return count;
}

Task<bool> NotAllReadyPopup::GetStartConfirmation() {
    if (IsAllReady(Client())) {
        co_return true;
    }
    if (_confirmationTaskSource) {
        co_return co_await _confirmationTaskSource->GetTask();
    }
    // No request is pending at this point, so what this does is stop a poll loop left from an
    // earlier one.
    CancelCurrentTask();
    _confirmationTaskSource.emplace();
    // Taken now because an answer empties the optional, which may happen before the last line is
    // reached.
    const Task<bool> answer = _confirmationTaskSource->GetTask();
    PollAsync(InitMainTokenSource(LifetimeToken())).Forget();
    Show();
    if (_party.TryGet()) {
        // Close takes this ping back through ResetReadyPing.
        _party->SendReadyPing();
    }
    co_return co_await answer;
}

Task<> NotAllReadyPopup::PollAsync(CancellationToken token) {
    while (const RoomClient* client = Client()) {
        if (!client->InRoom()) {
            break;
        }
        if (IsAllReady(client)) {
            Answer(true);
            Close(false);
            // Close has cleared the token this loop waits on, so the loop ends here and does not
            // wait again.
            co_return;
        }
        RefreshCards();
        // The cards follow the party each second, but the last READY answers as soon as it comes in.
        const float next = Time::UnscaledNow() + PollSeconds;
        co_await Wait::Until(
            [this, next] {
                // Asks for the client at each check, as the pointer from the loop's head may not
                // outlive the wait. The condition only ends the wait; the loop's head then decides
                // whether to stop, answer or redraw.
                const RoomClient* room = Client();
                return !room || !room->InRoom() || IsAllReady(room) || Time::UnscaledNow() >= next;
            },
            token);
    }
}

void NotAllReadyPopup::RefreshCards() {
    // Comes first because an inactive card is what TakeCard regards as free.
    DeactivateCards();
    ShowRoomMembers();
    ShowReturningPlayers();
    const auto shown = std::ranges::count_if(_cells, [](const auto& cell) { return cell->Owner().ActiveSelf(); });
    // Takes the number of active cards, not the size of the pool: five cards built and three in
    // use give a sheet for three.
    FitSheet(static_cast<int>(shown));
}

void NotAllReadyPopup::ShowRoomMembers() {
    const RoomClient* client = Client();
    if (!client || !client->CurrentRoom()) {
        return;
    }
    const std::string local = LocalUserId();
    for (const auto& [actor, player] : client->CurrentRoom()->Players) {
        if (player.IsInactive) {
            continue;
        }
        const CardLook look = LookOfMember(player);
        const auto card = TakeCard(player.UserId);
        // Has to happen before the next TakeCard, which would otherwise hand out the same card
        // again.
        card->Owner().SetActive(true);
        const bool isHost = _party.TryGet() && player.UserId == _party->CurrentHostId();
        card->SetPlayer(look.SkinId, look.OutfitId, look.Name, player.UserId, IsPlayerReady(player), isHost,
                        player.UserId == local, false);
    }
}

void NotAllReadyPopup::ShowReturningPlayers() {
    if (!_party.TryGet()) {
        return;
    }
    for (const std::string& userId : _party->AwaitedReturningPlayers()) {
        const CardLook look = LookOfReturningPlayer(userId);
        const auto card = TakeCard(userId);
        card->Owner().SetActive(true);
        // Not ready, not host and not local; the last argument tints the avatar and starts the
        // spinning icon.
        card->SetPlayer(look.SkinId, look.OutfitId, look.Name, userId, false, false, false, true);
    }
}

NotAllReadyPopup::CardLook NotAllReadyPopup::LookOfMember(const RoomPlayer& player) const {
    // What the room says comes first; a friend's profile, then what the last match left, fill the gaps.
    CardLook look{.SkinId = TryGetSkinId(player), .OutfitId = TryGetOutfitId(player), .Name = player.Nickname};
    // A missing outfit does not count as a gap: a member with a skin and a name skips both
    // lookups.
    if (look.IsComplete()) {
        return look;
    }
    if (const Backend::PlayerData* profile = FriendProfile(player.UserId)) {
        look.FillFrom(*profile);
    }
    PartyPreviousPlayerData cached;
    if (!look.IsComplete() && _party.TryGet() && _party->TryGetCachedPreviousPlayerData(player.UserId, cached)) {
        look.FillFrom(cached);
    }
    return look;
}

void NotAllReadyPopup::CardLook::FillFrom(const Backend::PlayerData& profile) {
    if (Name.empty()) {
        Name = profile.DisplayName.value_or("");
    }
    // Skin and outfit are taken as a pair, so an outfit never lands on a skin from another source.
    // A look that has a skin but no outfit keeps its outfit empty, even if the profile could
    // supply one.
    if (SkinId.empty()) {
        // An avatar that SkinInfo does not find leaves the skin empty, so the cached data can
        // still fill it.
        if (const auto info = SkinInfo::TryGet(profile.AvatarId)) {
            SkinId = info->skinId;
            OutfitId = info->outfitId;
        }
    }
}

void NotAllReadyPopup::CardLook::FillFrom(const CachedPlayerData& cached) {
    if (Name.empty()) {
        Name = cached.DisplayName;
    }
    if (SkinId.empty()) {
        SkinId = cached.SkinId;
        OutfitId = cached.OutfitId;
    }
}

// There is no room entry to read, so the user id stands in as the name until a source is found.
// The cached data is an alternative to the profile here, used only for players without one. Needs
// _party to be present, which ShowReturningPlayers checks before it calls.
NotAllReadyPopup::CardLook NotAllReadyPopup::LookOfReturningPlayer(const std::string& userId) const {
    CardLook look{.Name = userId};
    PartyPreviousPlayerData cached;
    if (const Backend::PlayerData* profile = FriendProfile(userId)) {
        look.Name = profile->DisplayName.value_or("");
        if (const auto info = SkinInfo::TryGet(profile->AvatarId)) {
            look.SkinId = info->skinId;
            look.OutfitId = info->outfitId;
        }
    } else if (_party->TryGetCachedPreviousPlayerData(userId, cached)) {
        look.SkinId = cached.SkinId;
        look.OutfitId = cached.OutfitId;
        look.Name = cached.DisplayName.empty() ? userId : cached.DisplayName;
    }
    return look;
}

// Null when the friends service is missing, the user is not a friend, or the entry has no profile.
// The pointer leads into the service's own entry, so use it at once and do not store it.
const Backend::PlayerData* NotAllReadyPopup::FriendProfile(const std::string& userId) const {
    const Backend::Friend* friendEntry = _friends.TryGet() ? _friends->GetFriend(userId) : nullptr;
    return friendEntry && friendEntry->Player ? &*friendEntry->Player : nullptr;
}

// Looks first for the free card that last showed this user, then for any free one, and builds a
// new card only when none is left. If users 1 and 2 held cards A and B and the room now lists 2
// first, user 2 still gets B.
Handle<PartyPlayerCell> NotAllReadyPopup::TakeCard(const std::string& userId) {
    for (const auto& cell : _cells) {
        if (!cell->Owner().ActiveSelf() && cell->UserId() == userId) {
            return cell;
        }
    }
    for (const auto& cell : _cells) {
        if (!cell->Owner().ActiveSelf()) {
            return cell;
        }
    }
    // New cards start inactive, so the caller has to switch them on. Cards are kept for reuse, and
    // the pool grows only when more are needed at once.
    _cells.push_back(PartyPlayerCell::Build(*_cardContainer));
    return _cells.back();
}

void NotAllReadyPopup::DeactivateCards() {
    for (const auto& cell : _cells) {
        cell->Owner().SetActive(false);
    }
}

bool NotAllReadyPopup::IsShown() const {
    // Stays true while the sheet slides out, because the container is switched off only when that
    // slide completes.
    return _containerCanvasGroup->Owner().ActiveSelf();
}

void NotAllReadyPopup::Show() {
    Node& container = _containerCanvasGroup->Owner();
    container.SetActive(true);
    // Has to come before the size and _restY are read, since FitSheet may change both.
    RefreshCards();
    // Stops a closing slide that is still under way, whose completion would switch off the sheet
    // just reopened.
    _slide.Kill();
    _fade.Kill();
    _containerCanvasGroup->SetAlpha(0.f);
    const float height = _contentRect->Size().y;
    // Starts one sheet height below the place of rest: with _restY at -40 and a height of 900, it
    // rises from -940 to -40.
    Transforms::SetAnchoredY(*_contentRect, _restY - height);
    _slide = Tween::AnchoredMoveY(*_contentRect, _restY, SlideSeconds).Ease(Ease::OutCubic).Unscaled();
    _fade = Tween::Fade(*_containerCanvasGroup, 1.f, SlideSeconds).Unscaled();
}

void NotAllReadyPopup::Close(bool force) {
    if (_party.TryGet()) {
        _party->ResetReadyPing();
    }
    _slide.Kill();
    _fade.Kill();
    // Forcing hides the sheet and its cards in this call; otherwise they stay active until the
    // slide has ended. A sheet that is already hidden gets no tween, but the ping, the polling and
    // the answer are still dealt with.
    if (force) {
        _containerCanvasGroup->SetAlpha(0.f);
        _containerCanvasGroup->Owner().SetActive(false);
        DeactivateCards();
    } else if (IsShown()) {
        const float height = _contentRect->Size().y;
        _slide = Tween::AnchoredMoveY(*_contentRect, _restY - height, SlideSeconds)
                     .Ease(Ease::InCubic)
                     .Unscaled()
                     .OnComplete(this, [this] {
                         _containerCanvasGroup->Owner().SetActive(false);
                         DeactivateCards();
                     });
        _fade = Tween::Fade(*_containerCanvasGroup, 0.f, SlideSeconds).Unscaled();
    }
    ClearMainTokenSource();
    // Does nothing when an answer was already given, because Answer has emptied the source by
    // then.
    Answer(false);
}

void NotAllReadyPopup::Answer(bool value) {
    // The source leaves the member before the result is set, since setting it may resume the
    // waiting caller, which can then make a new request. A second call finds nothing to settle.
    if (auto source = std::exchange(_confirmationTaskSource, std::nullopt)) {
        source->TrySetResult(value);
    }
}

void NotAllReadyPopup::StartAnyway() {
    // Another press while the sheet slides out finds no pending request, so it is not tracked
    // twice.
    if (_confirmationTaskSource) {
        MultiplayerTrackingHelper::TrackStartAnywayClicked(NonReadyPlayersCount(Client()));
        Answer(true);
    }
    Close(false);
}

void NotAllReadyPopup::CloseButtonClicked() {
    Answer(false);
    Close(false);
}

// Unlike Close, it leaves the sheet and the ready ping as they are.
void NotAllReadyPopup::CancelCurrentTask() {
    if (auto source = std::exchange(_confirmationTaskSource, std::nullopt)) {
        source->TrySetCancelled();
    }
    ClearMainTokenSource();
}

// The guest's ping.

void ReadyPingHandler::Activate(bool isHost) {
    _isHost = isHost;
    _isLocalReady = false;
    _hostPingActive = false;
    _isIdlePinging = false;
    _idleTimer = 0.f;
    _isActive = true;
    const RoomClient* client = _rooms.TryGet() ? _rooms->Client().Get() : nullptr;
    if (client && client->InRoom() && client->CurrentRoom()) {
        // Reads the room's current state, so a guest who arrives while the host is already asking
        // is pinged at once; later changes come through SetHostPingActive.
        _hostPingActive = RoomValues::IsTrue(client->CurrentRoom()->Properties, "ready_ping");
    }
    UpdateAnimation();
}

void ReadyPingHandler::Deactivate() {
    _isActive = false;
    _hostPingActive = false;
    _isIdlePinging = false;
    // Needed to stop a running bounce, as OnUpdate returns early once the handler is inactive.
    UpdateAnimation();
}

void ReadyPingHandler::SetHostPingActive(bool active) {
    _hostPingActive = active;
    UpdateAnimation();
}

void ReadyPingHandler::SetLocalReady(bool ready) {
    _isLocalReady = ready;
    // Only the idle ping is dropped. A guest who takes ready back while the host still asks
    // bounces again at once, whereas the idle ping has to wait out IdleTimeout anew.
    if (ready) {
        _isIdlePinging = false;
    }
    _idleTimer = 0.f;
    UpdateAnimation();
}

void ReadyPingHandler::SetIsHost(bool isHost) {
    _isHost = isHost;
    // Clears both reasons to bounce, so a player who stops being host later starts with neither.
    if (isHost) {
        _hostPingActive = false;
        _isIdlePinging = false;
        _idleTimer = 0.f;
    }
    UpdateAnimation();
}

bool ReadyPingHandler::ShouldAnimate() const {
    // The first three conditions are vetoes, and either ping is then enough: an idle guest bounces
    // without the host asking, and stops on becoming ready.
    return _isActive && !_isHost && !_isLocalReady && (_hostPingActive || _isIdlePinging);
}

void ReadyPingHandler::OnUpdate() {
    if (!_isActive || _isHost || _isLocalReady) {
        return;
    }
    if (Input::WasPointerPressed()) {
        _idleTimer = 0.f;
        // Touches the animation only if an idle ping was on. The bounce goes on after a press when
        // the host's ping is active too.
        if (std::exchange(_isIdlePinging, false)) {
            UpdateAnimation();
        }
        return;
    }
    _idleTimer += Time::UnscaledDelta();
    // The flag lets this step run once per idle spell, although the timer keeps growing past
    // IdleTimeout.
    if (!_isIdlePinging && _idleTimer >= IdleTimeout) {
        _isIdlePinging = true;
        UpdateAnimation();
    }
}

void ReadyPingHandler::UpdateAnimation() {
    // Without a target the flags are still kept, and the first call after one is set starts the
    // bounce if it is due.
    if (!Target) {
        return;
    }
    if (!ShouldAnimate()) {
        if (_animation.IsActive()) {
            _animation.Kill();
            Target->SetLocalScale(Vector3(1.f));
        }
        return;
    }
    // Lets callers run this after each change of a flag without restarting a bounce in mid-jump.
    if (_animation.IsActive()) {
        return;
    }
    Node& target = *Target;
    _animation = Tween::Sequence()
                     .Append(Tween::PunchScale(target, {0.12f, 0.12f, 0.f}, PingSeconds * 2.f, 4))
                     .Join(Tween::PunchPosition(target, {0.f, PingJump, 0.f}, PingSeconds * 2.f, 2))
                     .AppendInterval(0.6f)
                     .Loops(-1)
                     .Unscaled();
}

} // namespace Corvel
