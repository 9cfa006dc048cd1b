/*
 * Keeps the addresses of live objects in a set, fed by static notes that go to whichever census
 * the file-wide pointer names and are dropped while it is null. A count is worked out from that
 * set when asked for.
 */
#include "engine/object/ObjectCensus.h"

#include "engine/object/Object.h"

#include <unordered_map>

namespace Corvel {

namespace {

ObjectCensus* current = nullptr;

} // namespace

ObjectCensus::ObjectCensus() {
    current = this;
}

ObjectCensus::~ObjectCensus() {
    current = nullptr;
}

std::map<std::string, int> ObjectCensus::CountByType() const {
    std::unordered_map<const std::type_info*, int> byType;
    for (const Object* object : _objects) {
        ++byType[&typeid(*object)];
    }
    std::map<std::string, int> byName;
    for (const auto& [type, count] : byType) {
        // Adds instead of assigning, so that distinct types whose names come out equal share one
        // total.
        byName[TypeName(*type)] += count;
    }
    return byName;
}

void ObjectCensus::NoteMade(const Object& object) {
    if (current) {
        current->_objects.insert(&object);
    }
}

void ObjectCensus::NoteFreed(const Object& object) {
    if (current) {
        current->_objects.erase(&object);
    }
}

} // namespace Corvel
