/*
 * Draws a team battle's score bars and, when a team wins, the result banner. TeamBarsView rereads
 * the verified frame on zone changes and on the win, compares the teams' areas and passes share,
 * fill and glow to its TeamBar objects, which remember what they last showed so that only changes
 * animate. The win event triggers one last refresh and then freezes the bars with the winner's
 * glow. TeamWinBannerView handles the same event by itself, works out whether the local side won,
 * and times its titles to the badge's landing.
 */
#include "online/views/screen/TeamBarsView.h"

#include "appservices/audio/AudioManager.h"
#include "appservices/haptics/AbstractHapticController.h"
#include "core/logging/VandorLogger.h"
#include "engine/canvas/Image.h"
#include "engine/particles/ParticleImage.h"
#include "engine/platform/Locale.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"
#include "engine/text/Localization.h"
#include "online/simulation/Frame.h"
#include "online/simulation/arena/ArenaConfig.h"
#include "online/simulation/teams/TeamUtils.h"
#include "online/views/common/TeamColors.h"
#include "online/views/common/ViewHelpers.h"
#include "online/views/kit/LockstepMatchRunner.h"
#include "online/views/screen/TeamBadge3DIconView.h"
#include "ui/kit/parts/Plate.h"

#include <fmt/format.h>

namespace Corvel::Online {

using namespace Simulation;

namespace {

constexpr float AppearStagger = 0.08f;
constexpr float AppearSeconds = 0.3f;
constexpr float CrownSeconds = 0.3f;
constexpr float CrownOvershoot = 2.5f;
constexpr float TitlePopSeconds = 0.16f;
constexpr float TitleDelay = 0.06f;

// The static flag is shared by every bars view in the process, so the warning about a team out of
// range is logged once, not on each refresh.
bool& InvalidTeamLogged() {
    static bool logged = false;
    return logged;
}

} // namespace

// A bar

void TeamBar::Fill(bool isLeader, bool showGlow, float displayPercent, float fillAmount, Color main) {
    _parts.Content->SetActive(true);
    fillAmount = std::clamp(fillAmount, 0.f, 1.f);
    Image& fill = *_parts.Fill;
    // A negative target means nothing has been shown since the bar was reset, so the first value
    // is set at once. Later values tween, and an unchanged target leaves a running tween to
    // finish.
    if (_fillTarget < 0.f) {
        fill.SetFillAmount(fillAmount);
    } else if (!Math::Approximately(fillAmount, _fillTarget)) {
        _fillTween.Kill();
        _fillTween = Tween::Fill(fill, fillAmount, FillTweenSeconds).Ease(Ease::OutQuad);
    }
    _fillTarget = fillAmount;
    // A plate takes its colour as a tone, with a darker lip.
    if (const Handle<Kit::Plate> plate = _parts.Fill.As<Kit::Plate>()) {
        plate->SetTone({main, TeamColors::GetShadow(main)});
    } else {
        fill.SetColor(main);
    }
    if (!isLeader) {
        // The crown pops only on the refresh where this bar takes the lead; while it keeps the
        // lead, further refreshes do not restart the animation.
        _parts.Crown->SetActive(false);
    } else if (!_wasLeader) {
        _parts.Crown->SetActive(true);
        _parts.Crown->SetLocalScale(0.f);
        _crownTween.Kill();
        _crownTween = Tween::Scale(*_parts.Crown, 1.f, CrownSeconds).Ease(Ease::OutBack, CrownOvershoot);
    }
    _wasLeader = isLeader;
    _glowActive = showGlow;
    _parts.Glow->SetActive(showGlow);
    // Rounding down keeps the text from running ahead of the score: 49.9 shows as 49. The text is
    // rebuilt only when the whole number changes.
    const int whole = Math::FloorToInt(displayPercent);
    if (whole != std::exchange(_lastShownPercent, whole)) {
        _percentText = Locale::FormatPercent(whole);
        _parts.Percent->SetText(_percentText);
    }
}

void TeamBar::SetEndGlow(bool show) {
    _parts.Content->SetActive(true);
    _parts.Glow->SetActive(show);
}

void TeamBar::SetEmblem(const Ref<Sprite>& emblem) {
    if (emblem) {
        _parts.Emblem->SetSprite(emblem);
    }
}

void TeamBar::PlayAppear(float delay) {
    _parts.Content->SetLocalScale(0.f);
    Tween::Scale(*_parts.Content, 1.f, AppearSeconds).Ease(Ease::OutBack).Delay(delay);
}

void TeamBar::Disable() {
    _fillTween.Kill();
    _crownTween.Kill();
    _parts.Content->SetLocalScale(1.f);
    _parts.Content->SetActive(false);
    // These resets make the next Fill behave like a first one: the crown may pop again, -1 forces
    // the percent text to be written, and the negative fill target makes the fill snap instead of
    // tween.
    _wasLeader = false;
    _glowActive = false;
    _lastShownPercent = -1;
    _fillTarget = -1.f;
}

// The bars

MatchEventListener::Subscriptions TeamBarsView::Listen(LockstepMatchRunner& runner) {
    Lockstep::EventDispatcher& events = runner.Events();
    Subscriptions subscriptions;
    subscriptions.push_back(
        events.Subscribe<EventOnZoneChanged>([this](const EventOnZoneChanged&) { Refresh(VerifiedFrame(), false); }));
    subscriptions.push_back(events.Subscribe<EventOnTeamWon>([this](const EventOnTeamWon& won) {
        // This refresh must come before _matchEnded is set, because Refresh returns at once
        // afterwards. Forcing it lets the final scores through even if the match timer is already
        // gone. The flag then keeps later zone events from undoing the end glow.
        Refresh(VerifiedFrame(), true);
        _matchEnded = true;
        for (std::size_t index = 0; index < _bars.size(); ++index) {
            _bars[index]->SetEndGlow(static_cast<int>(index) == won.TeamId);
        }
    }));
    return subscriptions;
}

void TeamBarsView::OnUpdate() {
    MatchEventListener::OnUpdate();
    // Until a refresh has got as far as showing the bars, each update tries again; from then on
    // the events drive them.
    if (!_appeared) {
        Refresh(VerifiedFrame(), false);
    }
}

void TeamBarsView::DisableAll() {
    for (const Handle<TeamBar>& bar : _bars) {
        bar->Disable();
    }
}

void TeamBarsView::Refresh(const Frame* frame, bool force) {
    if (_matchEnded) {
        return;
    }
    if (!frame || !frame->Config().IsTeamBattle()) {
        DisableAll();
        return;
    }
    const auto* scores = frame->TryGetSingleton<TeamScores>();
    // An ordinary refresh needs a match timer as well as scores. Forcing waives the timer only,
    // since without scores there is nothing to draw.
    if ((!frame->ExistsAny<MatchTimer>() && !force) || !scores) {
        DisableAll();
        return;
    }
    const Fixed area = frame->Arena().Area();
    const float threshold = static_cast<float>(frame->Config().TeamBattleWinTerritoryPercent);
    const int resolved = TeamUtils::ResolveComposition(frame->Config()).TeamCount;
    // A composition that resolves to no teams is drawn as two.
    const int teams = resolved < 1 ? 2 : resolved;
    const auto areaOf = [&](int team) {
        // A team without a slot in TeamAreas counts as zero area, so the ranking and the shares
        // below can ask for any team number up to the count.
        if (team >= std::ssize(scores->TeamAreas)) {
            if (!std::exchange(InvalidTeamLogged(), true)) {
                VandorLogger::LogWarning(
                    fmt::format("[TeamBarsView] Team {} is outside TeamAreas[0..{}], scoring it as zero", team,
                                scores->TeamAreas.size() - 1),
                    LogCategory::Multiplayer);
            }
            return Fixed{};
        }
        return scores->TeamAreas[static_cast<std::size_t>(team)];
    };
    int leader = 0;
    for (int team = 1; team < teams; ++team) {
        // The strict comparison gives ties to the lower team number: with areas 30, 40 and 40,
        // team 1 leads, and when all are zero it is team 0.
        if (areaOf(team) > areaOf(leader)) {
            leader = team;
        }
    }
    // The share is a percentage of the whole arena, so an area of 45 in an arena of 180 gives 25.
    // An arena without area gives 0 instead of a division by zero.
    const auto shareOf = [&](int team) { return area > 0 ? (areaOf(team) * 100 / area).AsFloat() : 0.f; };
    // The glow starts shortly before the winning share is reached, and only the leader's bar
    // receives it.
    const bool glows = shareOf(leader) >= threshold - GlowProximityPercent;
    const int shown = std::min(teams, static_cast<int>(_bars.size()));
    for (int index = 0; index < static_cast<int>(_bars.size()); ++index) {
        if (index >= shown) {
            _bars[static_cast<std::size_t>(index)]->Disable();
            continue;
        }
        Color base;
        TeamColors::TryGet(index, base);
        if (Ref<Sprite> emblem; TeamColors::TryGetEmblem(index, emblem)) {
            _bars[static_cast<std::size_t>(index)]->SetEmblem(emblem);
        }
        const float share = shareOf(index);
        // The fill measures progress towards winning, while the text shows the raw share: 30
        // percent against a threshold of 60 fills half the bar but reads 30. Fill clamps anything
        // past the threshold to a full bar, and a threshold below 1 leaves it empty, which also
        // avoids dividing by zero.
        _bars[static_cast<std::size_t>(index)]->Fill(index == leader, index == leader && glows, share,
                                                     threshold < 1.f ? 0.f : share / threshold, base);
    }
    // The entrance plays once, on the first refresh that gets this far, with the bars starting at
    // 0, 0.08, 0.16 seconds and so on.
    if (!std::exchange(_appeared, true)) {
        for (int index = 0; index < std::max(1, shown); ++index) {
            _bars[static_cast<std::size_t>(index)]->PlayAppear(AppearStagger * static_cast<float>(index));
        }
    }
}

// The banner

MatchEventListener::Subscriptions TeamWinBannerView::Listen(LockstepMatchRunner& runner) {
    return {runner.Events().Subscribe<EventOnTeamWon>([this](const EventOnTeamWon& won) { OnTeamWon(won.TeamId); })};
}

TeamWinBannerView::BadgeLook TeamWinBannerView::LookOf(int winningTeam, bool localTeamWon) {
    const bool isBlue = winningTeam == 0;
    // Team 0 is blue and any other is red. The badge is mirrored when blue wins against the local
    // player or when red wins with them; in the other two cases it keeps its normal facing.
    return {.IsBlue = isBlue, .IsFlipped = isBlue != localTeamWon};
}

bool TeamWinBannerView::IsShown() const {
    return _parts.Content && _parts.Content->ActiveSelf();
}

void TeamWinBannerView::OnDisable() {
    MatchEventListener::OnDisable();
    // Killing the sequence midway can leave the titles at the tiny scale they start from, so their
    // full size is restored here. The minimap hidden by OnTeamWon is brought back as well.
    _introSequence.Kill();
    for (const Handle<Label>& title : {_parts.TopTitle, _parts.BottomTitle}) {
        if (title) {
            title->Owner().SetLocalScale(1.f);
        }
    }
    if (_parts.Badge) {
        _parts.Badge->HideImmediate();
    }
    if (_parts.Minimap) {
        _parts.Minimap->SetActive(true);
    }
    _parts.Content->SetActive(false);
}

void TeamWinBannerView::OnTeamWon(int teamId) {
    const Frame* frame = VerifiedFrame();
    std::optional<int> localTeam;
    if (frame) {
        for (const Simulation::Entity player : frame->Filter<PlayerTeam>()) {
            if (LocalPlayerViewUtils::IsLocalViewTarget(frame, player)) {
                localTeam = frame->Get<PlayerTeam>(player).TeamId;
                break;
            }
        }
    }
    // An empty optional never equals a number, so without a frame or a local player on a team the
    // banner takes the losing side's title and sound.
    const bool isWinner = localTeam == teamId;
    TeamColors::EnsureTheme(TeamBattleTheme::CreateDefault());
    _parts.Content->SetActive(true);
    if (_parts.Minimap) {
        _parts.Minimap->SetActive(false);
    }
    _parts.TopTitle->SetText(Localization::Translate(isWinner ? "Multiplayer/tb_victory" : "Multiplayer/tb_whoops"));
    _parts.BottomTitle->SetText(
        Localization::Translate(teamId != 0 ? "Multiplayer/tb_red_team_won" : "Multiplayer/tb_blue_team_won"));
    Node& top = _parts.TopTitle->Owner();
    Node& bottom = _parts.BottomTitle->Owner();
    top.SetLocalScale(0.001f);
    bottom.SetLocalScale(0.001f);
    _introSequence.Kill();
    _introSequence = Tween::Sequence().Target(*_parts.Content);
    float landed = 0.f;
    if (_parts.Badge) {
        const BadgeLook look = LookOf(teamId, isWinner);
        _parts.Badge->SetTeam(look.IsBlue, look.IsFlipped);
        _parts.Badge->PlayIntro(isWinner);
        landed = TeamBadge3DIconView::IntroLandSeconds();
    }
    // With a badge the titles wait for its landing at 1 s and pop at 1.06 and 1.12 s; without one
    // they pop at 0.06 and 0.12 s.
    _introSequence.Insert(landed + TitleDelay, Tween::Scale(top, 1.f, TitlePopSeconds).Ease(Ease::OutBack));
    _introSequence.Insert(landed + 2.f * TitleDelay, Tween::Scale(bottom, 1.f, TitlePopSeconds).Ease(Ease::OutBack));
    const auto audio = ServiceController::TryGet<AudioManager>();
    // The losing side gets its sound and leaves here, so the confetti, its sound and the haptics
    // below belong to the winners.
    if (!isWinner) {
        if (audio) {
            audio->Play("mp_game_lost");
        }
        return;
    }
    if (_parts.Confetti) {
        _parts.Confetti->Play();
    }
    if (audio) {
        audio->Play("ConfettiBig");
    }
    AbstractHapticController::TryPlay(HapticGroups::Confetti);
}

} // namespace Corvel::Online
