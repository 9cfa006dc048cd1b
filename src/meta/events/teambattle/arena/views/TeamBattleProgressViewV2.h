#pragma once

#include "core/async/VandorBehaviour.h"
#include "engine/math/Color.h"

#include <array>
#include <string>

namespace Corvel {

class Image;
class Label;
class RectTransform;
class TeamBattleResultPanel;

/// The two teams' race at the top of the team arena's screen: each side's share of its goal, and its players alive.
class TeamBattleProgressViewV2 final : public VandorBehaviour {
public:
    static Ref<TeamBattleProgressViewV2> Build(Node& parent);

    void Initialize(bool isBlue);
    /// `percentage` is the side's share of its goal, 1 for half the arena.
    void SetPercentage(float percentage, bool isOurTeam);
    void SetPlayerCount(int count, bool isOurTeam, bool animate);
    void PlayFinishAnimation(bool isWin, const Handle<TeamBattleResultPanel>& panel);

    const std::string& LastPercentText(bool isOurTeam) const { return SideOf(isOurTeam).LastText; }

private:
    struct Side {
        Handle<Image> Fill;
        Handle<Image> Circle;
        Handle<Label> Percent;
        Handle<Label> Count;
        Handle<Node> CountIcon;
        std::string LastText;
    };

    Side& SideOf(bool isOurTeam) { return isOurTeam ? _ours : _theirs; }
    const Side& SideOf(bool isOurTeam) const { return isOurTeam ? _ours : _theirs; }

    Side _ours;
    Side _theirs;
    Handle<RectTransform> _container;
    Handle<Node> _logo;
    Handle<Image> _logoFill;
    Handle<RectTransform> _logoCrown;
    Color _red = Colors::Red;
    Color _blue = Colors::Blue;
};

} // namespace Corvel
