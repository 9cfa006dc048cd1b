#pragma once

#include <algorithm>
#include <vector>

namespace Corvel {

/// The contacts of this step and of the one before, to tell which began and which ended. There are only ever a few.
template <class Key>
class ContactSet {
public:
    void BeginStep() {
        std::swap(_previous, _current);
        _current.clear();
    }

    /// Records a contact, and answers whether it has just begun.
    bool Add(const Key& key) {
        if (Has(key)) {
            return false;
        }
        _current.push_back(key);
        return !Had(key);
    }

    bool Has(const Key& key) const { return std::ranges::find(_current, key) != _current.end(); }
    bool Had(const Key& key) const { return std::ranges::find(_previous, key) != _previous.end(); }

    template <class Visit>
    void ForEachEnded(Visit visit) const {
        for (const Key& key : _previous) {
            if (!Has(key)) {
                visit(key);
            }
        }
    }

    /// Forgets the matching contacts, and then reports those that were current. `onDropped` may change the set.
    template <class Matches, class OnDropped>
    void Drop(Matches matches, OnDropped onDropped) {
        std::erase_if(_previous, matches);
        for (auto found = std::ranges::find_if(_current, matches); found != _current.end();
             found = std::ranges::find_if(_current, matches)) {
            const Key key = *found;
            _current.erase(found);
            onDropped(key);
        }
    }

    template <class Matches>
    void Drop(Matches matches) {
        Drop(matches, [](const Key&) {});
    }

    void Clear() {
        _previous.clear();
        _current.clear();
    }

private:
    std::vector<Key> _previous;
    std::vector<Key> _current;
};

} // namespace Corvel
