/*
 * Lines up the match's players as cards in two columns before the start, with a badge between
 * them. The base view runs the stages: Show collects the entries, builds the cards and starts the
 * entrance, Retire sends them out, and FadeOut or HideNow ends the intro. The two derived views
 * decide which matches they serve, who stands where and how the cards move. The first verified
 * frame or a countdown tick can open the intro, and the shown, retired and fading flags keep a
 * stage from running twice. The animations move the slots themselves, so their home places are
 * recorded once and restored before each showing.
 */
#include "online/views/screen/MatchIntroView.h"

#include "appservices/audio/AudioManager.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/math/Scalar.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "gameplay/match/PlayerDataModel.h"
#include "online/lobby/PlayerAvatar.h"
#include "online/party/PartyModeService.h"
#include "online/party/PartyRoomCoordinator.h"
#include "online/party/settings/PartyBotFiller.h"
#include "online/rooms/RoomClient.h"
#include "online/simulation/Frame.h"
#include "online/views/common/TeamColors.h"
#include "online/views/kit/LockstepMatchRunner.h"
#include "online/views/screen/CountdownView.h"
#include "skins/SkinController.h"
#include "skins/model/SkinModel.h"
#include "social/friends/FriendsService.h"
#include "social/player/NakamaPlayerService.h"
#include "social/player/SkinInfo.h"
#include "ui/kit/Kit.h"

namespace Corvel::Online {

using namespace Simulation;
using Kit::Panel;
using Kit::Title;
namespace Tones = Kit::Tones;

namespace {

constexpr float CardWidth = 420.f;
constexpr float CardHeight = 150.f;
constexpr float AvatarSize = 120.f;
constexpr float LocalOutline = 10.f;
constexpr float CardSlideDuration = 0.35f;
constexpr float CardStagger = 0.08f;
constexpr float CardSlideDistance = 700.f;
constexpr float CardPopDuration = 0.35f;
constexpr float CardStartScale = 0.7f;
constexpr float CardEndScale = 0.9f;
constexpr float CardsFadeOutSeconds = 0.25f;
// The strike comes this long before the last card has landed, and the badge follows the strike by
// the delay below.
constexpr float VersusPopLeadSeconds = 0.12f;
constexpr float VersusPopDelaySeconds = 0.2f;
constexpr float VersusPopDuration = 0.2f;
constexpr float VersusPopStartScale = 0.001f;
constexpr float VersusPulseScale = 1.05f;
constexpr float VersusPulseSeconds = 0.9f;
constexpr float RingPingScale = 1.5f;
constexpr float RingPingSeconds = 0.9f;
constexpr float RingPingInterval = 0.3f;
constexpr float RingPingStartDelay = 0.2f;
constexpr float ShockwaveStartScale = 0.3f;
constexpr float ShockwaveEndScale = 6.f;
constexpr float ShockwaveSeconds = 0.5f;
constexpr float PunchSeconds = 0.4f;
constexpr float PunchIntensity = 0.1f;
constexpr float RetireVersusScale = 1.15f;
/// Under the cards, clear of the badge, while the free-for-all intro covers the digits' own place.
constexpr Vector2 CountdownHoldPosition{0.f, -420.f};
constexpr float CountdownMoveSeconds = 0.3f;

// The closures refer to the slot itself, so it has to outlive the tween. Slots belong to the
// layout and stay, while the cards built under them come and go.
Tween MoveSlot(Node& slot, Vector3 to, float seconds) {
    return Tween::To(
        &slot, [&slot] { return slot.LocalPosition(); }, [&slot](Vector3 value) { slot.SetLocalPosition(value); }, to,
        seconds);
}

/// The plate of a team's card: the team's own colour where a theme gives one.
const Kit::Tone& TeamTone(int teamId) {
    // Static because callers keep the address of the returned tone. Each team has its own entry,
    // so the second column's plate does not overwrite the first one's.
    static Kit::Tone teams[2];
    const Kit::Tone& fallback = teamId == 0 ? Tones::Neutral : Tones::Danger;
    Color color;
    // The range is tested before the id is used as an index. Any id other than 0 falls back to the
    // danger tone.
    if (teamId < 0 || teamId > 1 || !TeamColors::TryGet(teamId, color)) {
        return fallback;
    }
    teams[teamId] = Kit::Tone::From(color);
    return teams[teamId];
}

} // namespace

// A card

Ref<MatchIntroCard> MatchIntroCard::Build(Node& parent, const Style& style) {
    // A plate given by the view wins. Without one, the local player's card takes the reward tone
    // and the others take paper.
    const Kit::Tone& tone = style.Plate ? *style.Plate : (style.IsLocal ? Tones::Reward : Tones::Paper);
    const auto root = Kit::Group(parent, "Card").Size(CardWidth, CardHeight);
    if (style.IsLocal) {
        // The player's own card stands out by a white rim, as a selected card does.
        Kit::Box(root, Colors::White, Kit::Theme::Corner + LocalOutline).Named("LocalGlow").Fill(-LocalOutline);
    }
    const auto plate = Panel(root, tone).Named("Plate").Fill();
    auto& card = root.Add<MatchIntroCard>();
    const Anchor faceSide = style.Mirrored ? Anchor::Right : Anchor::Left;
    const auto face = Kit::Group(plate, "Face").Size(AvatarSize).At(faceSide, 18.f);
    card._characterIcon = PlayerAvatar::Build(face, AvatarSize);
    // The face takes 18 of margin and 120 of width, which makes 138, so 156 leaves another 18
    // before the name. These numbers do not follow AvatarSize and have to be changed along with
    // it.
    const Insets nameRoom =
        style.Mirrored ? Insets{.left = 20.f, .right = 156.f} : Insets{.left = 156.f, .right = 20.f};
    card._nameLabel = Title(plate, {}, 44.f).Named("Name").Fill(nameRoom);
    return root.GetNode().Get<MatchIntroCard>();
}

void MatchIntroCard::SetName(const std::string& name) {
    _nameLabel->SetText(name);
}

void MatchIntroCard::SetSkin(const std::string& skinId, const std::string& outfitId) {
    _characterIcon->Initialize(skinId, outfitId);
}

// The base

MatchEventListener::Subscriptions MatchIntroViewBase::Listen(LockstepMatchRunner& runner) {
    return {runner.Events().Subscribe<EventCountdownTick>(
        [this](const EventCountdownTick& tick) { OnCountdownTick(tick.Seconds); })};
}

void MatchIntroViewBase::OnEnable() {
    // Each enabling gives the first verified frame another chance to open the intro.
    _checkedStart = false;
    MatchEventListener::OnEnable();
}

void MatchIntroViewBase::OnDisable() {
    MatchEventListener::OnDisable();
    // Hides at once, because the fade clears the cards only when its tween completes.
    HideNow();
}

// The division drops fractions: at 60 updates a second, 239 ticks left count as 3 seconds. The
// comparison is strict, so an intro that would have to retire straight away is not begun.
bool MatchIntroViewBase::CanStartIntro(const Frame* frame) const {
    if (!frame) {
        return false;
    }
    const auto* countdown = frame->TryGetSingleton<Countdown>();
    return countdown && ShouldShow(*frame) &&
           (countdown->MatchStartTick - frame->Number()) / frame->UpdateRate() > RetireAtSeconds;
}

void MatchIntroViewBase::OnUpdate() {
    MatchEventListener::OnUpdate();
    const Frame* frame = VerifiedFrame();
    if (!_checkedStart && frame) {
        // Used up by the first frame even when no intro starts. From then on only a countdown tick
        // can open it.
        _checkedStart = true;
        if (CanStartIntro(frame)) {
            Show(*frame);
        }
    }
    // Ends the intro when the countdown has left the frame, even if no tick below one was
    // received.
    if (_shown && !_fadingOut && frame && !frame->ExistsAny<Countdown>()) {
        FadeOut();
    }
}

// Early ticks open an intro that the first frame could not, ticks from RetireAtSeconds down to 1
// send the cards out, and anything lower fades the whole view.
void MatchIntroViewBase::OnCountdownTick(int seconds) {
    const Frame* frame = VerifiedFrame();
    if (!_shown && !_fadingOut && seconds > RetireAtSeconds && frame && ShouldShow(*frame)) {
        Show(*frame);
    }
    if (seconds < 1) {
        if (_shown) {
            FadeOut();
        }
    } else if (_shown && seconds <= RetireAtSeconds) {
        Retire();
    }
}

// Null when there is no party service, so callers test the result before using it.
PartyModeService* MatchIntroViewBase::Party() {
    return ServiceController::TryGet<PartyModeService>().Get();
}

// The name is taken from the frame, then replaced by the account's display name if that is not
// empty, and the result passes through the player's own name rule. The skin comes from the local
// skin service, so the card can be filled before the frame holds the player's entity.
MatchIntroViewBase::IntroEntry MatchIntroViewBase::LocalEntry(const Frame& frame) {
    IntroEntry entry{.IsLocal = true};
    for (const Simulation::Entity player : frame.Filter<PlayerLink, NameTag>()) {
        if (frame.Context().IsLocalPlayer(frame.Get<PlayerLink>(player).PlayerRef)) {
            entry.Name = std::string(frame.Get<NameTag>(player).Value.View());
        }
    }
    const auto players = ServiceController::TryGet<NakamaPlayerService>();
    if (players && players->GetPlayerData().DisplayName && !players->GetPlayerData().DisplayName->empty()) {
        entry.Name = *players->GetPlayerData().DisplayName;
    }
    entry.Name = PlayerDataModel::Instance().NameShownToThemselves(entry.Name);
    if (const auto skins = ServiceController::TryGet<SkinController>()) {
        const Handle<SkinModel> worn = skins->GetCurrentSkin();
        entry.SkinId = worn->Id();
        entry.OutfitId = worn->GetOutfitId();
    }
    return entry;
}

// Tries the room first, then lets the friends list fill only what is still missing. The name may
// stay empty in the end, but the skin has a last fallback.
MatchIntroViewBase::IntroEntry MatchIntroViewBase::ResolveHuman(const std::string& userId,
                                                                const std::string& localUserId, const Frame& frame) {
    if (userId == localUserId) {
        return LocalEntry(frame);
    }
    IntroEntry entry;
    if (PartyModeService* party = Party()) {
        if (const std::optional<RoomPlayer> player = party->RoomCoordinator().FindPlayer(userId)) {
            entry.Name = player->Nickname;
            // A missing property becomes an empty string, which the steps below read as not known
            // yet.
            entry.SkinId = player->GetString(PartyRoomKeys::Skin).value_or("");
            entry.OutfitId = player->GetString(PartyRoomKeys::Outfit).value_or("");
        }
    }
    const auto friends = ServiceController::TryGet<FriendsService>();
    const Backend::Friend* known = friends ? friends->GetFriend(userId) : nullptr;
    if (known && known->Player) {
        if (entry.Name.empty()) {
            entry.Name = known->Player->DisplayName.value_or("");
        }
        // Skin and outfit are replaced together, so an outfit from the room is not paired with a
        // skin from the friend's avatar.
        if (const auto avatar = SkinInfo::TryGet(known->Player->AvatarId); entry.SkinId.empty() && avatar) {
            entry.SkinId = avatar->skinId;
            entry.OutfitId = avatar->outfitId;
        }
    }
    if (entry.SkinId.empty()) {
        entry.SkinId = SkinController::CubeSkin();
    }
    return entry;
}

void MatchIntroViewBase::CaptureLayout() {
    // Only the first call records. By a later showing, Retire may have left the slots pushed
    // aside, and those places would be taken for their homes.
    if (std::exchange(_layoutCaptured, true)) {
        return;
    }
    _contentScale = _parts.Content->Owner().LocalScale();
    // Left column first, then right. RestoreLayout walks the slots in the same order with one
    // running index, so the slot lists have to stay as they are after this.
    for (const auto* column : {&_parts.LeftSlots, &_parts.RightSlots}) {
        for (const Handle<Node>& slot : *column) {
            _slotHomes.push_back(slot->LocalPosition());
        }
    }
}

// Needs CaptureLayout to have run, since it reads one recorded home for each slot. The two tweens
// are killed first because they would write over the restored values.
void MatchIntroViewBase::RestoreLayout() {
    _punch.Kill();
    _shockwave.Kill();
    _parts.Content->Owner().SetLocalScale(_contentScale);
    std::size_t home = 0;
    for (const auto* column : {&_parts.LeftSlots, &_parts.RightSlots}) {
        for (const Handle<Node>& slot : *column) {
            slot->SetLocalPosition(_slotHomes[home++]);
            slot->SetLocalScale(1.f);
        }
    }
    if (_parts.Shockwave) {
        _parts.Shockwave->Owner().SetActive(false);
    }
    for (const Handle<Image>& glow : {_parts.LeftGlow, _parts.RightGlow}) {
        // The team view fades the glows out as the cards leave, so they are made opaque again
        // here.
        if (glow) {
            glow->SetAlpha(1.f);
        }
    }
}

void MatchIntroViewBase::Show(const Frame& frame) {
    _shown = true;
    _retired = false;
    _fadingOut = false;
    _parts.Content->Owner().SetActive(true);
    CaptureLayout();
    // PlayCardsIn takes each slot's present position as the place to land, so the slots have to be
    // home before it runs.
    RestoreLayout();
    // Follows RestoreLayout because the team view's tint keeps the glow's present alpha, which an
    // earlier exit may have brought down to 0.
    OnShowStarted();
    _parts.Content->SetAlpha(0.f);
    _fade.Kill();
    _fade = Tween::Fade(*_parts.Content, 1.f, FadeInSeconds);
    // Comes back in FadeOut or HideNow, whichever ends the intro.
    if (_parts.Minimap) {
        _parts.Minimap->SetActive(false);
    }
    std::vector<IntroEntry> left;
    std::vector<IntroEntry> right;
    CollectEntries(frame, left, right);
    // FillColumn appends to the lists of cards and names, so both have to be empty before the
    // first column is filled.
    ClearCards();
    _leftShown = FillColumn(left, _parts.LeftSlots, 0);
    _rightShown = FillColumn(right, _parts.RightSlots, 1);

    _introSequence.Kill();
    _introSequence = Tween::Sequence().Target(_parts.Content->Owner());
    const float landed = PlayCardsIn(_introSequence, _leftShown, _rightShown);
    _versusLoop.Kill();
    _ringLoop.Kill();
    _parts.Versus->SetActive(false);
    // With three cards a side in the team view, the last lands at 0.51 seconds, the strike comes
    // at 0.39 and the badge at 0.59. Without any cards the time would be negative and is held at
    // 0.
    const float impact = std::max(0.f, landed - VersusPopLeadSeconds);
    _introSequence.InsertCallback(impact, this, [this] { Strike(); });
    _introSequence.InsertCallback(impact + VersusPopDelaySeconds, this, [this] { PopVersus(); });
    PunchContent();
}

// Entries beyond the number of slots get no card. The returned count tells the entrance and the
// exit how many slots to move.
int MatchIntroViewBase::FillColumn(const std::vector<IntroEntry>& entries, const std::vector<Handle<Node>>& slots,
                                   int column) {
    int shown = 0;
    for (const IntroEntry& entry : entries) {
        if (shown >= std::ssize(slots)) {
            break;
        }
        Node& slot = *slots[static_cast<std::size_t>(shown++)];
        const Ref<MatchIntroCard> card = MatchIntroCard::Build(slot, CardStyle(entry, column));
        card->SetName(entry.Name);
        _shownNames.push_back(entry.Name);
        // Without a skin id the avatar is left as Build made it.
        if (!entry.SkinId.empty()) {
            card->SetSkin(entry.SkinId, entry.OutfitId);
        }
        _cards.emplace_back(card);
    }
    return shown;
}

// The sound plays even when the layout has no shockwave image.
void MatchIntroViewBase::Strike() {
    AudioManager::TryPlay("lightning_strike");
    if (!_parts.Shockwave) {
        return;
    }
    Image& wave = *_parts.Shockwave;
    Node& node = wave.Owner();
    node.SetActive(true);
    // The last strike left the wave large and transparent, so both values are set back before it
    // runs again.
    node.SetLocalScale(ShockwaveStartScale);
    wave.SetAlpha(1.f);
    _shockwave.Kill();
    // Growing and fading run side by side for half a second, then the node is switched off. The
    // closure's reference is bound to the node itself, not to a local variable, so it holds after
    // this function has returned.
    _shockwave = Tween::Sequence()
                     .Append(Tween::Scale(node, ShockwaveEndScale, ShockwaveSeconds).Ease(Ease::OutCubic))
                     .Join(Tween::Fade(wave, 0.f, ShockwaveSeconds).Ease(Ease::InQuad))
                     .AppendCallback(this, [&node] { node.SetActive(false); })
                     .Target(node);
}

void MatchIntroViewBase::PopVersus() {
    Node& versus = *_parts.Versus;
    versus.SetActive(true);
    versus.SetLocalScale(VersusPopStartScale);
    _versusLoop.Kill();
    // The badge lands, then breathes until the cards retire.
    _versusLoop = Tween::Sequence()
                      .Append(Tween::Scale(versus, 1.f, VersusPopDuration).Ease(Ease::OutBack))
                      .Append(Tween::Scale(versus, VersusPulseScale, VersusPulseSeconds)
                                  .Ease(Ease::InOutSine)
                                  .Loops(-1, LoopMode::Yoyo))
                      .Target(versus);
    if (!_parts.VersusRing) {
        return;
    }
    Image& ring = *_parts.VersusRing;
    Node& ringNode = ring.Owner();
    ringNode.SetLocalScale(1.f);
    // Invisible until the first ping, which comes 0.2 seconds later.
    ring.SetAlpha(0.f);
    _ringLoop.Kill();
    // The starting delay is part of the loop, so a ping begins every 0.2 + 0.9 + 0.3 = 1.4
    // seconds, with half a second of rest between two of them.
    _ringLoop = Tween::Sequence()
                    .AppendInterval(RingPingStartDelay)
                    .AppendCallback(this,
                                    [&ring, &ringNode] {
                                        ringNode.SetLocalScale(1.f);
                                        ring.SetAlpha(1.f);
                                    })
                    .Append(Tween::Scale(ringNode, RingPingScale, RingPingSeconds).Ease(Ease::OutCubic))
                    .Join(Tween::Fade(ring, 0.f, RingPingSeconds))
                    .AppendInterval(RingPingInterval)
                    .Loops(-1)
                    .Target(ringNode);
}

void MatchIntroViewBase::PunchContent() {
    Node& content = _parts.Content->Owner();
    // Taken from the recorded layout and not from the node, so a punch that starts over another
    // one does not build on a scale already enlarged.
    const Vector3 home = _contentScale;
    _punch.Kill();
    _punch = Tween::Progress(this, PunchSeconds, [&content, home](float t) {
                 // Up and back again, as the cards come in.
                 const float bump = std::sin(t * Math::Pi) * PunchIntensity;
                 content.SetLocalScale(home * (1.f + bump));
             }).OnComplete(this, [&content, home] { content.SetLocalScale(home); });
}

// Each tick from RetireAtSeconds down to 1 calls this, and only the first has an effect.
void MatchIntroViewBase::Retire() {
    if (std::exchange(_retired, true)) {
        return;
    }
    // Also drops a strike or a badge pop that has not come yet.
    _introSequence.Kill();
    // The pulse drives the same scale that the exit animates below.
    _versusLoop.Kill();
    _ringLoop.Kill();
    Tween retire = Tween::Sequence().Target(_parts.Content->Owner());
    PlayCardsOut(retire);
    Node& versus = *_parts.Versus;
    retire.Insert(0.f, Tween::Scale(versus, RetireVersusScale, RetireSeconds));
    // Without a canvas group the badge only grows, and disappears when the sequence ends.
    if (const Handle<CanvasGroup> group = versus.Get<CanvasGroup>()) {
        retire.Insert(0.f, Tween::Fade(*group, 0.f, RetireSeconds));
    }
    // The intro makes way for the arena once its cards are out, without waiting for the start.
    retire.AppendCallback(this, [this, &versus] {
        versus.SetActive(false);
        FadeOut();
    });
    // Kept in the same member as the entrance, so FadeOut and HideNow can stop the cards on their
    // way out.
    _introSequence = retire;
}

// The last tick, a countdown gone from the frame and the end of Retire can all lead here. The
// first to come wins.
void MatchIntroViewBase::FadeOut() {
    if (std::exchange(_fadingOut, true)) {
        return;
    }
    _introSequence.Kill();
    _versusLoop.Kill();
    _ringLoop.Kill();
    // Called as the fade begins, so whatever a view gives back here does not wait for the content
    // to vanish.
    OnHide();
    if (_parts.Minimap) {
        _parts.Minimap->SetActive(true);
    }
    _fade.Kill();
    _fade = Tween::Fade(*_parts.Content, 0.f, FadeOutSeconds).OnComplete(this, [this] {
        _parts.Content->Owner().SetActive(false);
        _parts.Content->SetAlpha(1.f);
        ClearCards();
        // The fading flag is left on, which keeps a later tick from opening the intro again.
        // HideNow clears it when the view is disabled.
        _shown = false;
    });
}

// Also runs for a view that has not shown anything yet. No homes are recorded then, so the layout
// is restored only after a capture.
void MatchIntroViewBase::HideNow() {
    _introSequence.Kill();
    _fade.Kill();
    _versusLoop.Kill();
    _ringLoop.Kill();
    _punch.Kill();
    _shockwave.Kill();
    if (_layoutCaptured) {
        RestoreLayout();
    }
    OnHide();
    _parts.Content->Owner().SetActive(false);
    if (_parts.Minimap) {
        _parts.Minimap->SetActive(true);
    }
    ClearCards();
    _shown = false;
    _fadingOut = false;
}

void MatchIntroViewBase::ClearCards() {
    for (const Handle<MatchIntroCard>& card : _cards) {
        if (card) {
            // Destroys the card's whole node, while the slot above it stays for the next showing.
            Destroy(card->Owner());
        }
    }
    _cards.clear();
    _shownNames.clear();
}

// Team battle

bool MatchIntroView::ShouldShow(const Frame& frame) const {
    // Seats dealt by the party count as well, even if the frame's config does not say team battle.
    // The free-for-all view tests the exact opposite, so one of the two applies to a given frame
    // and not both.
    const PartyModeService* party = Party();
    return frame.Config().IsTeamBattle() || (party && party->HasTeamBattleSeats());
}

// Orders by seat, then moves the local player to the end without disturbing the rest: seats 0, 1,
// 2 with the local player in 0 become 1, 2, 0.
void MatchIntroView::SortColumn(std::vector<IntroEntry>& column) {
    std::ranges::stable_sort(column, {}, &IntroEntry::SlotIndex);
    if (const auto local = std::ranges::find_if(column, &IntroEntry::IsLocal); local != column.end()) {
        std::rotate(local, local + 1, column.end());
    }
}

void MatchIntroView::CollectEntries(const Frame& frame, std::vector<IntroEntry>& left,
                                    std::vector<IntroEntry>& right) const {
    PartyModeService* party = Party();
    if (party && party->HasTeamBattleSeats()) {
        // The seats that the host dealt: every member knows every human by them, before the match has told it.
        const std::string localUserId = party->LocalUserId();
        for (const auto& [userId, seat] : party->TeamBattleHumanSeats()) {
            IntroEntry entry = ResolveHuman(userId, localUserId, frame);
            // ResolveHuman knows nothing of seats, so the index that SortColumn needs is added
            // afterwards.
            entry.SlotIndex = seat.SlotIndex;
            (seat.TeamId != 0 ? right : left).push_back(std::move(entry));
        }
        const auto& bots = party->BotFiller().Bots();
        for (int index = 0; index < std::ssize(bots); ++index) {
            TeamBattleSeat seat;
            // A bot's place in the list is the key to its seat, and a bot without a seat gets no
            // card.
            if (!party->TryGetTeamBattleBotSeat(index, seat)) {
                continue;
            }
            const BotInfo& bot = bots[static_cast<std::size_t>(index)];
            (seat.TeamId != 0 ? right : left)
                .push_back({bot.PlayerNickname, bot.SkinId, bot.OutfitId, false, seat.SlotIndex});
        }
    } else {
        // A match without a party behind it, as a replay: the match's own record of its players.
        for (int index = 0; index < Simulation::Input::MaxCount; ++index) {
            const PlayerSlot slot{index};
            const RuntimePlayer* human = frame.PlayerData(slot);
            // Slots without a player have no data and are passed over.
            if (!human) {
                continue;
            }
            IntroEntry entry = frame.Context().IsLocalPlayer(slot)
                                   ? LocalEntry(frame)
                                   : IntroEntry{human->PlayerNickname, human->SkinId, human->OutfitId, false, 0};
            entry.SlotIndex = human->TeamSlotIndex;
            (human->TeamId != 0 ? right : left).push_back(std::move(entry));
        }
        for (const BotInfo& bot : frame.Config().Bots) {
            (bot.TeamId != 0 ? right : left)
                .push_back({bot.PlayerNickname, bot.SkinId, bot.OutfitId, false, bot.TeamSlotIndex});
        }
    }
    SortColumn(left);
    SortColumn(right);
}

MatchIntroCard::Style MatchIntroView::CardStyle(const IntroEntry& entry, int column) const {
    // The column number doubles as the team id: team 0 stands on the left, and the right column is
    // mirrored. The plate's address stays valid because TeamTone returns a static or shared tone.
    return {.Plate = &TeamTone(column), .Mirrored = column == 1, .IsLocal = entry.IsLocal};
}

void MatchIntroView::OnShowStarted() {
    // Comes before the colours are looked up, both by the tint here and by TeamTone when the cards
    // are built later in Show.
    TeamColors::EnsureTheme(TeamBattleTheme::CreateDefault());
    const auto tint = [](const Handle<Image>& glow, int teamId) {
        Color color;
        if (glow && TeamColors::TryGetWinGlow(teamId, color)) {
            // Takes over only the hue and leaves the glow as transparent as it was.
            glow->SetColor(color.WithAlpha(glow->GetColor().a));
        }
    };
    tint(GetParts().LeftGlow, 0);
    tint(GetParts().RightGlow, 1);
    for (const Handle<Image>& glow : {GetParts().LeftGlow, GetParts().RightGlow}) {
        if (glow) {
            glow->Owner().SetActive(true);
        }
    }
}

// Both columns slide in at the same time, the left from 700 to the left and the right from 700 to
// the right. The third card of a column starts at 0.16 seconds and lands at 0.51. The latest
// landing is returned, and Show times the strike by it.
float MatchIntroView::PlayCardsIn(Tween& sequence, int leftCount, int rightCount) {
    float end = 0.f;
    const auto slide = [&](const std::vector<Handle<Node>>& slots, int count, float side) {
        for (int index = 0; index < count; ++index) {
            Node& slot = *slots[static_cast<std::size_t>(index)];
            const Vector3 home = slot.LocalPosition();
            // Moved aside at once and not when its tween begins, so a card that waits its turn is
            // not seen at home first.
            slot.SetLocalPosition(home + Vector3(side * CardSlideDistance, 0.f, 0.f));
            const float start = static_cast<float>(index) * CardStagger;
            sequence.Insert(start, MoveSlot(slot, home, CardSlideDuration).Ease(Ease::OutCubic));
            end = std::max(end, start + CardSlideDuration);
        }
    };
    slide(GetParts().LeftSlots, leftCount, -1.f);
    slide(GetParts().RightSlots, rightCount, 1.f);
    return end;
}

// The cards leave together, without a stagger. Each starts from where it is now, so one that
// Retire caught while sliding in does not jump.
void MatchIntroView::PlayCardsOut(Tween& retire) {
    const auto slide = [&](const std::vector<Handle<Node>>& slots, int count, float side) {
        for (int index = 0; index < count; ++index) {
            Node& slot = *slots[static_cast<std::size_t>(index)];
            const Vector3 out = slot.LocalPosition() + Vector3(side * CardSlideDistance, 0.f, 0.f);
            retire.Insert(0.f, MoveSlot(slot, out, RetireSeconds).Ease(Ease::InCubic));
        }
    };
    slide(GetParts().LeftSlots, LeftShown(), -1.f);
    slide(GetParts().RightSlots, RightShown(), 1.f);
    for (const Handle<Image>& glow : {GetParts().LeftGlow, GetParts().RightGlow}) {
        if (glow) {
            retire.Insert(0.f, Tween::Fade(*glow, 0.f, RetireSeconds));
        }
    }
}

// Free-for-all

bool PaintBrawlMatchIntroView::ShouldShow(const Frame& frame) const {
    const PartyModeService* party = Party();
    return !frame.Config().IsTeamBattle() && !(party && party->HasTeamBattleSeats());
}

void PaintBrawlMatchIntroView::Distribute(std::vector<IntroEntry> others, std::size_t slotsPerColumn,
                                          std::vector<IntroEntry>& left, std::vector<IntroEntry>& right) {
    // Alternates between the columns and spills over when one is full. With 3 slots a side and the
    // local player already on the left, entries 0 and 2 go left and 1, 3 and 4 go right. A sixth
    // would find no room and be left out.
    for (std::size_t index = 0; index < others.size(); ++index) {
        const bool leftFree = left.size() < slotsPerColumn;
        const bool rightFree = right.size() < slotsPerColumn;
        if (leftFree && (index % 2 == 0 || !rightFree)) {
            left.push_back(std::move(others[index]));
        } else if (rightFree) {
            right.push_back(std::move(others[index]));
        }
    }
}

void PaintBrawlMatchIntroView::CollectEntries(const Frame& frame, std::vector<IntroEntry>& left,
                                              std::vector<IntroEntry>& right) const {
    // Added before the others are dealt, so the local player takes the first slot of the left
    // column.
    left.push_back(LocalEntry(frame));
    std::vector<IntroEntry> others;
    PartyModeService* party = Party();
    const Ref<RoomClient> client = party ? party->RoomCoordinator().Client() : nullptr;
    const RoomState* room = client ? client->CurrentRoom() : nullptr;
    if (party && room) {
        // Everyone who plays from the room, in the order they joined, as the start counted them: each device knows
        // the others from the room, where the match may not have told it of them yet. A seat that the room keeps for
        // one whose connection ended is empty, and a bot plays in his place.
        const std::string localUserId = party->LocalUserId();
        for (const RoomPlayer& player : party->RoomCoordinator().GetActivePlayersSortedByActorNumberExcludingKicked()) {
            // The local player is on the left already, and is kept out here by both the id and the
            // room's own flag. Players without an id are skipped.
            if (!player.UserId.empty() && player.UserId != localUserId && !player.IsLocal) {
                others.push_back(ResolveHuman(player.UserId, localUserId, frame));
            }
        }
        for (const BotInfo& bot : party->BotFiller().Bots()) {
            // The slot index stays 0 because nothing in this view sorts by it.
            others.push_back({bot.PlayerNickname, bot.SkinId, bot.OutfitId, false, 0});
        }
    } else {
        for (int index = 0; index < Simulation::Input::MaxCount; ++index) {
            const PlayerSlot slot{index};
            const RuntimePlayer* human = frame.PlayerData(slot);
            if (human && !frame.Context().IsLocalPlayer(slot)) {
                others.push_back({human->PlayerNickname, human->SkinId, human->OutfitId, false, 0});
            }
        }
        for (const BotInfo& bot : frame.Config().Bots) {
            others.push_back({bot.PlayerNickname, bot.SkinId, bot.OutfitId, false, 0});
        }
    }
    // The left column's slot count is the limit for both, which relies on the right one having as
    // many. FillColumn would drop what does not fit.
    Distribute(std::move(others), GetParts().LeftSlots.size(), left, right);
}

MatchIntroCard::Style PaintBrawlMatchIntroView::CardStyle(const IntroEntry& entry, int /*column*/) const {
    // The colour sets only the local player apart, and no card is mirrored in either column.
    return {.Plate = entry.IsLocal ? &Tones::Reward : &Tones::Paper, .Mirrored = false, .IsLocal = entry.IsLocal};
}

void PaintBrawlMatchIntroView::OnShowStarted() {
    for (const Handle<Image>& glow : {GetParts().LeftGlow, GetParts().RightGlow}) {
        if (glow) {
            glow->Owner().SetActive(false);
        }
    }
    if (GetParts().Countdown) {
        // Undone by OnHide, which each way of ending the intro reaches.
        GetParts().Countdown->HoldIntroCenter(CountdownHoldPosition);
    }
}

// Can run more than once for the same intro: as the cards start to leave, again in FadeOut, and in
// HideNow. The release therefore has to bear being repeated.
void PaintBrawlMatchIntroView::OnHide() {
    if (GetParts().Countdown) {
        GetParts().Countdown->ReleaseIntroCenter(CountdownMoveSeconds);
    }
}

float PaintBrawlMatchIntroView::PlayCardsIn(Tween& sequence, int leftCount, int rightCount) {
    float end = 0.f;
    const auto pop = [&](const std::vector<Handle<Node>>& slots, int count, float offset) {
        for (int index = 0; index < count; ++index) {
            Node& slot = *slots[static_cast<std::size_t>(index)];
            slot.SetLocalScale(CardStartScale);
            // The right column is offset by one stagger, so the cards pop left and right in turn:
            // 0, 0.16 and 0.32 seconds on the left, 0.08, 0.24 and 0.40 on the right. With three a
            // side the last one settles at 0.75.
            const float start = offset + static_cast<float>(index) * 2.f * CardStagger;
            sequence.Insert(start, Tween::Scale(slot, CardEndScale, CardPopDuration).Ease(Ease::OutBack));
            end = std::max(end, start + CardPopDuration);
        }
    };
    pop(GetParts().LeftSlots, leftCount, 0.f);
    pop(GetParts().RightSlots, rightCount, CardStagger);
    return end;
}

void PaintBrawlMatchIntroView::PlayCardsOut(Tween& retire) {
    const auto shrink = [&](const std::vector<Handle<Node>>& slots, int count) {
        for (int index = 0; index < count; ++index) {
            retire.Insert(0.f, Tween::Scale(*slots[static_cast<std::size_t>(index)], CardStartScale, RetireSeconds));
        }
    };
    shrink(GetParts().LeftSlots, LeftShown());
    shrink(GetParts().RightSlots, RightShown());
    // Fades the whole content and not card by card, so the badge goes with it. By the time FadeOut
    // runs after the sequence, there may be nothing left to fade, and it mainly clears up.
    retire.Insert(0.f, Tween::Fade(*GetParts().Content, 0.f, CardsFadeOutSeconds));
    // The digits go back to their own place as the cards leave.
    retire.InsertCallback(0.f, this, [this] { OnHide(); });
}

} // namespace Corvel::Online
