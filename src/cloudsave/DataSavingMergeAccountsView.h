#pragma once

#include "cloudsave/AccountMergeDataPolicy.h"
#include "engine/scene/Component.h"

#include <functional>
#include <map>
#include <string>

namespace Corvel {

class Button;
class Label;
class Node;

/// Asks which of two saves to keep when a sign-in finds the identity on another account: this device's, or that one's.
class DataSavingMergeAccountsView final : public Component {
public:
    /// Short date patterns that the language's own would get wrong.
    static const std::map<std::string, std::string, std::less<>> ShortDatePatternOverrides;

    /// Hidden, over `parent`.
    static Ref<DataSavingMergeAccountsView> Build(Node& parent);

    void Show(const Ref<WorldServerData>& world, const Ref<JourneyServerData>& journey, DateTime lastUpdateTime,
              std::function<void(AccountConflictChoice)> finishCallback);
    void Show(const AccountConflict& conflict) {
        Show(conflict.World, conflict.Journey, conflict.LastUpdateTime, conflict.Choose);
    }
    void Close();

    /// The UTC date as the current language writes a short date.
    static std::string FormatDate(DateTime date, std::string_view languageCode);
    /// The other account's countries: the journey's when it is on one, otherwise the world's.
    static int OtherCountriesCount(const Ref<WorldServerData>& world, const Ref<JourneyServerData>& journey);

private:
    void OnWake() override;
    void OnDestroy() override;
    void OnSelectCurrent() { Choose(AccountConflictChoice::KeepCurrentAccount); }
    void OnSelectOther() { Choose(AccountConflictChoice::SwitchToIncomingAccount); }
    void OnCancel() { Choose(AccountConflictChoice::Abort); }
    void Choose(AccountConflictChoice choice);

    Handle<Label> _currentCountriesCountText;
    Handle<Button> _selectCurrentAccountButton;
    Handle<Label> _otherLastUsedText;
    Handle<Label> _otherCountriesCountText;
    Handle<Button> _selectOtherAccountButton;
    Handle<Button> _cancelAccountMergeButton;
    std::function<void(AccountConflictChoice)> _selectAccountCallback;
};

} // namespace Corvel
