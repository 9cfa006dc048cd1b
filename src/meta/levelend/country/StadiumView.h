#pragma once

#include "engine/scene/Component.h"

namespace Corvel {

class Label;

/// The player's crowns and rank in the world league, shown on its round island.
class StadiumView final : public Component {
public:
    enum class StadiumState { Home = 0, LevelEnd = 1 };

    static Ref<StadiumView> Build(Node& parent);

    void SetCrownCount(int crowns);
    /// Nothing shows without a rank.
    void SetRank(int rank);
    void SetShowRank(bool showRank);
    const Handle<Node>& CrownTransform() const { return _crown; }

private:
    Handle<Node> _crown;
    Handle<Label> _crownCount;
    Handle<Node> _rankPill;
    Handle<Label> _rankText;
    int _rank = 0;
    bool _showRank = false;
};

} // namespace Corvel
