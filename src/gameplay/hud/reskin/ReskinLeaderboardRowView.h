#pragma once

#include "engine/scene/Node.h"
#include "gameplay/hud/leaderboard/LeaderboardRow.h"

#include <string>
#include <utility>

namespace Corvel {

class Image;
class Label;
class Player;
class RankBadge;
class SkinModel;

/// A row of the re-skinned leaderboard: a dark tile with a medal, and the share in the player's colours.
class ReskinLeaderboardRowView final : public LeaderboardRow {
public:
    /// On the upper right corner of `parent`.
    static Ref<ReskinLeaderboardRowView> Build(Node& parent);
    /// The share as the row shows it: at most three digits, those after the whole part smaller.
    static std::string FormatPercentage(float percent, bool hasDecimals);

    void Fill(const Handle<Player>& player) override;
    void SetRank(int rank) override;

private:
    void ShowColors(const SkinModel& skin) const;

    Handle<Image> _backgroundImage;
    Handle<Node> _playerGlow;
    Handle<RankBadge> _badge;
    Handle<Image> _playerPic;
    Handle<Node> _crown;
    Handle<Node> _youText;
    Handle<Label> _percent;
};

} // namespace Corvel
