#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace Corvel {

class Image;
class Label;

/// A rank in a disc: gold, silver or bronze for the first three.
class RankBadge final : public Component {
public:
    static Ref<RankBadge> Build(Node& parent, float size);

    /// Below 1 it is hidden.
    void Show(int rank) const;
    void Shine() const;

private:
    Handle<Image> _disc;
    Handle<Label> _number;
};

} // namespace Corvel
