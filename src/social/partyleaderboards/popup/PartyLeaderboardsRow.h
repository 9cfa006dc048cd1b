#pragma once

#include "engine/math/Color.h"
#include "ui/leaderboard/GenericLeaderboardEntry.h"

namespace Corvel {

class Image;

/// A row of the party trophies board, whose score stands on a colour of its own for the player's row.
class PartyLeaderboardsRow final : public GenericLeaderboardEntry {
public:
    static constexpr Color ScoreBkgDefault = Color::Hex(0xD0F2FF);
    static constexpr Color ScoreBkgSelf = Color::Hex(0xFEEC60);

    static Ref<PartyLeaderboardsRow> Build(Node& parent);

    void Setup(const Backend::PlayerData& data, bool visible, bool isSelf) override;

private:
    Handle<Image> _scoreBackground;
};

} // namespace Corvel
