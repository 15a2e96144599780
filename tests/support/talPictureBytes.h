// Picture files made in memory for tests of what the server sends as a logo:
// a PNG whose header may claim far more rows than its data holds.
#pragma once

#include <string>

#include <zlib.h>

namespace talPictureDetail {

inline void putBigEndian(std::string& out, unsigned long value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

inline void putChunk(std::string& out, const char* type, const std::string& data)
{
    putBigEndian(out, data.size());
    const std::string typed = std::string(type, 4) + data;
    out += typed;
    putBigEndian(out, crc32(0, reinterpret_cast<const Bytef*>(typed.data()), static_cast<uInt>(typed.size())));
}

} // namespace talPictureDetail

// A black RGB PNG of width x height pixels whose data holds only its first
// `rows` rows (all of them when rows >= height).
inline std::string talPngBytes(unsigned long width, unsigned long height, unsigned long rows)
{
    using namespace talPictureDetail;
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    putBigEndian(header, width);
    putBigEndian(header, height);
    header += std::string("\x08\x02\x00\x00\x00", 5);   // 8 bits, RGB, deflate, no filter, no interlace
    putChunk(png, "IHDR", header);
    const std::string raw((width * 3 + 1) * (rows < height ? rows : height), '\0');
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(&packed[0]), &size, reinterpret_cast<const Bytef*>(raw.data()),
             static_cast<uLong>(raw.size()));
    packed.resize(size);
    putChunk(png, "IDAT", packed);
    putChunk(png, "IEND", std::string());
    return png;
}
