#pragma once

#include "core/services/IService.h"
#include "engine/object/Object.h"
#include "engine/tween/Ease.h"

namespace Corvel {

class ILevelProgressView {
public:
    virtual void SetValue(float fraction, float duration, Ease ease, float shownPercent) = 0;

protected:
    ~ILevelProgressView() = default;
};

/// Chooses the progress bar of the current mode.
// TODO(ui/progress): the bars
class LevelProgressController final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    Handle<ILevelProgressView> View() const { return nullptr; }
};

} // namespace Corvel
