#pragma once

#include <map>
#include <string>
#include <unordered_set>

namespace Corvel {

class Object;

/// Follows every object that is made while it exists, so that a leak can be named. There is one at a time.
class ObjectCensus {
public:
    ObjectCensus();
    ObjectCensus(const ObjectCensus&) = delete;
    ObjectCensus& operator=(const ObjectCensus&) = delete;
    ~ObjectCensus();

    /// Those that still hold memory, by the name of their type.
    std::map<std::string, int> CountByType() const;

    // For Object.
    static void NoteMade(const Object& object);
    static void NoteFreed(const Object& object);

private:
    std::unordered_set<const Object*> _objects;
};

} // namespace Corvel
