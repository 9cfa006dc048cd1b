#pragma once

#include "core/debugger/IDebuggable.h"
#include "core/services/IService.h"
#include "engine/object/Object.h"

#include <string>

namespace Corvel {

class ICharacterModel;
class PumpTowerTest;
class SkinModel;

/// The bots' section of the debug menu.
class BotsDebugger final : public Object, public IService, public IDebuggable {
public:
    /// What every new bot wears; empty for the usual pick.
    std::string ForcedBotCharacterOrSkinId;
    bool ForceBotsPowerUsage = false;

    void OnServiceInitialize() override;
    void DrawDebuggerMenu(FieldGroup& group) override;

    /// A character of that id, at its highest level, comes before a skin of that id.
    Ref<ICharacterModel> ForcedCharacter() const;
    Handle<SkinModel> ForcedSkin() const;

private:
    void DrawStatistics(FieldGroup& group);
    void DrawActions(FieldGroup& group);
    void DrawForcedLooks(FieldGroup& group);

    Ref<PumpTowerTest> _towerTest;
};

} // namespace Corvel
