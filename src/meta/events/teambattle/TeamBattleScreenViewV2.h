#pragma once

#include "ui/framework/UIScreenView.h"

#include <array>
#include <vector>

namespace Corvel {

class TeamBattleChooseTeamPanelV2;
class TeamBattleMainPanelV2;
class Image;

/// The team battle's screen: the race of the two teams, or first the choice of a team.
class TeamBattleScreenViewV2 final : public UIScreenView {
public:
    static Ref<TeamBattleScreenViewV2> Build(Node& parent);

    const Handle<TeamBattleMainPanelV2>& MainPanel() const { return _mainPanel; }

private:
    void OnOpen() override;
    void FillPictures() const;

    Handle<TeamBattleMainPanelV2> _mainPanel;
    Handle<TeamBattleChooseTeamPanelV2> _chooseTeamPanel;
    std::vector<Handle<Image>> _pictures;
};

} // namespace Corvel
