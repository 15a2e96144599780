// Memory for a large document's text and for what is built from it.
//
// A book of 100 000 entries is about 70 MB of XML and several hundred MB of
// entry objects. Touching that much fresh memory costs as much as parsing it on
// virtual machines, where every first touch of a page traps: large texts are
// mapped and filled in one call, and the room freed by one stage serves the next.
#pragma once

#include <cstddef>

// A byte buffer of fixed capacity; large ones are mapped and filled at once. Move-only.
class talTextBuffer {
public:
    talTextBuffer() = default;
    // Room for capacity bytes (plus a terminating zero byte); size() starts at 0.
    explicit talTextBuffer(std::size_t capacity);
    talTextBuffer(talTextBuffer&& other) noexcept;
    talTextBuffer& operator=(talTextBuffer&& other) noexcept;
    talTextBuffer(const talTextBuffer&) = delete;
    talTextBuffer& operator=(const talTextBuffer&) = delete;
    ~talTextBuffer();

    // False when the memory could not be had.
    bool isOk() const { return m_data != nullptr; }
    char* data() { return m_data; }
    const char* data() const { return m_data; }
    std::size_t size() const { return m_size; }
    std::size_t capacity() const { return m_capacity; }
    // Sets the size (at most the capacity) and writes a zero byte after it.
    void setSize(std::size_t size);
    // Room for at least capacity bytes, the content kept; false when it could not be had.
    bool reserve(std::size_t capacity);
    // Releases the memory.
    void clear();

private:
    char* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
    std::size_t m_mapped = 0;   // length of the mapping, 0 when allocated with malloc
};

// Gets the allocator's heap ready for about `bytes` of a document's text and the
// objects built from it (entries, lines, their texts, posted operations): the
// room is taken at the top of the heap once and kept for the
// process (one process edits one document); large blocks, text buffers included,
// are then cut from the heap too, so what one stage frees the next one reuses.
// Does nothing for small amounts, under the sanitizers or outside the GNU C library.
void talReserveHeap(std::size_t bytes);

// The threads a save or an opening starts take their memory from the process's own heap: by
// default each thread's first allocation gives it a heap of its own, 64 MB of
// address space each, kept once the thread ends, which took a 400,000-entry
// save some 576 MB more address space than its one heap (a limit on it, ulimit
// -v, then refused the save at random). The threads allocate seldom (a piece's
// buffers); sharing one heap costs them no time. Effective while the process
// has made few heaps yet; once is enough.
void talShareTheProcessHeap();

// The free room at the top of the heap once talReserveHeap prepared it, made
// ready (its pages filled) from another thread than the one whose objects will
// take it, a little ahead of them: the building thread then does not stop at the
// first touch of each page. Does nothing where the heap was not prepared.
class talHeapRoom {
public:
    // The room as it starts now.
    talHeapRoom();
    // Its first `bytes` made ready (at most the room; what was made stays).
    void prepare(std::size_t bytes);

private:
    char* m_start = nullptr;
    std::size_t m_size = 0;
    std::size_t m_ready = 0;
};
