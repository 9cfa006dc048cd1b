/*
 * Maps a chest type to its picture path; new-character variants share their rarity's picture, and
 * a type without a case gets the common one.
 */
#pragma once

#include "chests/ChestType.h"

#include <string>

namespace Corvel::EventChestArt {

/// The picture of a chest of that kind.
inline std::string Of(ChestType type) {
    switch (type) {
    case ChestType::Rare:
    case ChestType::RareNewChar:
        return "chests/rare";
    case ChestType::Epic:
    case ChestType::EpicNewChar:
        return "chests/epic";
    case ChestType::Legendary:
    case ChestType::LegendaryNewChar:
        return "chests/legendary";
    default:
        return "chests/common";
    }
}

} // namespace Corvel::EventChestArt
