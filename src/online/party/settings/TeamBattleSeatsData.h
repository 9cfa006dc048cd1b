#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Corvel {

/// A team battle's seats as they travel through the room in "tb_seats".
struct TeamBattleSeatsData {
    struct HumanSeat {
        std::string UserId;
        int TeamId = 0;
        int SlotIndex = 0;
    };
    struct BotSeat {
        int TeamId = 0;
        int SlotIndex = 0;
    };

    std::vector<HumanSeat> Humans;
    /// The i-th seats the i-th bot.
    std::vector<BotSeat> Bots;

    std::string ToJson() const;
    /// None for JSON null; throws `std::invalid_argument` for text that is no such object.
    static std::optional<TeamBattleSeatsData> FromJson(const std::string& json);
};

} // namespace Corvel
