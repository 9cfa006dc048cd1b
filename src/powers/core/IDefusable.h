#pragma once

#include "engine/object/Object.h"

namespace Corvel {

class IPlayer;

/// A mine or bomb that an opponent's power can make harmless.
class IDefusable {
public:
    virtual Handle<IPlayer> OwnerPlayer() const = 0;
    virtual void Defuse() = 0;

protected:
    ~IDefusable() = default;
};

} // namespace Corvel
