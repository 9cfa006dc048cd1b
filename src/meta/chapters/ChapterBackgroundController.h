#pragma once

#include "core/services/IService.h"
#include "engine/object/Object.h"

namespace Corvel {

/// The chapter's scene behind the home screen.
// TODO(meta/chapters): everything but what the home screen calls
class ChapterBackgroundController final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    void SetCameraEnabled(bool /*isEnabled*/) {}
};

} // namespace Corvel
