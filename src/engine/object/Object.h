#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace Corvel {

class Object;

/// Thrown on using a handle or reference that is empty, or whose object was destroyed.
class MissingObjectError final : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

namespace Detail {

/// What handles share. It outlives its object, whose destruction clears `object`.
struct Anchor {
    Object* object;
    uint32_t holders;
};

[[noreturn]] void ThrowMissing(const char* where);

/// Nameless holders, so that Ref<T> and Handle<T> are thin and work while T is only declared.
class Owning;
class Observing;

} // namespace Detail

/// The base of everything with an identity: reference counted, and used on the main thread only.
/// Make one with MakeRef, own it with Ref and observe it with Handle.
class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    bool IsDestroyed() const { return _anchor->object == nullptr; }
    /// Unique, and rising in order of creation: sort and hash by this, never by address.
    uint64_t InstanceId() const { return _instanceId; }
    /// The dynamic type's name, without namespaces.
    std::string TypeName() const;

    static size_t LiveCount();

protected:
    /// Ends the object's life when a Destroy takes effect. An override calls MarkDestroyed.
    virtual void DestroyNow() { MarkDestroyed(); }
    void MarkDestroyed() { _anchor->object = nullptr; }

private:
    friend class Detail::Owning;
    friend class Detail::Observing;
    friend class Lifetimes;

    void Release() noexcept;

    Detail::Anchor* _anchor;
    uint64_t _instanceId;
    // MakeRef takes over the first count, so a constructor may already hand out references.
    uint32_t _references = 1;
};

/// A type's name without namespaces.
std::string TypeName(const std::type_info& type);

template <class T>
std::string TypeName() {
    return TypeName(typeid(T));
}

/// The Object behind a pointer, which may be to an interface that the object implements.
template <class T>
Object* ToObject(T* pointer) {
    if constexpr (std::derived_from<T, Object>) {
        return const_cast<std::remove_const_t<T>*>(pointer);
    } else {
        return dynamic_cast<Object*>(const_cast<std::remove_const_t<T>*>(pointer));
    }
}

namespace Detail {

template <class T>
void* Erase(T* pointer) {
    return const_cast<std::remove_const_t<T>*>(pointer);
}

class Owning {
public:
    /// Forgets the object.
    void Reset() { *this = Owning(); }
    /// False when empty, and once the object is destroyed.
    explicit operator bool() const { return _object && !_object->IsDestroyed(); }
    Object* AsObject() const { return _object; }

    Owning() = default;
    Owning(const Owning& other) noexcept;
    Owning(Owning&& other) noexcept;
    Owning& operator=(Owning other) noexcept;
    ~Owning();

protected:
    Owning(void* pointer, Object* object) noexcept;
    void DropCreationCount() { --_object->_references; }

    void* _pointer = nullptr;
    Object* _object = nullptr;
};

class Observing {
public:
    void Reset() { *this = Observing(); }
    /// False when empty, and once the object is destroyed.
    explicit operator bool() const { return _anchor && _anchor->object; }
    Object* AsObject() const { return _anchor ? _anchor->object : nullptr; }
    /// The same for every handle to one object, also after its destruction.
    const void* Identity() const { return _anchor; }

    Observing() = default;
    Observing(const Observing& other) noexcept;
    Observing(Observing&& other) noexcept;
    Observing& operator=(Observing other) noexcept;
    ~Observing();

protected:
    Observing(void* pointer, Object* object) noexcept;

    void* _pointer = nullptr;
    Anchor* _anchor = nullptr;
};

} // namespace Detail

template <class T>
class Handle;

/// Keeps an object's memory alive. T is an Object or an interface that one implements.
template <class T>
class Ref : public Detail::Owning {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(U* pointer) : Owning(Detail::Erase<T>(pointer), ToObject(pointer)) {}
    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(U& object) : Ref(&object) {}
    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(const Ref<U>& other) : Owning(Detail::Erase<T>(other.Get()), other.AsObject()) {}
    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(const Handle<U>& other) : Owning(Detail::Erase<T>(other.Get()), other.AsObject()) {}

    T* Get() const { return static_cast<T*>(_pointer); }
    T& operator*() const { return *operator->(); }
    T* operator->() const {
        if (!_pointer) {
            Detail::ThrowMissing(__PRETTY_FUNCTION__);
        }
        return Get();
    }

    /// Empty when the object is no U.
    template <class U>
    Ref<U> As() const {
        return dynamic_cast<U*>(_object);
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a._object == b._object; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }

private:
    template <class U, class... Args>
    friend Ref<U> MakeRef(Args&&... args);
};

template <class T, class... Args>
Ref<T> MakeRef(Args&&... args) {
    Ref<T> made(new T(std::forward<Args>(args)...));
    made.DropCreationCount();
    return made;
}

/// Observes an object: it tests false once the object is destroyed, and using it then throws MissingObjectError.
template <class T>
class Handle : public Detail::Observing {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    template <class U>
        requires std::convertible_to<U*, T*>
    Handle(U* pointer) : Observing(Detail::Erase<T>(pointer), ToObject(pointer)) {}
    template <class U>
        requires std::convertible_to<U*, T*>
    Handle(U& object) : Handle(&object) {}
    template <class U>
        requires std::convertible_to<U*, T*>
    Handle(const Ref<U>& other) : Observing(Detail::Erase<T>(other.Get()), other.AsObject()) {}
    template <class U>
        requires std::convertible_to<U*, T*>
    Handle(const Handle<U>& other) : Observing(other) {
        _pointer = Detail::Erase<T>(other.Get());
    }

    /// Null once the object is destroyed.
    T* Get() const { return _anchor && _anchor->object ? static_cast<T*>(_pointer) : nullptr; }
    T& operator*() const { return *operator->(); }
    T* operator->() const {
        if (!_anchor || !_anchor->object) {
            Detail::ThrowMissing(__PRETTY_FUNCTION__);
        }
        return static_cast<T*>(_pointer);
    }

    /// Empty when the object is no U.
    template <class U>
    Handle<U> As() const {
        return dynamic_cast<U*>(AsObject());
    }

    /// Handles, references and pointers compare by the object that they were given.
    friend bool operator==(const Handle& a, std::nullptr_t) { return !a; }
    template <class U>
    bool operator==(const Handle<U>& other) const {
        return Identity() == other.Identity();
    }
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return Identity() == Handle<Object>(other.AsObject()).Identity();
    }
    template <class U>
    bool operator==(U* pointer) const {
        return Identity() == Handle<Object>(ToObject(pointer)).Identity();
    }
};

/// Destroys the object at the end of the frame. An empty or destroyed one is passed over.
void Destroy(const Handle<Object>& object);
/// Destroys it at once; its memory still lasts to the end of the frame.
void DestroyImmediate(const Handle<Object>& object);

using Action = std::function<void()>;

/// Ties a callback to its owner's life: it does nothing once the owner is destroyed.
template <class Callback>
auto WhileAlive(Handle<const Object> owner, Callback callback) {
    return [owner = std::move(owner), callback = std::move(callback)](auto&&... args) mutable {
        if (const Ref<const Object> pinned = owner) {
            callback(std::forward<decltype(args)>(args)...);
        }
    };
}

} // namespace Corvel

/// For lookups only: never let the order of a container keyed by handles reach the game.
template <class T>
struct std::hash<Corvel::Handle<T>> {
    size_t operator()(const Corvel::Handle<T>& handle) const { return std::hash<const void*>{}(handle.Identity()); }
};
