#pragma once

#include "engine/object/Object.h"

namespace Corvel {
class ICharacterModel;
class SkinModel;
class ZoneManager;
struct SpawnPlayerModel;
} // namespace Corvel

/// Decides who a new player is. While there is a choice, no bot looks like anybody who is in the match already.
namespace Corvel::SkinPicker {

/// Zones whose hues are nearer than this are taken for each other.
constexpr float SimilarHueDegrees = 24.f;

struct Pick {
    /// Empty until powers are shown.
    Ref<ICharacterModel> Character;
    /// Empty when there is none to be had.
    Handle<SkinModel> Skin;
};

Pick ForLocalPlayer();
Pick ForBot(const ZoneManager& match, const SpawnPlayerModel& request);
Handle<SkinModel> GetDeterministicBotSkin(int seed);

} // namespace Corvel::SkinPicker
