/*
 * Lets the debug menu edit the debug prizes and the preference that turns them on. Buttons, toggle
 * and spinner share one wrapper, which applies the edit and then asks the debugger to refresh this
 * object, while the place field writes straight to the prize. Type and place edits act on the last
 * prize in the list, so a prize is added first and adjusted afterwards.
 */
#include "gameplay/hud/milestones/GameplayMilestonesController.h"

#include "core/debugger/FieldGroup.h"
#include "core/debugger/VandorDebugger.h"
#include "engine/data/Preferences.h"

#include <fmt/format.h>

namespace Corvel {

namespace {

constexpr std::string_view UseDebugPrizesKey = "GM.UseDebugPrizes";
constexpr std::size_t ListedPrizes = 4;

} // namespace

bool GameplayMilestonesController::UseDebugPrizes() {
    return Preferences::GetInt(UseDebugPrizesKey, 0) == 1;
}

void GameplayMilestonesController::SetUseDebugPrizes(bool use) {
    Preferences::SetInt(UseDebugPrizesKey, use ? 1 : 0);
}

void GameplayMilestonesController::SelectDebugPrize(int type) {
    // With three entries a request for 5 becomes 2 and one for -1 becomes 0. An empty list must be
    // ruled out first, since std::clamp is undefined when its upper bound, here -1, is below the
    // lower one.
    if (!_prizesConfig.empty()) {
        _currentDebugPrizeType = std::clamp(type, 0, static_cast<int>(_prizesConfig.size()) - 1);
        // This is a new object with a newly drawn place, so a place set by hand before is lost.
        _debugPrizes.back() = GenerateDebugPrize(_prizesConfig[_currentDebugPrizeType]);
    }
}

void GameplayMilestonesController::DrawDebuggerMenu(FieldGroup& group) {
    // Takes however many values a field passes, so one wrapper serves the buttons, the toggle and
    // the spinner. `change` is captured by value, so a callback does not depend on this call's
    // locals.
    const auto refreshing = [this](auto change) {
        return [this, change](auto... values) {
            change(values...);
            VandorDebugger::TryRefresh(this);
        };
    };
    group.ToggleField("Use debug rewards", UseDebugPrizes(), refreshing(&SetUseDebugPrizes));
    group.ButtonField("Generate Prizes", refreshing([this] { GeneratePrizes(_debugPrizes); }));
    group.ButtonField("Add Prize", refreshing([this] {
                          if (_debugPrizes.size() < ListedPrizes && !_prizesConfig.empty()) {
                              _debugPrizes.push_back(GenerateDebugPrize(_prizesConfig.front()));
                          }
                      }));
    group.ButtonField("Remove Prize", refreshing([this] {
                          // One prize must stay, because the place field and SelectDebugPrize both
                          // use back().
                          if (_debugPrizes.size() > 1) {
                              _debugPrizes.pop_back();
                          }
                      }));
    group.SpinnerField("Select prize", _currentDebugPrizeType, refreshing([this](int type) { SelectDebugPrize(type); }),
                       [this] { return _currentDebugPrizeType; });
    group.FloatField("Set %", _debugPrizes.back()->Position,
                     [this](float place) { _debugPrizes.back()->Position = place; });
    // The rows are fixed at four. Each looks its prize up whenever its text is asked for, so it
    // follows additions and removals.
    for (std::size_t i = 0; i < ListedPrizes; ++i) {
        group.LabelField(fmt::format("Prize {}: ", i),
                         [this, i] { return i < _debugPrizes.size() ? _debugPrizes[i]->ToString() : "Empty"; });
    }
}

} // namespace Corvel
