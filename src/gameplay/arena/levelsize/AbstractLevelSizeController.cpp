#include "gameplay/arena/levelsize/AbstractLevelSizeController.h"

#include "core/debugger/FieldGroup.h"
#include "core/debugger/VandorDebugger.h"
#include "core/services/ServiceController.h"
#include "meta/world/CountryShapesController.h"

#include <cmath>

namespace Corvel {

void AbstractLevelSizeController::Dispose() {
    VandorDebugger::TryRemove(this);
}

void AbstractLevelSizeController::DrawDebuggerMenu(FieldGroup& group) {
    group.LabelField("Scale Factor", [this] { return GetScaleFactor(); });
}

void AbstractLevelSizeController::OnGameStart() const {
    // From the width as built: a policy that starts after the first match would otherwise scale a scaled line.
    ServiceController::Get<CountryShapesController>()->SetLineWidthMultiplier(CountryShapesController::BaseLineWidth *
                                                                              std::sqrt(GetScaleFactor()));
}

} // namespace Corvel
