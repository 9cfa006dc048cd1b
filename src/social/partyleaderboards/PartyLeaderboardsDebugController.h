#pragma once

#include "core/async/AsyncService.h"
#include "core/debugger/FieldTypes.h"
#include "core/debugger/IDebuggable.h"
#include "core/services/CachedService.h"

#include <memory>
#include <optional>
#include <vector>

namespace Corvel {

class LeaderboardService;
class NakamaFeaturesService;
class NakamaPlayerService;
class NakamaService;
class PartyLeaderboardService;
class VandorDebugger;
class WorldCountryController;

namespace Backend {
class CorvelLeaderboardsService;
}

/// The debug menu's section for the party trophies: writes them straight into the backend board, resets the local
/// flags and picks a country for the country tab.
class PartyLeaderboardsDebugController final : public AsyncService, public IDebuggable {
public:
    static constexpr int DefaultTrophyDelta = 10;
    static constexpr int CountriesPerPage = 6;

    void OnServiceInitialize() override;
    void DrawDebuggerMenu(FieldGroup& group) override;

    /// Sets the backend score to the current trophies plus `delta`, which may be negative.
    Task<> WriteTrophyDeltaAsync(int delta);
    void ResetLocalFlags();

private:
    const std::vector<ListFieldItem>& CountryItems();
    Task<> SelectDebugCountryAsync(std::string code, Handle<FieldGroup> group);

    CachedService<VandorDebugger> _debugger;
    CachedService<NakamaPlayerService> _player;
    CachedService<PartyLeaderboardService> _partyLeaderboards;
    CachedService<WorldCountryController> _countries;
    CachedService<NakamaService> _nakamaService;
    CachedService<NakamaFeaturesService> _features;
    CachedService<LeaderboardService> _leaderboards;
    std::shared_ptr<Backend::CorvelLeaderboardsService> _leaderboardsClient;
    std::optional<std::vector<ListFieldItem>> _countryItems;
};

} // namespace Corvel
