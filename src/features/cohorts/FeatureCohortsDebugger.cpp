/*
 * Draws a debug page that shows the cohort in force and lets another be picked. The pick stays in
 * `_selected` until the button stores it through `FeatureCohorts::Choose` and reloads the game, so
 * browsing the options alone changes no feature.
 */
#include "features/cohorts/FeatureCohortsDebugger.h"

#include "core/debugger/FieldGroup.h"
#include "core/debugger/VandorDebugger.h"
#include "engine/data/Enum.h"
#include "features/cohorts/FeatureCohorts.h"
#include "flow/GameReloader.h"
#include "sdk/QuorvinTallixBehaviour.h"

#include <algorithm>

namespace Corvel {

void FeatureCohortsDebugger::OnServiceInitialize() {
    VandorDebugger::TryAdd(this, "Cohorts", 0);
}

void FeatureCohortsDebugger::DrawDebuggerMenu(FieldGroup& group) {
    const std::vector<std::string> names = FeatureCohorts::Names();
    _selected = FeatureCohorts::Current();
    // Holds its own copy of `names`, because the callbacks that use it can run after this method
    // has returned. An unknown name gives position 0.
    const auto positionOf = [names](const std::string& name) {
        const auto found = std::ranges::find(names, name);
        return found == names.end() ? 0 : static_cast<int>(found - names.begin());
    };

    group.LabelField("Current Cohort", [] {
        return FeatureCohorts::Current().empty() ? std::string("none configured") : FeatureCohorts::Current();
    });
    group.LabelField("Chosen By", [] { return std::string(Enum::Name(FeatureCohorts::CurrentSource())); });
    group.OptionField(
        "Cohort", /*multiline=*/true, names, positionOf(_selected),
        [this, names](int index) {
            if (index >= 0 && index < static_cast<int>(names.size())) {
                _selected = names[static_cast<std::size_t>(index)];
                VandorDebugger::TryRefresh(this);
            }
        },
        [this, positionOf] { return positionOf(_selected); });
    // The second function is true only for a selection that is not empty and differs from the
    // cohort in force.
    group.ButtonField(
        "Apply And Restart", [this] { ChooseAndRestart(); },
        [this] { return !_selected.empty() && _selected != FeatureCohorts::Current(); });
}

void FeatureCohortsDebugger::ChooseAndRestart() const {
    // Stored before the reload, so that the new start finds the choice.
    FeatureCohorts::Choose(_selected);
    // The game comes back at home, and the menu would stand open, unseen, over it.
    Sdk::QuorvinTallixBehaviour::CloseDebugger();
    GameReloader::ReloadGame();
}

} // namespace Corvel
