#include "engine/object/Object.h"

#include "engine/object/Lifetimes.h"
#include "engine/object/ObjectCensus.h"
#include "engine/runtime/Log.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace Corvel {
namespace {

size_t liveCount = 0;
uint64_t lastInstanceId = 0;
int openScopes = 0;
std::vector<Object*> unreferenced;
std::vector<Handle<Object>> pendingDestruction;

// Anchors are read on every use of a handle, so they are kept together in blocks rather than one by one on the heap:
// those of objects made together, such as the nodes and components of one instance, share cache lines. A freed one
// is taken again first.
class AnchorPool {
public:
    Detail::Anchor* Take(Object* object) {
        Detail::Anchor* anchor = nullptr;
        if (!_freed.empty()) {
            anchor = _freed.back();
            _freed.pop_back();
        } else {
            if (_unused == _blockEnd) {
                _blocks.push_back(std::make_unique<Detail::Anchor[]>(BlockSize));
                _unused = _blocks.back().get();
                _blockEnd = _unused + BlockSize;
            }
            anchor = _unused++;
        }
        *anchor = {object, 1};
        return anchor;
    }

    void Give(Detail::Anchor* anchor) { _freed.push_back(anchor); }

private:
    static constexpr size_t BlockSize = 4096 / sizeof(Detail::Anchor);

    std::vector<std::unique_ptr<Detail::Anchor[]>> _blocks;
    Detail::Anchor* _unused = nullptr;
    Detail::Anchor* _blockEnd = nullptr;
    std::vector<Detail::Anchor*> _freed;
};

// Handles held by statics are let go after every static is destroyed, so the pool is never freed.
AnchorPool& Anchors() {
    static AnchorPool& pool = *new AnchorPool;
    return pool;
}

// Apart, so that what every handle's end runs stays small enough to be inlined there.
[[gnu::noinline]] void FreeAnchor(Detail::Anchor* anchor) {
    Anchors().Give(anchor);
}

void DropAnchor(Detail::Anchor* anchor) {
    if (anchor && --anchor->holders == 0) {
        FreeAnchor(anchor);
    }
}

} // namespace

Object::Object() : _anchor(Anchors().Take(this)), _instanceId(++lastInstanceId) {
    ++liveCount;
    ObjectCensus::NoteMade(*this);
}

Object::~Object() {
    MarkDestroyed();
    DropAnchor(_anchor);
    --liveCount;
    ObjectCensus::NoteFreed(*this);
}

std::string Object::TypeName() const {
    return Corvel::TypeName(typeid(*this));
}
size_t Object::LiveCount() {
    return liveCount;
}

void Object::Release() noexcept {
    if (--_references > 0) {
        return;
    }
    MarkDestroyed();
    // This last count is the graveyard's: references taken from here on cannot free the object a second time.
    _references = 1;
    if (openScopes > 0) {
        unreferenced.push_back(this);
    } else {
        delete this;
    }
}

std::string TypeName(const std::type_info& type) {
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr), &std::free);
    const std::string name = demangled ? demangled.get() : type.name();
    const size_t scope = name.rfind("::", name.find('<'));
    return scope == std::string::npos ? name : name.substr(scope + 2);
}

void Destroy(const Handle<Object>& object) {
    if (object) {
        pendingDestruction.push_back(object);
    }
}

void DestroyImmediate(const Handle<Object>& object) {
    if (object) {
        Lifetimes::DestroyNow(*object);
    }
}

Lifetimes::Scope::Scope() {
    ++openScopes;
}

Lifetimes::Scope::~Scope() {
    if (openScopes == 1) {
        FreeUnreferenced();
    }
    --openScopes;
}

void Lifetimes::DestroyNow(Object& object) {
    const Scope scope;
    Log::Guard([&] { object.DestroyNow(); });
}

void Lifetimes::DestroyPending() {
    for (size_t i = 0; i < pendingDestruction.size(); ++i) {
        DestroyImmediate(Handle<Object>(pendingDestruction[i]));
    }
    pendingDestruction.clear();
}

void Lifetimes::FreeUnreferenced() {
    for (size_t i = 0; i < unreferenced.size(); ++i) {
        Object* object = unreferenced[i];
        if (object->_references == 1) {
            delete object;
        } else {
            --object->_references;
        }
    }
    unreferenced.clear();
}

namespace Detail {

void ThrowMissing(const char* where) {
    const std::string_view signature = where;
    throw MissingObjectError(
        fmt::format("The object is missing or was destroyed {}", signature.substr(signature.rfind('['))));
}

Owning::Owning(void* pointer, Object* object) noexcept : _pointer(pointer), _object(object) {
    if (_object) {
        ++_object->_references;
    }
}

Owning::Owning(const Owning& other) noexcept : Owning(other._pointer, other._object) {}

Owning::Owning(Owning&& other) noexcept
    : _pointer(std::exchange(other._pointer, nullptr)), _object(std::exchange(other._object, nullptr)) {}

Owning& Owning::operator=(Owning other) noexcept {
    std::swap(_pointer, other._pointer);
    std::swap(_object, other._object);
    return *this;
}

Owning::~Owning() {
    if (_object) {
        _object->Release();
    }
}

Observing::Observing(void* pointer, Object* object) noexcept
    : _pointer(pointer), _anchor(object ? object->_anchor : nullptr) {
    if (_anchor) {
        ++_anchor->holders;
    }
}

Observing::Observing(const Observing& other) noexcept : _pointer(other._pointer), _anchor(other._anchor) {
    if (_anchor) {
        ++_anchor->holders;
    }
}

Observing::Observing(Observing&& other) noexcept
    : _pointer(std::exchange(other._pointer, nullptr)), _anchor(std::exchange(other._anchor, nullptr)) {}

Observing& Observing::operator=(Observing other) noexcept {
    std::swap(_pointer, other._pointer);
    std::swap(_anchor, other._anchor);
    return *this;
}

Observing::~Observing() {
    DropAnchor(_anchor);
}

} // namespace Detail

} // namespace Corvel
