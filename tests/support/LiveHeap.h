// The bytes this process holds in live heap allocations, from whichever allocator serves
// them: the sanitizers' own in the sanitizer build, the C library's otherwise; nothing
// where neither says. For tests that hold a cache to its cap in real bytes.
#pragma once

#include <cstddef>
#include <optional>

#if defined(__SANITIZE_ADDRESS__)
#define MB_LIVE_HEAP_FROM_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MB_LIVE_HEAP_FROM_SANITIZER 1
#endif
#endif

#if defined(MB_LIVE_HEAP_FROM_SANITIZER)
// The sanitizer runtime's count of the bytes its allocator has handed out and not had back.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
#include <malloc.h>
#endif

inline std::optional<std::size_t> LiveHeapBytes() {
#if defined(MB_LIVE_HEAP_FROM_SANITIZER)
    return __sanitizer_get_current_allocated_bytes();
#elif defined(__GLIBC__)
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
#else
    return std::nullopt;
#endif
}
