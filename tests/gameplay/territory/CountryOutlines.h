#pragma once

#include "engine/data/Json.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "support/Shapes.h"

namespace Corvel {

/// The outline of the country at that place in the world's list, which wraps around.
inline Shapes::Outline CountryOutline(std::size_t index) {
    const Json countries = Json::Parse(Files::Read(Paths::Asset("world/countries.json")));
    const Json& numbers = countries.At(index % countries.Size())["outline"];
    Shapes::Outline outline;
    for (std::size_t i = 0; i + 1 < numbers.Size(); i += 2) {
        outline.emplace_back(numbers.At(i).AsFloat(), numbers.At(i + 1).AsFloat());
    }
    return outline;
}

} // namespace Corvel
