#pragma once

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "online/views/kit/MatchEventListener.h"

#include <string>
#include <vector>

namespace Corvel {
class Image;
class Label;
class PlayerAvatar;
} // namespace Corvel

namespace Corvel::Online {

/// One line of the online free-for-all's ranking: the player's face on its colour, its rank and its share.
class MultiplayerLeaderboardRow final : public Component {
public:
    static Ref<MultiplayerLeaderboardRow> Build(Node& parent);

    int Rank() const { return _rankValue; }
    const std::string& PercentText() const { return _percentText; }
    bool IsShown() const;
    bool IsLocal() const { return _isLocal; }

    void Fill(float value, Color background, const std::string& skinId, const std::string& outfitId, int skinVariant,
              bool isLocal);
    void SetRank(int rank);
    void SetPercentageText(float value);
    void Disable();

private:
    Handle<Node> _content;
    Handle<Image> _background;
    Handle<Image> _localFrame;
    Handle<Label> _rank;
    Handle<Label> _percent;
    Handle<Node> _crown;
    Handle<PlayerAvatar> _avatar;
    float _lastValue = -1.f;
    int _rankValue = 0;
    bool _isLocal = false;
    std::string _percentText;
};

/// The top of the online free-for-all's ranking, with the local player always on it: its last row is kept for the
/// local player when it is not among the others.
class InGameLeaderboard final : public MatchEventListener {
public:
    explicit InGameLeaderboard(std::vector<Handle<MultiplayerLeaderboardRow>> rows) : _rows(std::move(rows)) {}

    const std::vector<Handle<MultiplayerLeaderboardRow>>& Rows() const { return _rows; }
    void Refresh();

private:
    Subscriptions Listen(LockstepMatchRunner& runner) override;
    void OnUpdate() override;

    std::vector<Handle<MultiplayerLeaderboardRow>> _rows;
    bool _hasFilled = false;
};

} // namespace Corvel::Online
