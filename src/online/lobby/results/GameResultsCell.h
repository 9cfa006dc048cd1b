#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"

#include <string>
#include <vector>

namespace Corvel {

class Image;
class Label;
class PlayerAvatar;
class Sprite;
class TweenAnimation;

/// One row of a party match's results: place, avatar, name, territory, kills and the trophies won.
class GameResultsCell final : public Component {
public:
    static constexpr float Height = 150.f;

    /// A shorter row keeps its avatar within it.
    static Ref<GameResultsCell> Build(Node& parent, float height = Height);

    void SetRewardIcon(const Ref<Sprite>& sprite);
    void SetRank(int rank);
    void SetData(const std::string& skinId, const std::string& outfitId, int skinVariant, const std::string& playerName,
                 int killCount, const std::string& rewardText, bool isLocalPlayer, float scorePercent);
    void SetDisconnected(const std::string& skinId, const std::string& outfitId, int skinVariant,
                         const std::string& playerName);
    void SetEmpty(const std::string& disconnectedLabel);
    void SetHighlighted(bool isHighlighted, bool animateReward);
    /// A team's row: no place of its own and no share, which its team's header shows.
    void UseTeamLayout();

    std::string NameText() const;
    std::string ResultText() const;
    std::string PointsText() const;
    bool IsHighlighted() const { return _isHighlighted; }

private:
    Handle<PlayerAvatar> _avatar;
    Handle<Label> _playerName;
    Handle<Label> _result;
    Handle<Label> _killCountLabel;
    Handle<Label> _points;
    std::vector<Handle<Image>> _rewardIcons;
    Handle<Node> _rank;
    Handle<Label> _placeLabel;
    Handle<Image> _medal;
    Handle<Image> _background;
    Handle<Image> _killCountBack;
    Handle<Image> _pointsBack;
    Handle<Node> _outline;
    Handle<Node> _toast;
    Handle<TweenAnimation> _toastAnimation;
    bool _isHighlighted = false;
};

} // namespace Corvel
