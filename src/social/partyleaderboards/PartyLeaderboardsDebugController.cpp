/*
 * Adds a debugger section that changes the party trophies on the backend, clears local display
 * flags and lets the player pose as from another country. A trophy write goes straight to the
 * backend client and then brings the tracked record and the local count into line with it. The
 * country entries appear only when countries are loaded, and their list is built once and reused.
 */
#include "social/partyleaderboards/PartyLeaderboardsDebugController.h"

#include "backend/services/CorvelLeaderboardsService.h"
#include "backend/services/CorvelNakamaPackage.h"
#include "core/debugger/FieldGroup.h"
#include "core/debugger/VandorDebugger.h"
#include "core/logging/VandorLogger.h"
#include "core/storage/VandorStorage.h"
#include "engine/runtime/Log.h"
#include "meta/world/WorldCountryController.h"
#include "meta/world/WorldV3CountryModel.h"
#include "social/leaderboards/LeaderboardService.h"
#include "social/partyleaderboards/PartyLeaderboardService.h"
#include "social/partyleaderboards/PartyLeaderboardsStorageKeys.h"
#include "social/player/NakamaPlayerService.h"
#include "social/session/NakamaFeaturesService.h"
#include "social/session/NakamaService.h"

#include <algorithm>
#include <stdexcept>

namespace Corvel {
namespace {

const std::string BoardId(PartyLeaderboardService::PartyConfigType);
constexpr const char* Tag = "[PartyLeaderboardsDebugController] ";

} // namespace

void PartyLeaderboardsDebugController::OnServiceInitialize() {
    _leaderboardsClient = Backend::CorvelNakamaPackage::TryGet<Backend::CorvelLeaderboardsService>();
    // The menu is registered even without the client, since the other entries do not need it; the
    // trophy write checks for it again.
    if (!_leaderboardsClient) {
        VandorLogger::LogError(std::string(Tag) +
                                   "Failed to get Nakama leaderboards service. Debug trophy writes will not work.",
                               LogCategory::Multiplayer);
    }
    VandorDebugger::TryAdd(this, "Party Leaderboards", 1);
}

void PartyLeaderboardsDebugController::DrawDebuggerMenu(FieldGroup& group) {
    group.NumberField("Add Trophies", DefaultTrophyDelta, [this](int delta) { WriteTrophyDeltaAsync(delta).Forget(); });
    group.ButtonField("Reset leaderboard opened flag", [this] {
        ResetLocalFlags();
        VandorDebugger::TryRefresh(this);
    });
    group.LabelField("Current trophies", [this] { return _partyLeaderboards->CurrentScore(); });

    const auto& countries = _countries.TryGet();
    // Only the country entries depend on this data, so the ones above are drawn before leaving.
    if (!countries || countries->AllCountriesRaw().empty()) {
        return;
    }
    group.LabelField("Debug Country Code", [this] {
        // Looks for the stored key first, so the player's real country is not shown as a debug
        // choice.
        return VandorStorage::HasKey(NakamaPlayerService::DebugCountryStorageKey) ? _player->CountryCode()
                                                                                  : std::string("None");
    });
    // The callbacks keep a handle and not the reference, because the menu may be gone by the time
    // a country's board read ends.
    const Handle<FieldGroup> handle(&group);
    group.ListField("Select Debug Country", CountryItems(), CountriesPerPage,
                    [this, handle](const std::string& code) { SelectDebugCountryAsync(code, handle).Forget(); });
    group.ButtonField("Clear Debug Country", [this, handle] {
        _player->ClearDebugCountry();
        if (handle) {
            handle->Refresh();
        }
    });
}

// Built on the first call and returned as it is afterwards. The caller must have checked that the
// country controller exists, as the menu does.
const std::vector<ListFieldItem>& PartyLeaderboardsDebugController::CountryItems() {
    if (_countryItems) {
        return *_countryItems;
    }
    CountryList countries = _countries->AllCountriesRaw();
    std::ranges::sort(countries, {}, [](const Handle<WorldV3CountryModel>& country) { return country->DisplayName(); });
    auto& items = _countryItems.emplace();
    for (const auto& country : countries) {
        items.emplace_back(
            country->DisplayName(), country->code, [country] { return country->RectangleFlag(); }, country->code);
    }
    return items;
}

// The code is taken by value because the coroutine still runs after the list's callback has
// returned.
Task<> PartyLeaderboardsDebugController::SelectDebugCountryAsync(std::string code, Handle<FieldGroup> group) {
    _player->SetDebugCountry(code);
    try {
        co_await _partyLeaderboards->GetLeaderboardData({});
    } catch (const std::exception& error) {
        VandorLogger::LogWarning(std::string(Tag) + "Debug country board read failed: " + error.what(),
                                 LogCategory::Multiplayer);
    }
    // Done whether or not the read succeeded: a failure is only logged, and the menu still redraws
    // with the chosen country.
    _leaderboards->SetLeaderboardDirty(BoardId);
    if (group) {
        group->Refresh();
    }
}

// Local state only; the trophies on the board stay. The badge key is written directly, so no badge
// event is raised.
void PartyLeaderboardsDebugController::ResetLocalFlags() {
    _partyLeaderboards->SetLastSeenScore(0);
    PartyLeaderboardsStorageKeys::SetBadgeAcknowledged(false);
}

Task<> PartyLeaderboardsDebugController::WriteTrophyDeltaAsync(int delta) {
    if (!_leaderboardsClient || !_nakamaService->IsReady()) {
        VandorLogger::LogWarning(std::string(Tag) + "Trophy write skipped because Nakama IsReady=false",
                                 LogCategory::Multiplayer);
        co_return;
    }
    try {
        const std::optional<std::string> instance = _features->GetLeaderboardInstanceId(BoardId);
        if (!instance) {
            throw std::runtime_error("The party board has no live instance.");
        }
        // The backend call takes a whole score, so the delta is added to the current count here.
        // The sum is 64-bit: 2147483647 plus 1 gives 2147483648 and does not overflow.
        const std::int64_t score = std::int64_t{_partyLeaderboards->CurrentScore()} + delta;
        // A result that tests true means refusal, not success.
        if (co_await _leaderboardsClient->SetScoreDebugAsync(*instance, _nakamaService->UserId(), score, 0)) {
            throw std::runtime_error("The backend refused the score.");
        }
        // Read again at once, and keep the written score even where the board lists no row for it: a submission
        // adds to the local count, which would otherwise put the old score back.
        _leaderboards->SetLeaderboardDirty(BoardId);
        co_await _leaderboards->GetLeaderboardData(BoardId, {}, PartyLeaderboardService::RowsPerView,
                                                   PartyLeaderboardService::RowsPerView,
                                                   PartyLeaderboardService::RowsPerView);
        // The local count stops at 0: with 30 trophies and a delta of -50 the sum is -20, and 0 is
        // kept.
        _leaderboards->SetCurrentScore(BoardId, static_cast<int>(std::max<std::int64_t>(0, score)));
        // Marked again because the read above has just renewed the record, so the next reader
        // fetches it once more.
        _leaderboards->SetLeaderboardDirty(BoardId);
        VandorDebugger::TryRefresh(this);
        // Adds nothing to the count, but takes the normal submission path, which tells listeners
        // that the trophies changed.
        _partyLeaderboards->SubmitScore(0);
    } catch (...) {
        const std::exception_ptr thrown = std::current_exception();
        // Cancellation passes through; everything else, the two errors thrown above included, ends
        // as a log entry.
        if (IsCancellation(thrown)) {
            throw;
        }
        VandorLogger::LogError(std::string(Tag) + "Trophy write failed: " + Log::Describe(thrown),
                               LogCategory::Multiplayer);
    }
}

} // namespace Corvel
