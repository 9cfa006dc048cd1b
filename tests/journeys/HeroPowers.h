#pragma once

#include "characters/CharacterController.h"
#include "powers/core/PowerBase.h"
#include "powers/core/PowersController.h"

namespace Corvel {

/// The first of the host's powers that is a `T`, or null.
template <class T>
Handle<T> FindPower(const CharacterController& host) {
    if (!host.PowerController()) {
        return {};
    }
    for (const Ref<PowerBase>& power : host.PowerController()->ActivePowers()) {
        if (const auto typed = Handle<PowerBase>(power).As<T>()) {
            return typed;
        }
    }
    return {};
}

} // namespace Corvel
