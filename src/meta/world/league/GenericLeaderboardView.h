#pragma once

#include "backend/client/records/PlayerData.h"
#include "core/async/AsyncBehaviour.h"
#include "engine/canvas/controls/RecyclingList.h"
#include "engine/object/Event.h"
#include "meta/world/league/LeaderboardDataProvider.h"
#include "meta/world/league/LeaderboardTab.h"

#include <exception>
#include <string>
#include <vector>

namespace Corvel {

class GenericLeaderboardEntry;
class Label;
class TabBarView;

/// A leaderboard in three tabs, Friends, Country and World, that asks its provider for the rows of a tab when it is
/// shown. It shows placeholder rows while it waits, and keeps the player's own row in sight below the list.
class GenericLeaderboardView final : public AsyncBehaviour, public IListSource {
public:
    static constexpr float TabTransitionSeconds = 0.2f;

    /// Makes a row; the plain entry unless a screen has its own kind.
    using RowBuilder = Ref<GenericLeaderboardEntry> (*)(Node& parent);

    static Ref<GenericLeaderboardView> Build(Node& parent, RowBuilder buildRow = nullptr);

    /// When the player has chosen another tab, and the time that the change takes.
    Event<LeaderboardTab, float> TabTransitionStart;

    void Initialize(Handle<LeaderboardDataProvider> dataProvider, LeaderboardTab initialTab);
    void SetupSkeletons(int skeletonCount);
    void RevealSkeletons();
    /// Loads the current tab's rows again.
    void RefreshTabContent();
    /// Says that the board could not be loaded, in place of its rows, until rows come.
    void ShowLoadFailed();
    void FillBoard() { RefreshTabContent(); }
    void SetTitleVisible(bool visible) const;
    LeaderboardTab CurrentTab() const { return _currentTab; }
    Label& TabLabel(LeaderboardTab tab) const;

    int GetNumberOfCells(RecyclingList& list) override;
    float GetCellViewSize(RecyclingList& list, int dataIndex) override;
    Component& GetCellView(RecyclingList& list, int dataIndex) override;

private:
    void OnStart() override;
    void OnDisable() override;
    void HandleTabActivated(int index);
    void SelectTab(LeaderboardTab tab) const;
    Task<> LoadTabAsync(LeaderboardTab tab);
    /// Offline, the boards' service tells it once; any other failure is reported as its cause deserves.
    static void ReportLoadFailure(const std::exception_ptr& thrown);
    void ShowRows(Backend::LeaderboardData data);
    void ShowMessage(const std::string& term) const;
    bool IsLocal(const Backend::PlayerData& player) const;

    RowBuilder _buildRow = nullptr;
    Handle<LeaderboardDataProvider> _provider;
    Handle<Node> _title;
    Handle<TabBarView> _tabs;
    std::vector<Handle<Label>> _tabLabels;
    Handle<RecyclingList> _list;
    Handle<Node> _ownRowHolder;
    Handle<GenericLeaderboardEntry> _ownRow;
    Handle<Label> _message;
    std::vector<Backend::PlayerData> _rows;
    std::string _localId;
    int _skeletonCount = 0;
    bool _skeletonsVisible = false;
    LeaderboardTab _currentTab = LeaderboardTab::Friends;
};

} // namespace Corvel
