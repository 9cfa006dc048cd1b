/*
 * Names double as keys in the settings JSON, so renaming breaks them.
 */
#pragma once

namespace Corvel {

enum class TowerType { ColorPumpTower = 0, FreezeTower = 1, FireTower = 2 };

} // namespace Corvel
