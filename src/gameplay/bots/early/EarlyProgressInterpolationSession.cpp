/*
 * Keeps the curve that flatters the local player's share during a match, and orders players by the
 * shares as shown. Register clears the state and subscribes OnGameStarted, which drops the old
 * curve and builds a new one if the match qualifies. ShownPercent and Order only read that curve,
 * and without one they pass their input through unchanged.
 */
#include "gameplay/bots/early/EarlyProgressInterpolationSession.h"

#include "core/logging/VandorLogger.h"
#include "core/signals/EventBus.h"
#include "engine/runtime/UntilShutdown.h"
#include "features/FeatureManager.h"
#include "gameplay/bots/early/EarlyProgressInterpolationConfig.h"
#include "gameplay/bots/early/EarlyProgressInterpolationCurve.h"
#include "gameplay/match/player/Player.h"
#include "meta/chapters/ChaptersController.h"
#include "meta/world/WorldDataModel.h"

#include <fmt/format.h>

#include <algorithm>

namespace Corvel {
namespace {

struct SessionState {
    std::optional<EarlyProgressInterpolationCurve> Curve;
    // Empty until the first qualifying match, then kept until Register runs again, so lists of
    // unequal length are reported once and not at each start.
    std::optional<std::size_t> AssistedCountryCount;
};

SessionState& Session() {
    return Engine::UntilShutdown<SessionState>();
}

void Reject(const std::string& reason) {
    VandorLogger::LogWarning("Early progress interpolation rejected. " + reason, LogCategory::Features);
}

// Lists of unequal length count as zero countries, which turns the help off altogether instead of
// using the part that matches.
std::size_t CountAssistedCountries(const EarlyProgressInterpolationConfig& config) {
    const std::size_t real = config.FakePercentMidRealList.size();
    const std::size_t shown = config.FakePercentMidShownList.size();
    if (real != shown) {
        Reject(fmt::format("MidReal count={}, MidShown count={}.", real, shown));
        return 0;
    }
    return real;
}

void OnGameStarted(GameMode mode) {
    SessionState& session = Session();
    // Comes before the early returns, so a match that does not qualify cannot inherit the curve of
    // the one before.
    session.Curve.reset();
    const auto& feature = FeatureManager::Configuration().EarlyProgressInterpolation;
    if (mode != GameMode::Default || !feature.IsEnabled() ||
        ChaptersController::CurrentMode() == ProgressionMode::Chapter) {
        return;
    }
    const EarlyProgressInterpolationConfig& config = feature.Config();
    if (!session.AssistedCountryCount) {
        session.AssistedCountryCount = CountAssistedCountries(config);
    }
    // The number of conquered countries is the index into the lists: with two entries, counts 0
    // and 1 are helped and a count of 2 is not.
    const auto country = static_cast<std::size_t>(WorldDataModel::Instance().TotalCountriesConqueredCount());
    if (country >= *session.AssistedCountryCount) {
        return;
    }
    const float real = config.FakePercentMidRealList.at(country);
    const float shown = config.FakePercentMidShownList.at(country);
    session.Curve = EarlyProgressInterpolationCurve::TryCreate(real, shown);
    if (!session.Curve) {
        Reject(fmt::format("Country={}, MidReal={}, MidShown={}.", country, real, shown));
    }
}

// The local player is ranked by the shown percent in whole hundredths, so 12.349 gives 1234. The
// others keep their own sortable value, and an empty handle ranks as 0.
float DisplaySortKey(const Handle<Player>& player) {
    if (!player) {
        return 0.f;
    }
    return player->IsLocalPlayer()
               ? std::floor(EarlyProgressInterpolationSession::ShownPercent(player->ZonePercent()) * 100.f)
               : player->ZonePercentSortable();
}

} // namespace

void EarlyProgressInterpolationSession::Register() {
    Session() = {};
    // Removing the handler first keeps a repeated call from leaving it subscribed twice.
    EventBus::GameStartedAllModes.Unsubscribe(&OnGameStarted);
    EventBus::GameStartedAllModes.Subscribe(&OnGameStarted);
}

bool EarlyProgressInterpolationSession::IsActive() {
    return Session().Curve.has_value();
}

float EarlyProgressInterpolationSession::ShownPercent(float zonePercent) {
    return IsActive() ? Session().Curve->Shown01(zonePercent / 100.f) * 100.f : zonePercent;
}

const EarlyProgressInterpolationSession::Players& EarlyProgressInterpolationSession::Order(const Players& players,
                                                                                           Players& buffer) {
    // On this path the buffer is left untouched and may hold an older order, so callers must read
    // the returned reference and not the buffer.
    if (!IsActive() || players.size() <= 1 || &players == &buffer) {
        return players;
    }
    buffer = players;
    // Highest share first. Players with equal keys keep the order they came in.
    std::ranges::stable_sort(buffer, std::greater(), DisplaySortKey);
    return buffer;
}

} // namespace Corvel
