/*
 * Numeric values lie as runs of vectors in one shared array, with an entry of start and count for
 * each name; textures have a list of their own. The setters and getters for numbers all end in
 * SetVectors and GetVectors, which search the entries one by one. Runs follow each other without
 * gaps in the order of the entries, so equality of two blocks also depends on the order in which
 * names were first set.
 */
#include "engine/render/PropertyBlock.h"

#include <algorithm>

namespace Corvel {

void PropertyBlock::SetMatrix(PropertyId id, const Matrix4& value) {
    const Vector4 columns[] = {value[0], value[1], value[2], value[3]};
    SetVectors(id, columns);
}

void PropertyBlock::SetVectors(PropertyId id, std::span<const Vector4> values) {
    auto entry = std::ranges::find(_numbers, id, &Numbers::id);
    if (entry == _numbers.end()) {
        entry = _numbers.insert(entry, {id, _values.size(), 0});
    }
    // A run of another length shifts those behind it. With runs of 1, 4 and 1 at 0, 1 and 5,
    // giving the second 2 values moves the third to 5 - 4 + 2 = 3.
    if (entry->count != values.size()) {
        const auto start = _values.begin() + static_cast<std::ptrdiff_t>(entry->start);
        _values.insert(_values.erase(start, start + static_cast<std::ptrdiff_t>(entry->count)), values.size(), {});
        for (auto later = entry + 1; later != _numbers.end(); ++later) {
            later->start = later->start - entry->count + values.size();
        }
        entry->count = values.size();
    }
    std::ranges::copy(values, _values.data() + entry->start);
}

void PropertyBlock::SetTexture(PropertyId id, Ref<Texture> texture) {
    const auto entry = std::ranges::find(_textures, id, &NamedTexture::id);
    if (entry == _textures.end()) {
        _textures.push_back({id, std::move(texture)});
    } else {
        entry->texture = std::move(texture);
    }
}

Color PropertyBlock::GetColor(PropertyId id) const {
    const Vector4 value = GetVector(id);
    return {value.x, value.y, value.z, value.w};
}

Vector4 PropertyBlock::GetVector(PropertyId id) const {
    const auto values = GetVectors(id);
    return values.empty() ? Vector4(0.f) : values.front();
}

std::span<const Vector4> PropertyBlock::GetVectors(PropertyId id) const {
    const auto entry = std::ranges::find(_numbers, id, &Numbers::id);
    // The span views the shared array, so a later set that adds or resizes a run can invalidate
    // it.
    return entry == _numbers.end() ? std::span<const Vector4>()
                                   : std::span(_values).subspan(entry->start, entry->count);
}

Texture* PropertyBlock::GetTexture(PropertyId id) const {
    const auto entry = std::ranges::find(_textures, id, &NamedTexture::id);
    return entry == _textures.end() ? nullptr : entry->texture.Get();
}

bool PropertyBlock::Has(PropertyId id) const {
    return !GetVectors(id).empty() || std::ranges::find(_textures, id, &NamedTexture::id) != _textures.end();
}

void PropertyBlock::Clear() {
    _numbers.clear();
    _values.clear();
    _textures.clear();
}

} // namespace Corvel
