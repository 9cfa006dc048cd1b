#pragma once

#include "online/lockstep/core/ByteStream.h"
#include "online/lockstep/frame/Entity.h"

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

namespace Corvel::Lockstep {

/// What an entity store knows of one index: who lives there, and a bit for each component that it carries.
struct EntityRecord {
    static constexpr std::uint64_t AliveBit = std::uint64_t{1} << 63;

    std::uint64_t Mask = 0;
    std::uint32_t Version = 0;
};

/// Walks the entities that carry some components, by rising index. Each entity is tested when the walk reaches it,
/// so the loop body may add and remove components and entities freely.
class EntityFilter {
public:
    EntityFilter(const std::vector<EntityRecord>& records, std::uint64_t required, std::uint64_t excluded = 0)
        : _records(&records), _required(required), _excluded(excluded) {
        SkipMismatches();
    }

    EntityFilter begin() const { return *this; }
    std::default_sentinel_t end() const { return {}; }

    Entity operator*() const { return {_index, (*_records)[_index].Version}; }
    bool operator==(std::default_sentinel_t) const { return _index >= _records->size(); }
    void operator++() {
        ++_index;
        SkipMismatches();
    }

    /// None when nothing matches.
    Entity First() const { return *this == end() ? Entity{} : **this; }

    /// The matches as they are now, for a loop that must not meet the entities that it creates.
    std::vector<Entity> Collect() const {
        std::vector<Entity> entities;
        for (const Entity entity : *this) {
            entities.push_back(entity);
        }
        return entities;
    }

private:
    void SkipMismatches() {
        while (_index < _records->size() && ((*_records)[_index].Mask & (_required | _excluded)) != _required) {
            ++_index;
        }
    }

    const std::vector<EntityRecord>* _records;
    std::uint64_t _required;
    std::uint64_t _excluded;
    std::uint32_t _index = 0;
};

/// Names a component that the entities of a filter must not carry.
template <class T>
struct Without {};

/// A component that may differ between clients says `static constexpr bool IsLocalOnly = true`.
/// It is copied with the frame, but stays out of checksums and snapshots.
template <class T>
concept LocalOnlyComponent = T::IsLocalOnly;

/// The entities of a frame and their components: one array for each component type, indexed by entity.
/// The arrays never move, so a reference to a component cannot dangle; but a signal may remove the component.
template <class... Components>
class EntityStore {
    static_assert(sizeof...(Components) < 64, "An entity's mask has 63 bits for components.");

public:
    EntityStore() : _records(1) { (Reserve<Components>(), ...); }
    EntityStore(const EntityStore&) = delete;
    EntityStore& operator=(const EntityStore&) = default;

    /// Takes the lowest free index.
    template <class... Ts>
    Entity Create(Ts... components) {
        const auto free = std::ranges::find(_records.begin() + 1, _records.end(), 0u, &EntityRecord::Mask);
        const auto index = static_cast<std::uint32_t>(free - _records.begin());
        if (index == _records.size()) {
            Require(index < MaxEntities, "The frame has no room for another entity.");
            _records.emplace_back();
        }
        _records[index].Mask = EntityRecord::AliveBit;
        const Entity entity{index, ++_records[index].Version};
        (Set(entity, std::move(components)), ...);
        return entity;
    }

    void Destroy(Entity entity) {
        if (Exists(entity)) {
            _records[entity.Index].Mask = 0;
        }
    }

    bool Exists(Entity entity) const { return MaskOf(entity) != 0; }

    template <class T>
    bool Has(Entity entity) const {
        return (MaskOf(entity) & Bit<T>) != 0;
    }

    /// Adds the component or overwrites it. An entity that does not exist takes none.
    template <class T>
    void Set(Entity entity, T component = {}) {
        if (!Exists(entity)) {
            return;
        }
        _records[entity.Index].Mask |= Bit<T>;
        if constexpr (!std::is_empty_v<T>) {
            Place<T>(entity.Index) = std::move(component);
        }
    }

    /// False when the entity did not have the component.
    template <class T>
    bool Remove(Entity entity) {
        if (!Has<T>(entity)) {
            return false;
        }
        _records[entity.Index].Mask &= ~Bit<T>;
        return true;
    }

    template <class... Ts>
    void RemoveAll(Entity entity) {
        (Remove<Ts>(entity), ...);
    }

    template <class T>
    const T* TryGet(Entity entity) const {
        static_assert(!std::is_empty_v<T>, "A tag has no value: ask Has.");
        return Has<T>(entity) ? &std::get<std::vector<T>>(_pools)[entity.Index] : nullptr;
    }
    template <class T>
    T* TryGet(Entity entity) {
        return const_cast<T*>(std::as_const(*this).template TryGet<T>(entity));
    }

    template <class T>
    const T& Get(Entity entity) const {
        const T* component = TryGet<T>(entity);
        Require(component != nullptr, "The entity lacks a component that it must have.");
        return *component;
    }
    template <class T>
    T& Get(Entity entity) {
        return const_cast<T&>(std::as_const(*this).template Get<T>(entity));
    }

    /// A copy of the component, or a default one when the entity has none.
    template <class T>
    T GetOrDefault(Entity entity) const {
        const T* component = TryGet<T>(entity);
        return component ? *component : T{};
    }

    template <class... Required, class... Excluded>
    EntityFilter Filter(Without<Excluded>...) const {
        return {_records, (EntityRecord::AliveBit | ... | Bit<Required>), (std::uint64_t{0} | ... | Bit<Excluded>)};
    }

    template <class T>
    bool ExistsAny() const {
        return Exists(Filter<T>().First());
    }

    template <class T>
    const T* TryGetSingleton() const {
        return TryGet<T>(Filter<T>().First());
    }
    template <class T>
    T* TryGetSingleton() {
        return TryGet<T>(Filter<T>().First());
    }

    /// Adds the component, on an entity of its own, when no entity has it.
    template <class T>
    T& GetOrAddSingleton() {
        T* singleton = TryGetSingleton<T>();
        return singleton ? *singleton : Get<T>(Create(T{}));
    }

    /// Removes the component, and its entity too when that carries nothing else. False when there was none.
    template <class T>
    bool RemoveSingleton() {
        const Entity holder = Filter<T>().First();
        const bool removed = Remove<T>(holder);
        if (MaskOf(holder) == EntityRecord::AliveBit) {
            Destroy(holder);
        }
        return removed;
    }

protected:
    // These two need Serialization.h where they are called.
    void WriteEntities(ByteWriter& writer) const {
        writer.WriteUnsigned(_records.size() - 1);
        for (std::uint32_t index = 1; index < _records.size(); ++index) {
            const EntityRecord shared{_records[index].Mask & SharedBits, _records[index].Version};
            Serialize(writer, shared);
            (WriteComponent<Components>(writer, index, shared.Mask), ...);
        }
    }

    void ReadEntities(ByteReader& reader) {
        const std::size_t count = reader.ReadCount();
        Require(count < MaxEntities, "The data holds too many entities.");
        _records.assign(count + 1, {});
        for (std::uint32_t index = 1; index < _records.size(); ++index) {
            Deserialize(reader, _records[index]);
            const std::uint64_t mask = _records[index].Mask;
            const bool isAlive = (mask & EntityRecord::AliveBit) != 0;
            Require((mask & ~SharedBits) == 0 && (isAlive || mask == 0), "The data holds a malformed entity.");
            (ReadComponent<Components>(reader, index, mask), ...);
        }
    }

private:
    template <class T>
    static constexpr std::uint64_t Bit = [] {
        static_assert((std::same_as<T, Components> || ...), "This type is not one of the frame's components.");
        std::uint64_t bit = 1;
        static_cast<void>(((std::same_as<T, Components> || (bit <<= 1, false)) || ...));
        return bit;
    }();

    static constexpr std::uint64_t SharedBits =
        (EntityRecord::AliveBit | ... | (LocalOnlyComponent<Components> ? 0 : Bit<Components>));

    std::uint64_t MaskOf(Entity entity) const {
        const bool isCurrent = entity.Index < _records.size() && _records[entity.Index].Version == entity.Version;
        return isCurrent ? _records[entity.Index].Mask : 0;
    }

    template <class T>
    void Reserve() {
        if constexpr (!std::is_empty_v<T>) {
            std::get<std::vector<T>>(_pools).reserve(MaxEntities);
        }
    }

    template <class T>
    T& Place(std::uint32_t index) {
        auto& pool = std::get<std::vector<T>>(_pools);
        if (index >= pool.size()) {
            pool.resize(index + 1);
        }
        return pool[index];
    }

    template <class T>
    void WriteComponent(ByteWriter& writer, std::uint32_t index, std::uint64_t mask) const {
        if (!std::is_empty_v<T> && (mask & Bit<T>) != 0) {
            Serialize(writer, std::get<std::vector<T>>(_pools)[index]);
        }
    }

    template <class T>
    void ReadComponent(ByteReader& reader, std::uint32_t index, std::uint64_t mask) {
        if (!std::is_empty_v<T> && (mask & Bit<T>) != 0) {
            Deserialize(reader, Place<T>(index));
        }
    }

    /// Index 0 stays empty: it is "no entity".
    std::vector<EntityRecord> _records;
    std::tuple<std::vector<Components>...> _pools;
};

} // namespace Corvel::Lockstep
