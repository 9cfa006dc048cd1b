#pragma once

#include "core/services/IService.h"
#include "engine/object/Object.h"

namespace Corvel {

class ICharacterModel;
class SkinModel;

/// The bots' section of the debug menu.
// TODO(gameplay/bots): everything but what territory calls
class BotsDebugger final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    Ref<ICharacterModel> ForcedCharacter() const { return nullptr; }
    Handle<SkinModel> ForcedSkin() const { return nullptr; }
};

} // namespace Corvel
