/*
 * Recovers rows from an SQLite file by walking its pages in order instead of following a b-tree
 * down from its root. ReadLeafRows loads the whole file into a File, checks the page size, gathers
 * the free pages and hands the other pages, from the second on, to ReadLeaf. For each cell there,
 * Payload joins the bytes on the page with those of the overflow chain, Record splits them into
 * columns and Value decodes each column. They all read through a Reader, whose failed reads come
 * back as nullopt, so that a damaged cell is dropped and the scan goes on.
 */
#include "server/core/LeafPages.h"

#include <bit>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string_view>

namespace Corvel::Server {
namespace {

constexpr size_t FileHeaderBytes = 100;
constexpr unsigned char TableLeaf = 0x0d;
/// Longer chains of overflow pages than this are taken for a loop.
constexpr int MostOverflowPages = 1 << 16;

/// Bytes that may end anywhere: each read says whether it fitted.
class Reader {
public:
    explicit Reader(std::string_view bytes) : _bytes(bytes) {}

    // The position is compared first, since Seek accepts a place past the end and the subtraction
    // would then wrap round. Comparing with what is left also keeps a huge count from overflowing
    // a sum.
    bool Has(size_t count) const { return _at <= _bytes.size() && count <= _bytes.size() - _at; }
    size_t At() const { return _at; }
    void Seek(size_t at) { _at = at; }

    // Seven bits a byte, highest first, while the top bit is set; a ninth byte gives all eight of
    // its bits. The bytes 0x81 0x00 give 1 << 7 | 0, which is 128.
    std::optional<uint64_t> Varint() {
        uint64_t value = 0;
        for (int index = 0; index < 9; ++index) {
            if (!Has(1)) {
                return std::nullopt;
            }
            const auto byte = static_cast<unsigned char>(_bytes[_at++]);
            if (index == 8) {
                return value << 8 | byte;
            }
            value = value << 7 | (byte & 0x7f);
            if ((byte & 0x80) == 0) {
                return value;
            }
        }
        return std::nullopt;
    }

    std::optional<uint64_t> BigEndian(size_t count) {
        if (!Has(count)) {
            return std::nullopt;
        }
        uint64_t value = 0;
        for (size_t index = 0; index < count; ++index) {
            value = value << 8 | static_cast<unsigned char>(_bytes[_at++]);
        }
        return value;
    }

    // The view points into the bytes that the reader was given, which must outlive it.
    std::optional<std::string_view> Take(size_t count) {
        if (!Has(count)) {
            return std::nullopt;
        }
        const auto taken = _bytes.substr(_at, count);
        _at += count;
        return taken;
    }

private:
    std::string_view _bytes;
    size_t _at = 0;
};

struct File {
    std::string Bytes;
    uint32_t PageSize = 0;
    uint32_t Usable = 0;

    size_t Pages() const { return PageSize == 0 ? 0 : Bytes.size() / PageSize; }
    // Pages are numbered from 1, as in the file's own links. Zero, or a number past the last whole
    // page, gives an empty view, on which every read fails.
    std::string_view Page(uint64_t number) const {
        return number == 0 || number > Pages() ? std::string_view()
                                               : std::string_view(Bytes).substr((number - 1) * PageSize, PageSize);
    }
};

/// The payload of a cell: the part on its page, then the chain of overflow pages.
std::optional<std::string> Payload(const File& file, Reader& cell, uint64_t size) {
    const uint64_t usable = file.Usable;
    // SQLite's rule for how much of a payload stays on a leaf. With 4096 usable bytes, most is
    // 4061 and least 489: a payload of 5000 has a spread of 489 + 4511 % 4092 = 908, so 908 bytes
    // are here and the other 4092 fill one overflow page exactly. One of 4300 has a spread of
    // 4300, over most, and keeps only 489.
    const uint64_t most = usable - 35;
    uint64_t local = size;
    if (size > most) {
        const uint64_t least = (usable - 12) * 32 / 255 - 23;
        const uint64_t spread = least + (size - least) % (usable - 4);
        local = spread <= most ? spread : least;
    }
    const auto here = cell.Take(local);
    if (!here) {
        return std::nullopt;
    }
    std::string payload(*here);
    // The number of the first overflow page follows the local part, and is there only when the
    // payload goes on.
    auto next = local < size ? cell.BigEndian(4) : std::optional<uint64_t>(0);
    for (int hops = 0; next && *next != 0 && payload.size() < size; ++hops) {
        const auto page = file.Page(*next);
        if (page.size() < 4 || hops == MostOverflowPages) {
            return std::nullopt;
        }
        Reader overflow(page);
        next = overflow.BigEndian(4);
        // An overflow page holds the next page's number, then up to usable - 4 bytes of payload;
        // the last one is filled only in part.
        const auto part = overflow.Take(std::min<uint64_t>(usable - 4, size - payload.size()));
        if (!part) {
            return std::nullopt;
        }
        payload += *part;
    }
    // A chain that ended early, or a link that could not be read, leaves the payload short, and
    // the cell is dropped.
    return payload.size() == size ? std::optional(payload) : std::nullopt;
}

std::optional<StoredValue> Value(Reader& body, uint64_t serial) {
    StoredValue value;
    static constexpr size_t IntegerBytes[] = {0, 1, 2, 3, 4, 6, 8};
    if (serial == 0) {
        return value;
    }
    if (serial <= 6) {
        const size_t bytes = IntegerBytes[serial];
        const auto raw = body.BigEndian(bytes);
        if (!raw) {
            return std::nullopt;
        }
        // Sign-extended from its width.
        const int shift = 64 - 8 * static_cast<int>(bytes);
        value.Type = StoredValue::Kind::Integer;
        // The value is shifted up unsigned and back down signed, which copies its top bit: the
        // single byte 0xff, shifted by 56, comes back as -1.
        value.Integer = static_cast<int64_t>(*raw << shift) >> shift;
        return value;
    }
    if (serial == 7) {
        const auto raw = body.BigEndian(8);
        if (!raw) {
            return std::nullopt;
        }
        value.Type = StoredValue::Kind::Real;
        value.Real = std::bit_cast<double>(*raw);
        return value;
    }
    if (serial == 8 || serial == 9) {
        value.Type = StoredValue::Kind::Integer;
        value.Integer = serial == 9 ? 1 : 0;
        return value;
    }
    // SQLite reserves 10 and 11, so that a record with either is taken as malformed.
    if (serial < 12) {
        return std::nullopt;
    }
    // The length is part of the serial: 19 is odd, so a text, of (19 - 12) / 2 = 3 bytes, and 12
    // is an empty blob.
    const auto bytes = body.Take((serial - 12) / 2);
    if (!bytes) {
        return std::nullopt;
    }
    value.Type = serial % 2 == 0 ? StoredValue::Kind::Blob : StoredValue::Kind::Text;
    value.Bytes = *bytes;
    return value;
}

std::optional<std::vector<StoredValue>> Record(std::string_view payload) {
    Reader header(payload);
    const auto headerBytes = header.Varint();
    // The header's length counts its own varint too, so that it can be neither less than what was
    // just read nor more than the payload.
    if (!headerBytes || *headerBytes > payload.size() || *headerBytes < header.At()) {
        return std::nullopt;
    }
    std::vector<uint64_t> serials;
    while (header.At() < *headerBytes) {
        const auto serial = header.Varint();
        if (!serial) {
            return std::nullopt;
        }
        serials.push_back(*serial);
    }
    Reader body(payload);
    body.Seek(*headerBytes);
    std::vector<StoredValue> values;
    for (const auto serial : serials) {
        auto value = Value(body, serial);
        if (!value) {
            return std::nullopt;
        }
        values.push_back(std::move(*value));
    }
    // The columns must use up the payload exactly; bytes left over mean that the cell was not a
    // whole record.
    return body.At() == payload.size() ? std::optional(values) : std::nullopt;
}

void ReadLeaf(const File& file, uint64_t number, std::vector<LeafRow>& rows) {
    const auto page = file.Page(number);
    Reader reader(page);
    // The first page begins with the file's header, and its b-tree header comes after that; cell
    // offsets still count from the start of the page.
    const size_t start = number == 1 ? FileHeaderBytes : 0;
    reader.Seek(start);
    const auto type = reader.BigEndian(1);
    reader.Seek(start + 3);
    const auto cells = reader.BigEndian(2);
    if (!type || *type != TableLeaf || !cells) {
        return;
    }
    for (uint64_t index = 0; index < *cells; ++index) {
        reader.Seek(start + 8 + 2 * index);
        const auto offset = reader.BigEndian(2);
        // One bad offset costs only its own cell, as the next one is read from its own place in
        // the array.
        if (!offset || *offset >= file.Usable) {
            continue;
        }
        Reader cell(page.substr(0, file.Usable));
        cell.Seek(*offset);
        const auto size = cell.Varint();
        const auto rowid = cell.Varint();
        // No payload can be larger than the file, so a damaged size is turned away before anything
        // is gathered for it.
        if (!size || !rowid || *size > file.Bytes.size()) {
            continue;
        }
        const auto payload = Payload(file, cell, *size);
        if (auto values = payload ? Record(*payload) : std::nullopt) {
            // The cast brings back negative rowids. SQLite stores a column that stands for the
            // rowid as null in the record, so its value is found only here.
            rows.push_back({static_cast<int64_t>(*rowid), std::move(*values)});
        }
    }
}

/// The pages on the list of free ones: what they hold was deleted, and must not come back.
std::optional<std::set<uint64_t>> FreePages(const File& file) {
    Reader header(file.Bytes);
    header.Seek(32);
    auto trunk = header.BigEndian(4);
    const auto count = header.BigEndian(4);
    std::set<uint64_t> free;
    while (trunk && *trunk != 0) {
        const auto page = file.Page(*trunk);
        // A trunk page met twice would make the walk endless, so it counts as damage, as does one
        // outside the file.
        if (page.empty() || !free.insert(*trunk).second) {
            return std::nullopt;
        }
        Reader reader(page);
        trunk = reader.BigEndian(4);
        const auto leaves = reader.BigEndian(4);
        // A damaged count of leaves runs off the end of the page, where the read fails and the
        // whole list is refused.
        for (uint64_t index = 0; leaves && index < *leaves; ++index) {
            const auto leaf = reader.BigEndian(4);
            if (!leaf) {
                return std::nullopt;
            }
            free.insert(*leaf);
        }
    }
    // The set must be as large as the header's count. A leaf listed twice is counted once, so it
    // shows here as well.
    return trunk && count && free.size() == *count ? std::optional(free) : std::nullopt;
}

} // namespace

std::vector<LeafRow> ReadLeafRows(const std::filesystem::path& path) {
    File file;
    std::ifstream stream(path, std::ios::binary);
    // A file that cannot be opened gives no bytes, and so no rows.
    file.Bytes.assign(std::istreambuf_iterator<char>(stream), {});
    if (file.Bytes.size() < FileHeaderBytes) {
        return {};
    }
    const auto header = reinterpret_cast<const unsigned char*>(file.Bytes.data());
    const uint32_t named = header[16] << 8 | header[17];
    // The field has two bytes and cannot hold 65536, which SQLite writes as 1.
    file.PageSize = named == 1 ? 65536 : named;
    // The size must be a power of two. The last test leaves more than 480 usable bytes in a page,
    // so that the subtractions in Payload stay above zero.
    if (file.PageSize < 512 || file.PageSize > 65536 || (file.PageSize & (file.PageSize - 1)) != 0 ||
        header[20] >= file.PageSize - 480) {
        return {};
    }
    file.Usable = file.PageSize - header[20];
    const auto free = FreePages(file);
    if (!free) {
        return {};
    }
    std::vector<LeafRow> rows;
    // The first page holds the list of tables, which is not what is looked for.
    for (uint64_t number = 2; number <= file.Pages(); ++number) {
        if (!free->contains(number)) {
            ReadLeaf(file, number, rows);
        }
    }
    return rows;
}

} // namespace Corvel::Server
