#pragma once

#include "engine/data/Fields.h"
#include "gameplay/hud/texts/ToastSettings.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Corvel {

/// The slang of assets/config/toast-wording.json. An entry is a term, or else its own text.
struct GenZToastsWordingModel {
    static constexpr std::string_view PrefixGenZ = "genz";

    struct KillText {
        int KillCount = 0;
        std::string Text;
        CORVEL_FIELDS(KillCount, Text)
    };

    PerTier<std::vector<std::string>> GenZ;
    PerTier<std::vector<std::string>> Mixed;
    std::vector<KillText> KillTexts;
    CORVEL_FIELDS(GenZ, Mixed, KillTexts)
};

/// Chooses the words of praise for loops and kills, and avoids repeating itself.
class ToastWording {
public:
    ToastWording();
    explicit ToastWording(GenZToastsWordingModel model) : _model(std::move(model)) {}

    /// An id below `variety` that is not among the last few, which `excluded` remembers.
    static int PickMessageID(std::vector<int>& excluded, int variety);

    /// Empty, with a warning, when its translation is missing.
    std::string GetZoneMessage(int tier);
    std::optional<std::string> GetGenZZoneMessage(int tier);
    std::optional<std::string> TryGetGenZKillText(int killCount) const;

private:
    GenZToastsWordingModel _model;
    std::vector<int> _excludedMessageIds;
    std::map<int, std::vector<int>> _genZExcludedMessageIds;
};

} // namespace Corvel
