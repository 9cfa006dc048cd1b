/*
 * Picks the words of a toast, trying slang first and the numbered loop terms after it. Each pick
 * goes through `PickMessageID`, which updates a list of recent ids owned by the caller: one list
 * for all the loop terms, and one per tier for slang. Kill texts are looked up by exact count and
 * involve no chance.
 */
#include "gameplay/hud/texts/ToastWording.h"

#include "core/logging/LogCategory.h"
#include "core/logging/VandorLogger.h"
#include "engine/data/JsonSerializer.h"
#include "engine/data/Strings.h"
#include "engine/math/Random.h"
#include "engine/text/Localization.h"
#include "features/Feature.h"
#include "features/FeatureManager.h"
#include "gameplay/hud/config/ClosedLoopsMessagesConfig.h"
#include "gameplay/hud/config/GenZToastsConfig.h"

#include <fmt/format.h>

#include <algorithm>

namespace Corvel {

namespace {

constexpr int MessagesVariety = 8;
constexpr int RecentMessagesToExclude = 3;
constexpr PerTier<std::string_view> TermPrefixes{"small_loop_", "med_loop_", "big_loop_"};

const Feature<GenZToastsConfig>& GenZ() {
    return FeatureManager::Configuration().GenZToasts;
}

bool AreMessagesLocalized() {
    return FeatureManager::Configuration().ClosedLoopsMessages.Config().Localized;
}

std::optional<std::string> LookUp(std::string_view term, bool isLocalized) {
    return isLocalized ? Localization::TryTranslate(term) : Localization::TryTranslateInEnglish(term);
}

// An entry that contains the slang prefix, in any case, follows the slang setting for
// localisation, and others follow `isPlainLocalized`. When the lookup fails, the entry itself is
// the text.
std::string Resolve(const std::string& entry, bool isPlainLocalized) {
    const bool isSlang = Strings::ContainsIgnoreCase(entry, GenZToastsWordingModel::PrefixGenZ);
    return LookUp(entry, isSlang ? GenZ().Config().LocaliseGenZWords : isPlainLocalized).value_or(entry);
}

} // namespace

ToastWording::ToastWording()
    : ToastWording(JsonSerializer::LoadAsset<GenZToastsWordingModel>("config/toast-wording.json")) {}

int ToastWording::PickMessageID(std::vector<int>& excluded, int variety) {
    int id = 0;
    do {
        id = Random::Cosmetic().Range(0, variety);
    } while (std::ssize(excluded) < variety && std::ranges::count(excluded, id) > 0);
    excluded.insert(excluded.begin(), id);
    // The newest id is in front, so the cut drops the oldest. At least one id stays free: a
    // variety of 8 remembers 3, a variety of 2 remembers 1 and so alternates, and a variety of 1
    // remembers none.
    excluded.resize(std::min<std::size_t>(excluded.size(), std::clamp(variety - 1, 0, RecentMessagesToExclude)));
    return id;
}

std::string ToastWording::GetZoneMessage(int tier) {
    if (const auto slang = GetGenZZoneMessage(tier)) {
        return *slang;
    }
    // Ids count from 0 but terms from 1, so tier 2 gives "med_loop_1" to "med_loop_8".
    const std::string term =
        fmt::format("{}{}", TermPrefixes[tier], PickMessageID(_excludedMessageIds, MessagesVariety) + 1);
    std::string message = LookUp(term, AreMessagesLocalized()).value_or("");
    if (message.empty()) {
        VandorLogger::LogWarning("Missing loop message translation for '" + term + "'", LogCategory::Gameplay);
    }
    return message;
}

std::optional<std::string> ToastWording::GetGenZZoneMessage(int tier) {
    if (!GenZ().IsEnabled()) {
        return std::nullopt;
    }
    const auto& entries = (GenZ().Config().UseMixedPool ? _model.Mixed : _model.GenZ)[tier];
    if (entries.empty()) {
        VandorLogger::LogError(fmt::format("There is no slang for loops of tier {}.", tier), LogCategory::Gameplay);
        return std::nullopt;
    }
    const int id = PickMessageID(_genZExcludedMessageIds[tier], static_cast<int>(entries.size()));
    return Resolve(entries[id], AreMessagesLocalized());
}

std::optional<std::string> ToastWording::TryGetGenZKillText(int killCount) const {
    const auto found = std::ranges::find(_model.KillTexts, killCount, &GenZToastsWordingModel::KillText::KillCount);
    if (!GenZ().IsEnabled() || !GenZ().Config().RewordKills || found == _model.KillTexts.end()) {
        return std::nullopt;
    }
    // Plain kill texts are looked up in the player's language whatever the loop messages'
    // `Localized` setting says.
    return Resolve(found->Text, /*isPlainLocalized=*/true);
}

} // namespace Corvel
