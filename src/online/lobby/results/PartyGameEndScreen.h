#pragma once

#include "core/services/CachedService.h"
#include "engine/canvas/controls/RecyclingList.h"
#include "online/party/GameResultEntry.h"
#include "ui/framework/UIScreenView.h"

#include <array>
#include <string>
#include <vector>

namespace Corvel {

class AudioManager;
class Button;
class GameEndPodium;
class HeaderView;
class NakamaPlayerService;
class PartyModeSelector;
class SkinController;

/// What the party's end state opens the results with: every player, the winner first.
struct PartyGameEndScreenData : ScreenData {
    std::vector<GameResultEntry> Leaderboard;
};

/// The results of a party match: the best three on a podium, and everybody's row with the trophies won. Closing it
/// takes the party back to its lobby.
class PartyGameEndScreen final : public UIScreenViewWith<PartyGameEndScreenData>, public IListSource {
public:
    static constexpr int MinRows = 6;

    static Ref<PartyGameEndScreen> Build(Node& parent);

    void ClosePartyMode();

    int GetNumberOfCells(RecyclingList& list) override;
    float GetCellViewSize(RecyclingList& list, int dataIndex) override;
    Component& GetCellView(RecyclingList& list, int dataIndex) override;

    int TrophyPlayersCount() const { return _trophyPlayersCount; }
    const std::array<Handle<GameEndPodium>, 3>& Podiums() const { return _podiums; }

private:
    void OnOpen() override;
    void OnEnable() override;
    void OnDisable() override;
    void FillPodiums();
    std::string NameOf(const GameResultEntry& entry) const;
    Task<> CloseAsync();

    Handle<RecyclingList> _scroller;
    std::array<Handle<GameEndPodium>, 3> _podiums;
    Handle<Button> _closeButton;
    std::string _disconnectedLabel;
    int _trophyPlayersCount = 0;
    int _rowCount = 0;
    float _rowHeight = 0.f;
    CachedService<HeaderView> _header;
    CachedService<SkinController> _skins;
    CachedService<PartyModeSelector> _modes;
    CachedService<NakamaPlayerService> _players;
    CachedService<AudioManager> _audio;
};

} // namespace Corvel
