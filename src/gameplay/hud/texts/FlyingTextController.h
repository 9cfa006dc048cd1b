#pragma once

#include "core/services/IService.h"
#include "engine/math/Color.h"
#include "engine/object/Object.h"

#include <vector>

namespace Corvel {

enum class GameplayFlyingTextType { PercentageGain, Kill };

struct FlyingTextData {
    GameplayFlyingTextType Type = GameplayFlyingTextType::PercentageGain;
    float Value = 0.f;
    Corvel::Color Color{};
    float SurfaceArea = 0.f;
};

/// Shows the texts that float up from the match.
// TODO(gameplay/hud): everything but what the match calls
class FlyingTextController final : public Object, public IService {
public:
    void OnServiceInitialize() override {}

    std::vector<GameplayFlyingTextType> IgnoreTypes;

    void ShowText(const FlyingTextData&) {}
};

} // namespace Corvel
