/*
 * Builds the services that skin tests run on, from the shipped catalogue and a power configuration
 * made in code. Start can be called repeatedly: it destroys the earlier services node and points
 * the handles at new components, so a handle copied before no longer leads to the current
 * controller. What the services should find must be set before the call.
 */
#pragma once

#include "characters/CharactersManager.h"
#include "core/services/AbstractChildServiceController.h"
#include "core/services/ServiceController.h"
#include "engine/assets/Assets.h"
#include "features/FeatureTest.h"
#include "powers/core/PowerConfig.h"
#include "skins/SkinController.h"
#include "skins/catalogue/SkinAssets.h"
#include "skins/catalogue/SkinCatalogue.h"

namespace Corvel {

/// The shipped skins and characters, with powers of `_ranks` ranks. Set the save and the features up, then `Start`.
class SkinsTest : public FeatureTest {
protected:
    void Start() {
        SkinAssets::Register(SkinCatalogue::Shipped());
        // The factory captures the fixture and reads `_ranks` when it runs, so the fixture must
        // outlive any load of this asset.
        Assets::Register(PowersConfiguration::AssetKey, [this] {
            const auto powers = MakeRef<PowersConfiguration>();
            // Begins at 1, so the power type with value 0 gets no entry.
            for (int type = 1; type <= static_cast<int>(PowerType::Inferno); ++type) {
                auto entry = std::make_shared<PowerConfig<PowerSettingsBase, PowerViewConfigBase>>();
                entry->Type = static_cast<PowerType>(type);
                for (int rank = 0; rank < _ranks; ++rank) {
                    entry->Settings.Ranks.push_back(std::make_shared<PowerSettingsBase>());
                }
                powers->AddEntry(Enum::Name(entry->Type), std::move(entry));
            }
            return powers;
        });
        // Destroyed at once, so the old components are gone before their successors are added and
        // registered. On the first call the handle is still empty.
        DestroyImmediate(_services);
        _services = Node::Create("Services");
        _services->Add<SceneServiceController>(ServiceControllerIds::SceneMain, /*autoInitialize=*/true);
        _skins = _services->Add<SkinController>();
        _characters = _services->Add<CharactersManager>();
        ServiceController::Register(_skins);
        ServiceController::Register(_characters);
    }

    Handle<Node> _services;
    Handle<SkinController> _skins;
    Handle<CharactersManager> _characters;
    int _ranks = 10;
};

} // namespace Corvel
