#include "document/talTextBuffer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <sys/mman.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TAL_SANITIZED_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define TAL_SANITIZED_HEAP 1
#endif
#endif

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;
// Below this a buffer comes from malloc: a mapping would not pay for itself.
constexpr std::size_t kMappedFrom = std::size_t(4) << 20;

std::size_t roundUp(std::size_t n, std::size_t to)
{
    return (n + to - 1) / to * to;
}

// A private anonymous mapping starting on a huge-page boundary, filled at once
// (one call instead of one trap per page). It is not asked for huge pages: on
// the virtual machines measured, a first touch of huge pages made the kernel
// compact memory and clear 2 MiB at a time, and opening a book took up to
// twice as long, and varied far more, than with plain pages.
char* mapHuge(std::size_t length)
{
    void* raw = ::mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = roundUp(start, kHugePage);
    if (aligned > start)
        ::munmap(raw, aligned - start);
    const std::uintptr_t tail = aligned + length;
    const std::uintptr_t end = start + length + kHugePage;
    if (end > tail)
        ::munmap(reinterpret_cast<void*>(tail), end - tail);
    auto* data = reinterpret_cast<char*>(aligned);
    ::madvise(data, length, MADV_POPULATE_WRITE);   // older kernels refuse: pages then come on first touch
    return data;
}

}  // namespace

// Set once the heap has been prepared: large buffers then come from it too, so
// that the memory of a text read and freed serves the objects built after it
// (memory the kernel has cleared once).
static bool g_heapReady = false;

talTextBuffer::talTextBuffer(std::size_t capacity)
{
    if (capacity + 1 >= kMappedFrom && !g_heapReady) {
        const std::size_t length = roundUp(capacity + 1, kHugePage);
        m_data = mapHuge(length);
        if (m_data != nullptr)
            m_mapped = length;
    } else {
        m_data = static_cast<char*>(std::malloc(capacity + 1));
    }
    if (m_data != nullptr) {
        m_capacity = capacity;
        m_data[0] = '\0';
    }
}

talTextBuffer::talTextBuffer(talTextBuffer&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)),
      m_size(std::exchange(other.m_size, 0)),
      m_capacity(std::exchange(other.m_capacity, 0)),
      m_mapped(std::exchange(other.m_mapped, 0))
{
}

talTextBuffer& talTextBuffer::operator=(talTextBuffer&& other) noexcept
{
    if (this != &other) {
        clear();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_capacity = std::exchange(other.m_capacity, 0);
        m_mapped = std::exchange(other.m_mapped, 0);
    }
    return *this;
}

talTextBuffer::~talTextBuffer()
{
    clear();
}

void talTextBuffer::setSize(std::size_t size)
{
    if (m_data == nullptr)
        return;
    m_size = size < m_capacity ? size : m_capacity;
    m_data[m_size] = '\0';
}

bool talTextBuffer::reserve(std::size_t capacity)
{
    if (m_data != nullptr && capacity <= m_capacity)
        return true;
    talTextBuffer larger(capacity);
    if (!larger.isOk())
        return false;
    if (m_size > 0)
        std::memcpy(larger.m_data, m_data, m_size);
    larger.setSize(m_size);
    *this = std::move(larger);
    return true;
}

void talTextBuffer::clear()
{
    if (m_data != nullptr) {
        if (m_mapped != 0)
            ::munmap(m_data, m_mapped);
        else
            std::free(m_data);
    }
    m_data = nullptr;
    m_size = 0;
    m_capacity = 0;
    m_mapped = 0;
}

void talReserveHeap(std::size_t bytes)
{
#if defined(__GLIBC__) && !defined(TAL_SANITIZED_HEAP)
    if (bytes < (std::size_t(64) << 20))
        return;
    // The allocator's settings are ints.
    bytes = std::min(bytes, std::size_t(1) << 30);
    // Enough free room at the top of the heap already (an earlier reservation).
    if (mallinfo2().keepcost >= bytes)
        return;
    const int room = static_cast<int>(bytes + (std::size_t(64) << 20));
    // The free top of the heap must stay mapped, or the allocator would give the
    // room back at the first free below.
    mallopt(M_TRIM_THRESHOLD, room);
    // One block from the heap itself (not a mapping of its own), then freed: it
    // becomes the room the next small objects are cut from. Large blocks (texts)
    // stay in the heap as well, so their room is used again. Not filled now: only
    // the room used is cleared. (C libraries that refuse so high a threshold
    // keep their own ways.)
    if (mallopt(M_MMAP_THRESHOLD, room) == 0)
        return;
    void* block = std::malloc(bytes);
    if (block == nullptr)
        return;
    std::free(block);
    g_heapReady = true;
#else
    (void)bytes;
#endif
}

void talShareTheProcessHeap()
{
#if defined(__GLIBC__) && !defined(TAL_SANITIZED_HEAP)
    static const bool shared = mallopt(M_ARENA_MAX, 1) == 1;
    (void)shared;
#endif
}

talHeapRoom::talHeapRoom()
{
#if defined(__GLIBC__) && !defined(TAL_SANITIZED_HEAP)
    if (!g_heapReady)
        return;
    // The top chunk: from the end of the heap back over its free room.
    const std::size_t room = mallinfo2().keepcost;
    auto* top = static_cast<char*>(::sbrk(0));
    if (top == reinterpret_cast<char*>(-1) || room < kHugePage)
        return;
    // Whole pages only, the first one being the chunk's own header.
    const auto first = roundUp(reinterpret_cast<std::uintptr_t>(top - room) + 64, 4096);
    const auto last = reinterpret_cast<std::uintptr_t>(top) / 4096 * 4096;
    if (last <= first)
        return;
    m_start = reinterpret_cast<char*>(first);
    m_size = last - first;
#endif
}

void talHeapRoom::prepare(std::size_t bytes)
{
    // The room is whole pages (none where the heap was not prepared).
    bytes = roundUp(std::min(bytes, m_size), 4096);
    if (bytes <= m_ready)
        return;
    ::madvise(m_start + m_ready, bytes - m_ready, MADV_POPULATE_WRITE);
    m_ready = bytes;
}
