/*
 * Gathers the state of a running game into one JSON object, field by field, from the services that
 * are registered at the moment. The interface and the match are looked up in a way that allows for
 * their absence, so a report can be made while the game is still booting; what they would fill is
 * then null or an empty list and not left out. A team battle, when there is one, takes the place
 * of the ordinary match under the same field.
 */
#include "drive/GameReport.h"

#include "economy/CurrenciesController.h"
#include "engine/data/Enum.h"
#include "features/cohorts/FeatureCohorts.h"
#include "gameplay/match/GameplayController.h"
#include "gameplay/match/player/Player.h"
#include "gameplay/territory/arena/PlaygroundView.h"
#include "gameplay/territory/zonemanager/ZoneManager.h"
#include "gameplay/territory/zones/ZoneBase.h"
#include "meta/events/teambattle/arena/TeamBattleGameplay.h"
#include "meta/events/teambattle/arena/TeamBattlePlayground.h"
#include "meta/events/teambattle/arena/TeamBattleZoneManager.h"
#include "meta/events/teambattle/arena/players/TeamBattlePlayer.h"
#include "sdk/QuorvinTallixBehaviour.h"
#include "sdk/privacy/PrivacyCanvas.h"
#include "ui/framework/UIController.h"

namespace Corvel {

static Json ReportCurrencies() {
    Json balances = Json::MakeObject();
    // Balances of other currencies do not show up in the report; one that a journey has to read
    // must be added to this list.
    for (const Currency currency : {Currency::CO, Currency::GE, Currency::XP, Currency::PNT_CHPT_1}) {
        balances.Set(Enum::Name(currency), CurrenciesController::GetCurrency(currency));
    }
    return balances;
}

static void ReportViews(Json& report) {
    const auto ui = ServiceController::TryGet<UIController>();
    // There is no interface early in the boot. The screen is then null and the popups are an empty
    // list, so a reader finds both fields in any case.
    const Handle<UIScreenView> screen = ui ? ui->CurrentScreen() : nullptr;
    report.Set("screen", screen ? Json(screen->TypeName()) : Json(nullptr));
    Json popups = Json::MakeArray();
    for (const Handle<UIPopupView>& popup : ui ? ui->OpenPopups() : std::vector<Handle<UIPopupView>>()) {
        popups.Add(popup->TypeName());
    }
    // The privacy pages stand over everything before the interface is built, outside its screens and popups.
    const auto sdk = Sdk::QuorvinTallixBehaviour::Instance();
    // An empty title stands for no open page. An open one is told twice, by its title under
    // "privacy" and as an entry among the popups, so a check for an empty popup list also notices
    // it.
    const std::string_view privacy = sdk && sdk->Privacy() ? sdk->Privacy()->OpenPageTitle() : std::string_view();
    if (!privacy.empty()) {
        popups.Add("PrivacyCanvas");
    }
    report.Set("privacy", privacy.empty() ? Json(nullptr) : Json(privacy));
    report.Set("popups", std::move(popups));
}

// An array of x and then y, as the game gives them. They are not converted to the window pixels
// that the driver's Tap and Drag take.
static Json ReportPoint(Vector2 point) {
    Json pair = Json::MakeArray();
    pair.Add(point.x);
    pair.Add(point.y);
    return pair;
}

static Json ReportPoints(PointSpan points) {
    Json list = Json::MakeArray();
    for (const Vector2 point : points) {
        list.Add(ReportPoint(point));
    }
    return list;
}

static Json ReportPlayer(const Player& player) {
    Json report = Json::MakeObject();
    report.Set("id", player.ID());
    report.Set("local", player.IsLocalPlayer());
    report.Set("alive", !player.IsDead());
    report.Set("position", ReportPoint(player.Position2D()));
    report.Set("percent", player.ZonePercent());
    // A player without a zone gets an empty list, so the field is an array either way.
    report.Set("zone", ReportPoints(player.OwnZone() ? player.OwnZone()->ZonePoints() : PointSpan()));
    report.Set("trail", ReportPoints(player.Points()));
    return report;
}

/// A player of the team battle; its percent is its team's share of the arena.
static Json ReportTeamPlayer(const TeamBattlePlayer& player, float teamShare) {
    Json report = Json::MakeObject();
    report.Set("id", player.OwnerID());
    report.Set("local", player.IsLocalPlayer());
    report.Set("alive", !player.IsDead());
    report.Set("team", player.GetTeam() == Team::Player ? "player" : "enemy");
    report.Set("position", ReportPoint(player.Position2D()));
    // A share of 1 is reported as 50 and a share of 1.2 as 60. The players of one team carry the
    // same number, so these must not be added up over the players.
    report.Set("percent", teamShare * 50.f);
    report.Set("zone", ReportPoints(player.OwnZone() ? player.OwnZone()->ZonePoints() : PointSpan()));
    report.Set("trail", ReportPoints(player.Points()));
    return report;
}

static Json ReportTeamBattle() {
    const auto teams = ServiceController::TryGet<TeamBattleZoneManager>();
    const auto match = ServiceController::TryGet<TeamBattleGameplay>();
    // Both services are needed, for the players come from one and the outcome from the other. Null
    // tells ReportMatch that no team battle is on.
    if (!teams || !match) {
        return nullptr;
    }
    Json players = Json::MakeArray();
    for (const Handle<TeamBattlePlayer>& player : teams->Players()) {
        players.Add(ReportTeamPlayer(*player, teams->PlayerArea()));
    }
    for (const Handle<TeamBattlePlayer>& player : teams->Enemies()) {
        players.Add(ReportTeamPlayer(*player, teams->EnemyArea()));
    }
    Json report = Json::MakeObject();
    report.Set("arena", ReportPoints(ServiceController::Get<TeamBattlePlayground>()->Points()));
    report.Set("players", std::move(players));
    report.Set("ended", match->IsEnded);
    report.Set("won", match->IsWin);
    return report;
}

static Json ReportMatch() {
    // Tried first, so the ordinary match is only looked at when there is no team battle. The two
    // reports share "arena" and "players", but "ended" and "won" exist for the team battle alone.
    if (Json teamBattle = ReportTeamBattle(); !teamBattle.IsNull()) {
        return teamBattle;
    }
    const auto controller = ServiceController::TryGet<GameplayController>();
    // A registered controller is not enough: outside a match it may still be there, and the report
    // is then null.
    if (!controller || !controller->IsInGame()) {
        return nullptr;
    }
    Json players = Json::MakeArray();
    for (const Handle<Player>& player : ServiceController::Get<ZoneManager>()->Players()) {
        players.Add(ReportPlayer(*player));
    }
    Json match = Json::MakeObject();
    match.Set("arena", ReportPoints(ServiceController::Get<PlaygroundView>()->Points()));
    match.Set("players", std::move(players));
    return match;
}

Json ReportGame() {
    Json report = Json::MakeObject();
    ReportViews(report);
    report.Set("currencies", ReportCurrencies());
    report.Set("cohort", FeatureCohorts::Current());
    report.Set("match", ReportMatch());
    return report;
}

} // namespace Corvel
