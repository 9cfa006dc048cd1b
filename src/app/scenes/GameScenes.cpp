/*
 * Ties each scene's name to the function that fills its root node.
 */
#include "app/scenes/GameScenes.h"

#include "engine/scene/Scenes.h"
#include "qa/benchmarks/BenchmarkScenes.h"

namespace Corvel {

// The builders are passed as functions and not run here; the benchmark scenes register themselves
// through their own class.
void GameScenes::RegisterAll() {
    Scenes::Register("Preloader", BuildPreloader);
    Scenes::Register("ProjectScopeScene", BuildProjectScope);
    Scenes::Register("UI", BuildUI);
    Scenes::Register("Main", BuildMain);
    Scenes::Register("Gameplay", BuildGameplay);
    Scenes::Register("World", BuildWorld);
    Scenes::Register("Chapter", BuildChapter);
    Scenes::Register("MultiplayerGame", BuildMultiplayerGame);
    BenchmarkScenes::Register();
}

} // namespace Corvel
