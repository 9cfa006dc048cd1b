#pragma once

#include "core/async/VandorBehaviour.h"
#include "engine/math/Color.h"

#include <array>
#include <string>

namespace Corvel {

class Image;
class Label;
class ProgressBubblesView;
class ProgressDividerView;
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

    float FillValue(bool isOurTeam) const { return SideOf(isOurTeam).Value; }
    float FillWidth(bool isOurTeam) const;
    float FullFillWidth() const { return _ours.FullWidth; }

private:
    struct Side {
        Handle<Image> Fill;
        /// Grows with the side's value.
        Handle<RectTransform> FillRect;
        float FullWidth = 0.f;
        Handle<ProgressBubblesView> Bubbles;
        Handle<ProgressDividerView> Divider;
        float Value = 0.f;
        Handle<Image> Circle;
        Handle<Label> Percent;
        Handle<Label> Count;
        Handle<Node> CountIcon;
        std::string LastText;
    };

    static void SetFill(Side& side, float value, float seconds);

    Side& SideOf(bool isOurTeam) { return isOurTeam ? _ours : _theirs; }
    const Side& SideOf(bool isOurTeam) const { return isOurTeam ? _ours : _theirs; }

    Side _ours;
    Side _theirs;
    Handle<RectTransform> _container;
    Handle<Node> _logo;
    Handle<Image> _logoFill;
    Handle<Node> _logoGlow;
    Handle<RectTransform> _logoDivider;
    Handle<RectTransform> _logoCrown;
    Color _red = Colors::Red;
    Color _blue = Colors::Blue;
};

} // namespace Corvel
