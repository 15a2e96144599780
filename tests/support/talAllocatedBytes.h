// The bytes the process asks for while a watch lives, all blocks together, as
// the address sanitizer's allocator sees them (the test builds run under it):
// what a test reads to know that nothing was sized from outside input.
#pragma once

#include <atomic>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

class talAllocatedBytes {
public:
    talAllocatedBytes()
    {
        total() = 0;
        watching() = true;
#if defined(__SANITIZE_ADDRESS__)
        static const bool installed = __sanitizer_install_malloc_and_free_hooks(&onMalloc, &onFree) != 0;
        m_available = installed;
#endif
    }
    ~talAllocatedBytes() { watching() = false; }
    talAllocatedBytes(const talAllocatedBytes&) = delete;
    talAllocatedBytes& operator=(const talAllocatedBytes&) = delete;

    // False when the build cannot watch (no address sanitizer).
    bool available() const { return m_available; }
    std::size_t bytes() const { return total().load(); }

private:
    static std::atomic<std::size_t>& total()
    {
        static std::atomic<std::size_t> value{0};
        return value;
    }
    static std::atomic<bool>& watching()
    {
        static std::atomic<bool> value{false};
        return value;
    }
    static void onFree(const volatile void*) {}
    static void onMalloc(const volatile void*, std::size_t size)
    {
        if (watching().load(std::memory_order_relaxed))
            total().fetch_add(size, std::memory_order_relaxed);
    }

    bool m_available = false;
};
