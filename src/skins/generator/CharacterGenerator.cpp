/*
 * Builds a character's mesh from the lines of a recipe. Follow turns each line into pieces: the
 * first word makes a shape or pulls in another recipe, and the words after it place, move, finish
 * or colour what is there so far, in the order written. Finish then drops tiny pieces at low
 * detail, fills in missing paint, decides on outlines and projects decals onto the pieces before
 * them. Assemble joins everything into one mesh last, because it relies on the outline flags and
 * the projected points.
 */
#include "skins/generator/CharacterGenerator.h"

#include "engine/math/Quaternion.h"
#include "engine/render/Mesh.h"
#include "skins/generator/DecalProjector.h"
#include "skins/generator/RecipeBook.h"
#include "skins/model/SkinColors.h"

#include <algorithm>
#include <map>

namespace Corvel {

namespace {

using Pieces = std::vector<FigurePiece>;

// The style's own lines are at depth 0, so eight nested uses pass and lines reached through a
// ninth fail. This is what stops a recipe that leads back to itself.
constexpr int DeepestUse = 8;
constexpr Color Ink = Color::Hex(0x232A4D);
/// Below these sizes a piece gets no outline, and at low detail is left out.
constexpr float SmallestOutlined = 0.17f;
constexpr float SmallestAtLowDetail = 0.14f;
// Strictly below this counts as low; at exactly 0.4 the small pieces stay.
constexpr float LowDetail = 0.4f;

// The third number may be left out: "at 1 2" moves by (1, 2, 0).
Vector3 ReadVector(RecipeLine& line) {
    const std::vector<float> n = line.Numbers(2);
    return {n[0], n[1], n.size() > 2 ? n[2] : 0.f};
}

Vector3 ReadScale(RecipeLine& line) {
    const std::vector<float> n = line.Numbers(1);
    return n.size() < 3 ? Vector3(n[0]) : Vector3(n[0], n[1], n[2]);
}

// Works about the origin and not about each piece's centre, so word order matters: "turn" before
// "at" turns a piece where it is made, while "turn" after "at" swings it round the origin.
void Transform(Pieces& pieces, Vector3 position, Quaternion rotation, Vector3 scale) {
    for (FigurePiece& piece : pieces) {
        piece.Transform(Compose(position, rotation, scale));
    }
}

// The change is copied for each piece, so state it gathers in itself does not carry over to the
// next one.
template <class Change>
void ForEachVertex(Pieces& pieces, Change change) {
    for (FigurePiece& piece : pieces) {
        std::ranges::for_each(piece.vertices, change);
    }
}

/// `swayFactor` -1 makes the twin swing against the original, as feet do.
void AddMirrored(Pieces& pieces, float swayFactor) {
    // Copied before anything is appended, so each piece gets exactly one twin.
    Pieces twins = pieces;
    Transform(twins, {}, {}, {-1.f, 1.f, 1.f});
    ForEachVertex(twins, [swayFactor](FigureVertex& vertex) { vertex.sway *= swayFactor; });
    std::ranges::move(twins, std::back_inserter(pieces));
}

/// Copies all the way round the axis, or over a span of degrees that is centred on the original.
void Spread(Pieces& pieces, Vector3 axis, std::span<const float> numbers) {
    const int count = static_cast<int>(numbers[0]);
    // A single copy is never partial, which keeps count - 1 from being a zero divisor below.
    const bool isPartial = numbers.size() > 1 && count > 1;
    // The originals are taken out, and the turned copies stand in for them. A count of 0 therefore
    // leaves nothing.
    const Pieces originals = std::exchange(pieces, {});
    for (int index = 0; index < count; ++index) {
        // "ring 4" gives 0, 90, 180 and 270 degrees. "fan 3 60" gives -30, 0 and 30, while "fan 2
        // 60" gives -30 and 30 with none in the original place.
        const float degrees = isPartial ? numbers[1] * (index / (count - 1.f) - 0.5f) : 360.f * index / count;
        Pieces copies = originals;
        Transform(copies, {}, AngleAxis(degrees, axis), Vector3(1.f));
        std::ranges::move(copies, std::back_inserter(pieces));
    }
}

// Numbers are read only once a word has matched, so after a false the line is still intact for
// ApplyMotion and ApplyFinish to try.
bool ApplyPlacement(Pieces& pieces, std::string_view word, RecipeLine& line) {
    if (word == "at") {
        Transform(pieces, ReadVector(line), {}, Vector3(1.f));
    } else if (word == "turn") {
        Transform(pieces, {}, Euler(ReadVector(line)), Vector3(1.f));
    } else if (word == "size") {
        Transform(pieces, {}, {}, ReadScale(line));
    } else if (word == "mirror" || word == "pair") {
        AddMirrored(pieces, word == "pair" ? -1.f : 1.f);
    } else if (word == "ring" || word == "fan") {
        Spread(pieces, word == "ring" ? Axis::Up : Axis::Forward, line.Numbers(1));
    } else {
        return false;
    }
    return true;
}

bool ApplyMotion(Pieces& pieces, std::string_view word, RecipeLine& line) {
    constexpr float ClosedShare = 0.88f;
    if (word == "wag") {
        const Vector3 radians = ReadVector(line) * Math::Deg2Rad;
        // The cross product is the shift of a small rotation about the origin: "wag 0 0 10" is
        // about 0.17 radians and gives a vertex at (0, 1, 0) a sway of about (-0.17, 0, 0). Sways
        // add up, so "wag" and "step" can be combined.
        ForEachVertex(pieces, [radians](FigureVertex& vertex) { vertex.sway += Cross(radians, vertex.position); });
    } else if (word == "step") {
        ForEachVertex(pieces, [offset = ReadVector(line)](FigureVertex& vertex) { vertex.sway += offset; });
    } else if (word == "blink") {
        // Leads 88 percent of the way to height 0: a vertex at 0.5 gets -0.44. The height is the
        // one at this point in the line, so a "blink" before "at" closes about the piece's own
        // origin.
        ForEachVertex(pieces, [](FigureVertex& vertex) { vertex.blink.y = -vertex.position.y * ClosedShare; });
    } else {
        return false;
    }
    return true;
}

bool ApplyFinish(Pieces& pieces, std::string_view word, RecipeLine& line) {
    if (word != "layer" && word != "flat") {
        return false;
    }
    // Read once before the loop, since reading uses up the line's numbers.
    const int layers = word == "layer" ? static_cast<int>(line.Numbers(1)[0]) : 0;
    for (FigurePiece& piece : pieces) {
        // Added and not set, so a layer given where a recipe is used comes on top of those inside
        // it.
        piece.layer += layers;
        if (word == "flat") {
            piece.SetFinish(FigureFinish::Flat);
        }
    }
    return true;
}

/// Gives vertices that coincide one normal, so that a crease does not split open when the surface swells.
void WeldNormals(FigurePiece& piece) {
    constexpr float StepsPerUnit = 2000.f;
    const auto cellOf = [](const FigureVertex& vertex) {
        // Positions are rounded to steps of 0.0005, so tiny rounding differences seldom keep a
        // seam apart.
        const glm::ivec3 cell(glm::round(vertex.position * StepsPerUnit));
        return std::tuple(cell.x, cell.y, cell.z);
    };
    std::map<std::tuple<int, int, int>, Vector3> sums;
    for (const FigureVertex& vertex : piece.vertices) {
        sums[cellOf(vertex)] += vertex.normal;
    }
    for (FigureVertex& vertex : piece.vertices) {
        const Vector3 welded = Normalized(sums[cellOf(vertex)]);
        // Normals that cancel out sum to zero and have no direction; such a vertex keeps its own.
        vertex.normal = welded == Vector3(0.f) ? vertex.normal : welded;
    }
}

/// The piece turned inside out, which the shader swells until it shows as a line around it.
FigurePiece OutlineOf(FigurePiece piece) {
    constexpr float Darkening = 0.3f;
    constexpr float InkShare = 0.22f;
    // Reversing the whole list turns each triangle round, 0 1 2 into 2 1 0, and only its facing
    // changes.
    std::ranges::reverse(piece.indices);
    if (piece.isCreased) {
        WeldNormals(piece);
    }
    // A band of a piece shares one colour, so the last one's outline colour is usually the next one's.
    std::optional<std::pair<Color32, Color32>> last;
    for (FigureVertex& vertex : piece.vertices) {
        if (!last || last->first != vertex.color) {
            last.emplace(vertex.color, Lerp(PaintShade(vertex.color.ToColor(), Darkening), Ink, InkShare));
        }
        vertex.color = last->second;
    }
    piece.SetFinish(FigureFinish::Outline);
    return piece;
}

Ref<Mesh> Assemble(const Pieces& pieces, std::string name) {
    // Outlined pieces come twice, as themselves and as their outlines.
    FigurePiece whole;
    std::size_t vertices = 0;
    std::size_t indices = 0;
    for (const FigurePiece& piece : pieces) {
        const std::size_t copies = piece.isOutlined ? 2 : 1;
        vertices += copies * piece.vertices.size();
        indices += copies * piece.indices.size();
    }
    whole.vertices.reserve(vertices);
    whole.indices.reserve(indices);
    const auto add = [&whole](const FigurePiece& piece) {
        // Indices within a piece count from its own first vertex: after 100 vertices, a piece's
        // index 2 becomes 102.
        const auto first = static_cast<std::uint32_t>(whole.vertices.size());
        whole.vertices.insert(whole.vertices.end(), piece.vertices.begin(), piece.vertices.end());
        for (const std::uint32_t index : piece.indices) {
            whole.indices.push_back(first + index);
        }
    };
    // The outlined pieces go first as themselves, so that their indices form one unbroken run from
    // 0, which the second submesh below can name.
    std::ranges::for_each(pieces | std::views::filter(&FigurePiece::isOutlined), add);
    const int silhouetteIndices = static_cast<int>(whole.indices.size());
    for (const FigurePiece& piece : pieces) {
        if (piece.isOutlined) {
            add(OutlineOf(piece));
        } else {
            add(piece);
        }
    }

    auto mesh = MakeRef<Mesh>(std::move(name));
    // Describes the bytes of FigureVertex as they are uploaded, so a change to that struct needs
    // the matching change here.
    mesh->SetLayout({{VertexAttribute::Position, VertexFormat::Float3},
                     {VertexAttribute::Normal, VertexFormat::Float3},
                     {VertexAttribute::Color, VertexFormat::Bytes4},
                     {VertexAttribute::Uv0, VertexFormat::Float3},
                     {VertexAttribute::Uv1, VertexFormat::Float3}});
    mesh->SetVertices(whole.vertices);
    mesh->SetIndices(whole.indices);
    // Both submeshes share one index buffer: the first draws everything, the second only the run
    // of outlined pieces without their outlines.
    mesh->SetSubMeshes(std::array{SubMesh{0, static_cast<int>(whole.indices.size())}, SubMesh{0, silhouetteIndices}});
    if (!whole.vertices.empty()) {
        // Starts from a real vertex, since a box started at zero would take in the origin too.
        // Sway, blink and the swelling of outlines are not counted.
        Bounds bounds{whole.vertices.front().position, whole.vertices.front().position};
        for (const FigureVertex& vertex : whole.vertices) {
            bounds.Encapsulate(vertex.position);
        }
        mesh->SetBounds(bounds);
    }
    return mesh;
}

} // namespace

Ref<Mesh> CharacterGenerator::Generate(const RecipeBook& book, const CharacterStyle& style, float detail) {
    const CharacterGenerator generator(book, style, detail);
    Pieces pieces = generator.Follow(style.Recipe, 0);
    generator.Finish(pieces);
    return Assemble(pieces, style.Name);
}

CharacterGenerator::CharacterGenerator(const RecipeBook& book, const CharacterStyle& style, float detail)
    : _book(book), _style(style), _detail(detail) {}

Pieces CharacterGenerator::Follow(std::span<const std::string> lines, int depth) const {
    Pieces pieces;
    for (const std::string& line : lines) {
        // Keeps the order of the lines, which Finish needs: a decal lands only on pieces made
        // before it.
        std::ranges::move(Follow(RecipeLine(line), depth), std::back_inserter(pieces));
    }
    return pieces;
}

Pieces CharacterGenerator::Follow(RecipeLine line, int depth) const {
    if (depth > DeepestUse) {
        line.Fail("a recipe uses itself");
    }
    const std::string& shape = line.Word();
    Pieces pieces;
    if (shape == "use") {
        // The rest of this line then acts on the whole used recipe as one group.
        pieces = Follow(_book.Lines(line.Word()), depth + 1);
    } else {
        pieces.push_back(FigureShapes(_detail).Make(shape, line));
    }
    std::vector<Color> paints;
    while (!line.AtEnd()) {
        const std::string& word = line.Word();
        // Colours are only collected here and applied after the last word, so their place among
        // the other words does not matter.
        if (const std::optional<Color> color = FindColor(word)) {
            paints.push_back(*color);
        } else if (!ApplyPlacement(pieces, word, line) && !ApplyMotion(pieces, word, line) &&
                   !ApplyFinish(pieces, word, line)) {
            line.Fail("\"" + word + "\" means nothing");
        }
    }
    for (FigurePiece& piece : pieces) {
        // Paint from an inner recipe stays, and an outer line colours only what is still bare. One
        // colour fills both ends; of three, the middle one is dropped.
        if (!piece.isPainted && !paints.empty()) {
            piece.Paint(paints.front(), paints.back());
        }
    }
    return pieces;
}

std::optional<Color> CharacterGenerator::FindColor(std::string_view word) const {
    const std::pair<std::string_view, Color> named[] = {
        {"main", _style.Main},
        {"shade", PaintShade(_style.Main, 0.2f)},
        {"light", PaintTint(_style.Main, 0.55f)},
        {"accent", _style.Accent},
        {"ink", Ink},
        {"white", Colors::White},
        {"cream", Color::Hex(0xFFF1D6)},
        {"gold", Color::Hex(0xFFC233)},
        {"orange", Color::Hex(0xFF9636)},
        {"red", Color::Hex(0xF5484F)},
        {"pink", Color::Hex(0xFF9DBE)},
        {"leaf", Color::Hex(0x4FC65F)},
        {"wood", Color::Hex(0xA9683F)},
        {"slate", Color::Hex(0x414B75)},
        {"steel", Color::Hex(0xB9C3E0)},
    };
    const auto found = std::ranges::find(named, word, [](const auto& entry) { return entry.first; });
    if (found != std::end(named)) {
        return found->second;
    }
    // A malformed "#" colour gives nothing either, and Follow then fails the line unless another
    // word matches.
    return word.starts_with('#') ? Color::Parse(word) : std::nullopt;
}

void CharacterGenerator::Finish(Pieces& pieces) const {
    constexpr float LiftAtFullDetail = 0.005f;
    constexpr float LiftPerLayer = 0.004f;
    // Must come before the boxes are taken, as pieces and boxes are matched by index. Decals stay
    // however small they are.
    if (_detail < LowDetail) {
        std::erase_if(pieces,
                      [](const FigurePiece& piece) { return !piece.isDecal && piece.Size() < SmallestAtLowDetail; });
    }
    // Projecting a decal moves only the decal's own points, so each solid's box holds for all the decals after it.
    const std::vector<DecalProjector::Box> boxes = DecalProjector::BoxesOf(pieces);
    for (std::size_t index = 0; index < pieces.size(); ++index) {
        FigurePiece& piece = pieces[index];
        if (!piece.isPainted) {
            piece.Paint(_style.Main, _style.Main);
        }
        piece.isOutlined = !piece.isDecal && piece.Size() >= SmallestOutlined;
        if (piece.isDecal) {
            // At detail 1 a decal on layer 2 is lifted by 0.005 + 2 * 0.004 = 0.013, and at detail
            // 0.5 by twice that. The step per layer keeps overlapping decals apart.
            const float lift = (LiftAtFullDetail + LiftPerLayer * piece.layer) / _detail;
            DecalProjector::Project(piece, std::span(pieces).first(index), std::span(boxes).first(index), lift);
        }
    }
}

} // namespace Corvel
