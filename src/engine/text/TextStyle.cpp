/*
 * Keeps the named materials in one map for the whole program, under lower-case keys.
 */
#include "engine/text/TextStyle.h"

#include "engine/data/Strings.h"

#include <map>
#include <string>

namespace Corvel {

namespace {

std::map<std::string, TextMaterial>& NamedMaterials() {
    static std::map<std::string, TextMaterial> materials;
    return materials;
}

} // namespace

void TextMaterial::Register(std::string_view name, const TextMaterial& material) {
    NamedMaterials().emplace(Strings::ToLower(name), material);
}

const TextMaterial* TextMaterial::Find(std::string_view name) {
    const auto found = NamedMaterials().find(Strings::ToLower(name));
    // Map entries stay where they are when others are added, so the pointer outlives later
    // registrations.
    return found == NamedMaterials().end() ? nullptr : &found->second;
}

} // namespace Corvel
