#pragma once

#include "engine/data/NameHash.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/object/Object.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace Corvel {

/// The name of a shader property ("_Color"), hashed; a `constexpr` one costs nothing at run time.
class PropertyId {
public:
    constexpr PropertyId(const char* name) : PropertyId(std::string_view(name)) {}
    constexpr PropertyId(std::string_view name) : _hash(HashName(name)) {}

    constexpr bool operator==(const PropertyId&) const = default;

private:
    std::uint64_t _hash;
};

/// Named values for a shader. Setting a name that is already held allocates nothing.
class PropertyBlock {
public:
    void SetFloat(PropertyId id, float value) { SetVector(id, Vector4(value, 0.f, 0.f, 0.f)); }
    void SetInt(PropertyId id, int value) { SetFloat(id, static_cast<float>(value)); }
    void SetColor(PropertyId id, Color value) { SetVector(id, value.ToVector4()); }
    void SetVector(PropertyId id, Vector4 value) { SetVectors(id, {&value, 1}); }
    void SetMatrix(PropertyId id, const Matrix4& value);
    /// Fills a `uniform vec4 name[N]`.
    void SetVectors(PropertyId id, std::span<const Vector4> values);
    void SetTexture(PropertyId id, Ref<Texture> texture);

    /// The getters answer zero, or nothing, for a name that is not held.
    float GetFloat(PropertyId id) const { return GetVector(id).x; }
    int GetInt(PropertyId id) const { return static_cast<int>(GetFloat(id)); }
    Color GetColor(PropertyId id) const;
    Vector4 GetVector(PropertyId id) const;
    std::span<const Vector4> GetVectors(PropertyId id) const;
    Texture* GetTexture(PropertyId id) const;

    bool Has(PropertyId id) const;
    bool IsEmpty() const { return _numbers.empty() && _textures.empty(); }
    void Clear();

    bool operator==(const PropertyBlock&) const = default;

private:
    struct Numbers {
        PropertyId id;
        std::size_t start = 0;
        std::size_t count = 0;

        bool operator==(const Numbers&) const = default;
    };
    struct NamedTexture {
        PropertyId id;
        Ref<Texture> texture;

        bool operator==(const NamedTexture&) const = default;
    };

    std::vector<Numbers> _numbers;
    std::vector<Vector4> _values;
    std::vector<NamedTexture> _textures;
};

} // namespace Corvel
