#pragma once

#include "core/services/IService.h"
#include "engine/object/Object.h"

namespace Corvel {

class SkinView;

/// Swaps the characters' material.
// TODO(gameplay/vfx): everything but what the player calls
class ReplaceCharacterMaterialController final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    void ApplyUi(SkinView&) {}
    void ApplyGameplay(SkinView&) {}
};

} // namespace Corvel
