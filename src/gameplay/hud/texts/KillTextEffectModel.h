#pragma once

#include "gameplay/hud/texts/GamePlayTextEffectModel.h"

#include <optional>
#include <span>
#include <string_view>

namespace Corvel {

/// The announcement of one exact number of kills.
struct TextPerKillModel {
    int KillCount = 0;
    std::string_view LocalizationKey;
    std::string_view DefaultText;
    TextEffectVfxTemplate BackVfxTemplate = nullptr;
    TextEffectVfxTemplate FrontVfxTemplate = nullptr;
};

/// The kill announcements, which grow hotter and wilder with the count.
namespace KillTextEffectModel {

std::span<const TextPerKillModel> KillToastTexts();
/// Nothing for a count that is not announced.
std::optional<GamePlayTextEffectModel> GetKillToastTextEffect(int killCount);

} // namespace KillTextEffectModel

} // namespace Corvel
