#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/scene/Node.h"

namespace Corvel {

enum class GameplayFlyingTextType {
    PercentageGain,
    Kill,
    Coins,
    SubtleCoins,
    Gems,
    SubtleGems,
    XP,
    Time,
    ChapterCurrency,
    Chest
};

/// A text to float over the match.
struct FlyingTextData {
    GameplayFlyingTextType Type = GameplayFlyingTextType::PercentageGain;
    float Value = 0.f;
    Corvel::Color Color = Colors::White;
    /// On the interface's canvas; empty for the usual place.
    Handle<Node> Origin{};
    float Delay = 0.f;
    bool SkipQueue = false;
    /// 0 stands for 1.
    float Scale = 0.f;
    bool HideCurrencyIcon = false;
    /// Shows it in the arena, at `WorldPosition`.
    bool UseWorldPosition = false;
    Vector3 WorldPosition{0.f};
    /// Of the closed loop, in world units.
    float SurfaceArea = 0.f;
};

} // namespace Corvel
