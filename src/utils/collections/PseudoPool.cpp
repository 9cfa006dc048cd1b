/*
 * Loads a pool of texts once and draws from it with the game's generator, either retrying until a
 * length fits or re-seeding first for a repeatable choice. An empty pool makes both kinds of draw
 * throw `std::out_of_range`.
 */
#include "utils/collections/PseudoPool.h"

#include "core/logging/VandorLogger.h"
#include "engine/data/JsonSerializer.h"
#include "engine/data/Utf.h"
#include "utils/collections/Collections.h"

#include <fmt/format.h>

namespace Corvel {

const PseudoPool& PseudoPool::BotNames() {
    static const auto pool = JsonSerializer::LoadAsset<PseudoPool>("config/bot-names.json");
    return pool;
}

std::string PseudoPool::GetRandomString(int minCharacterCount, int maxCharacterCount) const {
    constexpr int AttemptsCount = 20;
    const bool hasMaximum = maxCharacterCount != NoMaximum;
    if (hasMaximum && maxCharacterCount < minCharacterCount) {
        VandorLogger::LogWarning(fmt::format("Error string size asked with min:{} max:{} return empty",
                                             minCharacterCount, maxCharacterCount));
        return {};
    }
    // Draws are independent and may repeat, so a fitting text can be missed even when the pool
    // holds one.
    for (int attempt = 0; attempt < AttemptsCount; ++attempt) {
        std::string text = Collections::GetRandom(Strings);
        const int length = Utf::Length16(text);
        // With bounds 3 and 6 only lengths 4 and 5 pass. The default minimum of 1 refuses
        // single-character texts.
        if (length > minCharacterCount && (!hasMaximum || length < maxCharacterCount)) {
            return text;
        }
    }
    VandorLogger::LogWarning(
        fmt::format("Cannot find matching string: minChars={} & maxChars={}", minCharacterCount, maxCharacterCount));
    return {};
}

std::string PseudoPool::GetSeededString(int seed) const {
    // Seeding right before the draw ties the result to the seed and the pool's contents and order
    // alone.
    Random::Seed(static_cast<std::uint32_t>(seed));
    return Collections::GetRandom(Strings);
}

} // namespace Corvel
