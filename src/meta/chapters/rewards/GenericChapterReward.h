#pragma once

#include "economy/CurrencyAmount.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/object/Object.h"

#include <string>

namespace Corvel {

class Sprite;

enum class RewardType { Nothing = 0, EcoTap = 1, NewCharacter = 2 };

/// The side of the road on which a level's reward stands.
enum class RoadLane { Center = 0, Left = 1, Right = 2 };

/// What completing one road level pays.
class GenericChapterReward : public Object {
public:
    virtual RewardType Type() const = 0;
    /// Claiming needs a step of the player's: a chest to open, a character to meet.
    virtual bool RequiresUserInput() const = 0;
    /// Empty when there is nothing to show.
    virtual Task<Ref<Sprite>> GetUiIcon(CancellationToken token) = 0;
};

/// A level that pays nothing.
class ChapterEmptyReward final : public GenericChapterReward {
public:
    RewardType Type() const override { return RewardType::Nothing; }
    bool RequiresUserInput() const override { return false; }
    Task<Ref<Sprite>> GetUiIcon(CancellationToken token) override;
};

/// Coins, gems or a chest, as the economy's tap says.
class ChapterEcoTapReward final : public GenericChapterReward {
public:
    /// Evaluates the tap once.
    explicit ChapterEcoTapReward(std::string_view ecoTap);
    explicit ChapterEcoTapReward(CurrencyAmount tap) : Tap(tap) {}

    RewardType Type() const override { return RewardType::EcoTap; }
    bool RequiresUserInput() const override { return Tap.IsChest(); }
    Task<Ref<Sprite>> GetUiIcon(CancellationToken token) override;

    CurrencyAmount Tap;
};

/// One of the chapter's own characters.
class ChapterCharacterReward final : public GenericChapterReward {
public:
    explicit ChapterCharacterReward(std::string characterId) : CharacterId(std::move(characterId)) {}

    RewardType Type() const override { return RewardType::NewCharacter; }
    bool RequiresUserInput() const override { return true; }
    Task<Ref<Sprite>> GetUiIcon(CancellationToken token) override;

    std::string CharacterId;

private:
    Ref<Sprite> _cachedSprite;
};

} // namespace Corvel
