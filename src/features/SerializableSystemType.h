#pragma once

#include "engine/data/Fields.h"

#include <optional>
#include <string>
#include <typeindex>

namespace Corvel {

/// Names a feature's configuration class in data.
struct SerializableSystemType {
    static SerializableSystemType Of(std::type_index configType);

    /// The class's key in the remote configuration.
    std::string QualifiedName;
    CORVEL_FIELDS(QualifiedName)

    /// Nothing when no class has the name.
    std::optional<std::type_index> SystemType() const;

    /// A name that resolves to nothing equals only itself.
    bool operator==(const SerializableSystemType& other) const {
        return this == &other || (SystemType() && SystemType() == other.SystemType());
    }
};

} // namespace Corvel
