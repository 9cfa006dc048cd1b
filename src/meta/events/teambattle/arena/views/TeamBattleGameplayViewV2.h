/*
 * Declares the match screen, which takes one fact from its caller, whether our team is blue, and
 * gets the rest from services. Build fills the child handles, and the private handlers run on
 * match events between OnOpen and OnClose.
 */
#pragma once

#include "core/services/CachedService.h"
#include "engine/math/Color.h"
#include "ui/framework/UIScreenView.h"

#include <string>

namespace Corvel {

class GameplayMinimapView;
class TeamBattleGameplay;
class TeamBattleProgressViewV2;
class TeamBattleResultPanel;

struct TeamBattleGameplayVewData : ScreenData {
    bool IsOurTeamBlue = true;

    // Takes away the default constructor, so a caller has to say which colour our team has.
    explicit TeamBattleGameplayVewData(bool isOurTeamBlue) : IsOurTeamBlue(isOurTeamBlue) {}
};

/// The team arena's screen: the race of the two teams over the match, the minimap, and the result at its end.
class TeamBattleGameplayViewV2 final : public UIScreenViewWith<TeamBattleGameplayVewData> {
public:
    static Ref<TeamBattleGameplayViewV2> Build(Node& parent);

    bool SuppressLiveNotifications() const override { return true; }
    bool SteersWithKeys() const override { return true; }
    void ShowFeedback(Color color, const std::string& text);

    const Handle<TeamBattleProgressViewV2>& Progress() const { return _progress; }
    const Handle<TeamBattleResultPanel>& ResultPanel() const { return _resultPanel; }

private:
    void OnOpen() override;
    void OnClose() override;
    void OnPercentageChanged(float percentage, bool isOurTeam);
    // The flag isOurTeam picks the side, not the colour: our team may be red or blue.
    void OnPlayerCountChanged(int count, bool isOurTeam, bool animate);
    void OnMatchFinished(bool isWin);

    Handle<TeamBattleProgressViewV2> _progress;
    Handle<TeamBattleResultPanel> _resultPanel;
    Handle<GameplayMinimapView> _minimap;
    Handle<Node> _feedbackParent;
    // Set in OnOpen and emptied in OnClose; null when no match is running.
    Handle<TeamBattleGameplay> _match;
};

} // namespace Corvel
