#pragma once

#include "engine/object/Object.h"
#include "skins/generator/CharacterStyle.h"
#include "skins/generator/FigureShapes.h"

namespace Corvel {

class Mesh;
class RecipeBook;

/// Follows a style's recipe to the one mesh of a character: it stands on y = 0 and looks toward -z.
/// Sub-mesh 0 is everything; sub-mesh 1 is only the solids that make its silhouette, for shadows.
class CharacterGenerator {
public:
    /// Throws `RecipeError`.
    static Ref<Mesh> Generate(const RecipeBook& book, const CharacterStyle& style, float detail);

private:
    using Pieces = std::vector<FigurePiece>;

    CharacterGenerator(const RecipeBook& book, const CharacterStyle& style, float detail);

    Pieces Follow(std::span<const std::string> lines, int depth) const;
    Pieces Follow(RecipeLine line, int depth) const;
    std::optional<Color> FindColor(std::string_view word) const;
    void Finish(Pieces& pieces) const;

    const RecipeBook& _book;
    const CharacterStyle& _style;
    float _detail;
};

} // namespace Corvel
