#include "document/talDeflatePieces.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <libdeflate.h>

namespace {

// The level of the fastest deflate: a book's text deflates to about a tenth.
constexpr int kLevel = 1;

// A deflate stream's bits, least significant bit of each byte first. Past the
// end it reads zeros, and tells it has run out once it used any of them.
class Bits {
public:
    Bits(const unsigned char* data, std::size_t size) : m_data(data), m_size(size) {}
    // Bits used so far.
    std::uint64_t used() const { return std::uint64_t(m_next) * 8 - m_count; }
    bool overrun() const { return used() > std::uint64_t(m_size) * 8; }
    std::uint32_t peek(unsigned n)
    {
        if (m_count < 32)
            fill();
        return static_cast<std::uint32_t>(m_buffer & ((std::uint64_t(1) << n) - 1));
    }
    void drop(unsigned n)
    {
        m_buffer >>= n;
        m_count -= n;
    }
    std::uint32_t take(unsigned n)
    {
        const std::uint32_t v = peek(n);
        drop(n);
        return v;
    }
    // To the next byte boundary, then `bytes` further.
    void skipBytes(std::size_t bytes)
    {
        const std::uint64_t at = (used() + 7) / 8 + bytes;
        m_next = static_cast<std::size_t>(std::min<std::uint64_t>(at, std::uint64_t(m_size) + 8));
        m_buffer = 0;
        m_count = 0;
    }

private:
    // At least 57 bits in the buffer: eight bytes at once while they last.
    void fill()
    {
        if (m_next + 8 <= m_size) {
            std::uint64_t word;
            std::memcpy(&word, m_data + m_next, 8);   // little-endian machines
            m_buffer |= word << m_count;
            m_next += (63 - m_count) / 8;
            m_count |= 56;
            return;
        }
        while (m_count <= 56) {
            m_buffer |= std::uint64_t(m_next < m_size ? m_data[m_next] : 0) << m_count;
            ++m_next;
            m_count += 8;
        }
    }

    const unsigned char* m_data;
    std::size_t m_size;
    std::size_t m_next = 0;
    std::uint64_t m_buffer = 0;
    unsigned m_count = 0;
};

// A canonical Huffman code as deflate builds it from code lengths: its short
// codes decoded by one table lookup, the longer (rare) ones bit by bit.
class Code {
public:
    // False when the lengths make no prefix code (over-subscribed).
    bool build(const unsigned char* lengths, unsigned symbols)
    {
        std::fill(m_count, m_count + 16, 0);
        for (unsigned s = 0; s < symbols; ++s)
            ++m_count[lengths[s]];
        m_count[0] = 0;
        unsigned offsets[16] = {};
        unsigned next[16] = {};
        unsigned code = 0;
        for (unsigned bits = 1; bits < 16; ++bits) {
            code = (code + m_count[bits - 1]) << 1;
            next[bits] = code;
            offsets[bits] = offsets[bits - 1] + m_count[bits - 1];
            if (code + m_count[bits] > (1u << bits))
                return false;
        }
        std::fill(m_table, m_table + kTableSize, 0u);
        for (unsigned s = 0; s < symbols; ++s) {
            const unsigned length = lengths[s];
            if (length == 0)
                continue;
            m_sorted[offsets[length]++] = static_cast<std::uint16_t>(s);
            const unsigned c = next[length]++;
            if (length > kTableBits)
                continue;
            // Codes are read from their first bit, which the stream holds lowest.
            unsigned reversed = 0;
            for (unsigned b = 0; b < length; ++b)
                reversed |= ((c >> b) & 1) << (length - 1 - b);
            for (unsigned i = reversed; i < kTableSize; i += 1u << length)
                m_table[i] = s << 4 | length;
        }
        return true;
    }
    // The next symbol, or -1 where no code matches (an incomplete code).
    int decode(Bits& bits) const
    {
        const std::uint32_t entry = m_table[bits.peek(kTableBits)];
        if ((entry & 15) != 0) {
            bits.drop(entry & 15);
            return static_cast<int>(entry >> 4);
        }
        return decodeLong(bits);
    }

private:
    static constexpr unsigned kTableBits = 10;
    static constexpr unsigned kTableSize = 1u << kTableBits;

    // A code longer than the table's, one bit at a time through the canonical order.
    int decodeLong(Bits& bits) const
    {
        const std::uint32_t ahead = bits.peek(15);
        int code = 0;
        int first = 0;
        int index = 0;
        for (unsigned length = 1; length < 16; ++length) {
            code |= static_cast<int>((ahead >> (length - 1)) & 1);
            const int count = static_cast<int>(m_count[length]);
            if (code - first < count) {
                bits.drop(length);
                return m_sorted[index + (code - first)];
            }
            index += count;
            first = (first + count) << 1;
            code <<= 1;
        }
        return -1;
    }

    std::uint32_t m_table[kTableSize];
    unsigned m_count[16];
    std::uint16_t m_sorted[288];
};

// Extra bits of the length symbols 257-285 and of the distance symbols 0-29.
constexpr unsigned char kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                            2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
unsigned distanceExtra(int symbol)
{
    return symbol < 4 ? 0 : static_cast<unsigned>(symbol / 2 - 1);
}

// Reads the code lengths of a dynamic block and builds its two codes.
bool readDynamicCodes(Bits& bits, Code& literals, Code& distances)
{
    static const unsigned char kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    const unsigned literalCount = bits.take(5) + 257;
    const unsigned distanceCount = bits.take(5) + 1;
    const unsigned lengthCount = bits.take(4) + 4;
    if (literalCount > 286 || distanceCount > 30)
        return false;
    unsigned char lengthLengths[19] = {};
    for (unsigned i = 0; i < lengthCount; ++i)
        lengthLengths[kOrder[i]] = static_cast<unsigned char>(bits.take(3));
    Code lengthCode;
    if (!lengthCode.build(lengthLengths, 19))
        return false;
    unsigned char lengths[286 + 30] = {};
    const unsigned total = literalCount + distanceCount;
    for (unsigned i = 0; i < total;) {
        const int symbol = lengthCode.decode(bits);
        if (symbol < 0)
            return false;
        if (symbol < 16) {
            lengths[i++] = static_cast<unsigned char>(symbol);
            continue;
        }
        unsigned repeat = 0;
        unsigned char value = 0;
        if (symbol == 16) {
            if (i == 0)
                return false;
            value = lengths[i - 1];
            repeat = 3 + bits.take(2);
        } else if (symbol == 17) {
            repeat = 3 + bits.take(3);
        } else {
            repeat = 11 + bits.take(7);
        }
        if (i + repeat > total)
            return false;
        std::memset(lengths + i, value, repeat);
        i += repeat;
    }
    return lengths[256] != 0 && literals.build(lengths, literalCount)
           && distances.build(lengths + literalCount, distanceCount);
}

// Finds, in a whole deflate stream, where its last block starts and where the
// stream ends, in bits. False when the bytes are not such a stream.
bool findEnd(const unsigned char* data, std::size_t size, std::uint64_t& lastBlock, std::uint64_t& end)
{
    Bits bits(data, size);
    Code literals;
    Code distances;
    Code fixedLiterals;
    Code fixedDistances;
    bool fixedBuilt = false;
    for (;;) {
        const std::uint64_t start = bits.used();
        const bool isLast = bits.take(1) != 0;
        const unsigned type = bits.take(2);
        if (type == 0) {
            bits.skipBytes(0);
            const std::uint32_t length = bits.take(16);
            if ((bits.take(16) ^ 0xFFFFu) != length)
                return false;
            bits.skipBytes(length);
        } else if (type == 3) {
            return false;
        } else {
            const Code* literalCode = &literals;
            const Code* distanceCode = &distances;
            if (type == 1) {
                if (!fixedBuilt) {
                    unsigned char lengths[288];
                    std::fill(lengths, lengths + 144, 8);
                    std::fill(lengths + 144, lengths + 256, 9);
                    std::fill(lengths + 256, lengths + 280, 7);
                    std::fill(lengths + 280, lengths + 288, 8);
                    unsigned char distanceLengths[30];
                    std::fill(distanceLengths, distanceLengths + 30, 5);
                    fixedBuilt = fixedLiterals.build(lengths, 288) && fixedDistances.build(distanceLengths, 30);
                    if (!fixedBuilt)
                        return false;
                }
                literalCode = &fixedLiterals;
                distanceCode = &fixedDistances;
            } else if (!readDynamicCodes(bits, literals, distances)) {
                return false;
            }
            for (;;) {
                const int symbol = literalCode->decode(bits);
                if (symbol < 256) {
                    if (symbol < 0 || bits.overrun())
                        return false;
                    continue;
                }
                if (symbol == 256)
                    break;
                if (symbol > 285)
                    return false;
                bits.drop(kLengthExtra[symbol - 257]);
                const int distance = distanceCode->decode(bits);
                if (distance < 0 || distance > 29 || bits.overrun())
                    return false;
                bits.drop(distanceExtra(distance));
            }
        }
        if (bits.overrun())
            return false;
        if (isLast) {
            lastBlock = start;
            end = bits.used();
            return true;
        }
    }
}

// The bytes as stored blocks, the way to write what could not be deflated
// (never seen: the deflater's own stream is always read back).
std::size_t storeBlocks(const char* text, std::size_t size, bool last, unsigned char* out)
{
    unsigned char* p = out;
    do {
        const std::size_t n = std::min<std::size_t>(size, 65535);
        *p++ = last && n == size ? 1 : 0;
        *p++ = static_cast<unsigned char>(n & 0xFF);
        *p++ = static_cast<unsigned char>(n >> 8);
        *p++ = static_cast<unsigned char>(~n & 0xFF);
        *p++ = static_cast<unsigned char>((~n >> 8) & 0xFF);
        if (n > 0)
            std::memcpy(p, text, n);
        p += n;
        text += n;
        size -= n;
    } while (size > 0);
    if (!last) {
        const unsigned char empty[] = {0, 0, 0, 0xFF, 0xFF};
        std::memcpy(p, empty, sizeof empty);
        p += sizeof empty;
    }
    return static_cast<std::size_t>(p - out);
}

}  // namespace

talPieceDeflater::talPieceDeflater() : m_compressor(libdeflate_alloc_compressor(kLevel)) {}

talPieceDeflater::~talPieceDeflater()
{
    if (m_compressor != nullptr)
        libdeflate_free_compressor(m_compressor);
}

bool talPieceDeflater::deflate(const char* text, std::size_t size, bool last, talTextBuffer& out)
{
    out.clear();
    if (size == 0 && !last)
        return true;   // nothing to add to the stream
    // Room for the deflated text, for an empty stored block after it, and for the
    // text in stored blocks should it come to that.
    const std::size_t room = std::max(libdeflate_deflate_compress_bound(m_compressor, size),
                                      size + 5 * (size / 65535 + 2)) + 8;
    if (m_room.capacity() < room)
        m_room = talTextBuffer(room);
    if (!m_room.isOk())
        return false;
    auto* bytes = reinterpret_cast<unsigned char*>(m_room.data());
    std::size_t packed = libdeflate_deflate_compress(m_compressor, text, size, bytes, room);
    std::uint64_t lastBlock = 0;
    std::uint64_t end = 0;
    if (packed == 0 || !findEnd(bytes, packed, lastBlock, end) || (end + 7) / 8 > packed) {
        packed = storeBlocks(text, size, last, bytes);
    } else {
        packed = static_cast<std::size_t>((end + 7) / 8);
        if (end % 8 != 0)
            bytes[packed - 1] &= static_cast<unsigned char>((1u << (end % 8)) - 1);
        if (!last) {
            // The last block is not the stream's last any more; an empty stored
            // block (its three header bits right after the block, zeros) brings
            // the stream to a byte boundary.
            bytes[lastBlock / 8] &= static_cast<unsigned char>(~(1u << (lastBlock % 8)));
            if (end % 8 == 0 || end % 8 > 5)
                bytes[packed++] = 0;
            const unsigned char empty[] = {0, 0, 0xFF, 0xFF};
            std::memcpy(bytes + packed, empty, sizeof empty);
            packed += sizeof empty;
        }
    }
    out = talTextBuffer(packed);
    if (!out.isOk())
        return false;
    std::memcpy(out.data(), bytes, packed);
    out.setSize(packed);
    return true;
}
