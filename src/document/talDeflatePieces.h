// A large text deflated in pieces at once, on several threads: each piece is
// deflated alone (no match reaches back into the piece before it; a few bytes
// more in all) and every piece but the last ends on a byte boundary, after an
// empty stored block, without ending the stream. The pieces put end to end, in
// order, are then one deflate stream of the whole text, which any inflater reads.
#pragma once

#include <cstddef>

#include "document/talTextBuffer.h"

struct libdeflate_compressor;

class talPieceDeflater {
public:
    talPieceDeflater();
    ~talPieceDeflater();
    talPieceDeflater(const talPieceDeflater&) = delete;
    talPieceDeflater& operator=(const talPieceDeflater&) = delete;

    // False when the deflater could not be made (no memory).
    bool ok() const { return m_compressor != nullptr; }
    // The piece's deflated bytes into out (what it held dropped); the last piece
    // ends the stream. False when memory ran out.
    bool deflate(const char* text, std::size_t size, bool last, talTextBuffer& out);

private:
    libdeflate_compressor* m_compressor = nullptr;
    talTextBuffer m_room;
};
