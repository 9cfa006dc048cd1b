#include "features/Feature.h"

#include "features/FeatureManager.h"

namespace Corvel {

bool FeatureSlot::IsEnabled() const {
    return _record->GetIsEnabledValue() && FeatureManager::CurrentLevel() >= _record->GetFirstTimeAppearanceValue();
}

} // namespace Corvel
