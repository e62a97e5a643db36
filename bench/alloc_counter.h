// Counts heap allocations made through operator new on the counting thread while counting is on.
// Include it in exactly one source of a program: it replaces the global operator new and delete
// for that program. C allocations (malloc inside SDL, Mesa, OpenAL) are not seen.
// With PROPWASH_ALLOC_TRACE=1 in the environment each counted allocation prints a stack (the
// first 400), to find where a frame allocates.
#pragma once

#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace pw::alloc_counter {

inline std::atomic<long> counted{0};
inline thread_local bool counting = false;
inline thread_local bool inTrace = false;
inline int traced = 0;

inline void Note(std::size_t size) {
    if (!counting || inTrace) return;
    counted.fetch_add(1, std::memory_order_relaxed);
    static const bool trace = std::getenv("PROPWASH_ALLOC_TRACE") != nullptr;
    if (trace && traced < 400) {
        inTrace = true;
        ++traced;
        void* frames[24];
        int n = backtrace(frames, 24);
        char line[64];
        int len = std::snprintf(line, sizeof line, "---- allocation of %zu bytes\n", size);
        (void)!write(2, line, size_t(len));
        backtrace_symbols_fd(frames, n, 2);
        inTrace = false;
    }
}

inline void* Allocate(std::size_t size) {
    Note(size);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

inline void* AllocateAligned(std::size_t size, std::align_val_t align) {
    Note(size);
    std::size_t a = std::max(std::size_t(align), sizeof(void*));
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}

// Allocations counted while `run` runs on this thread.
template <class F>
long Count(F&& run) {
    counted = 0;
    counting = true;
    run();
    counting = false;
    return counted.load();
}

}  // namespace pw::alloc_counter

void* operator new(std::size_t size) { return pw::alloc_counter::Allocate(size); }
void* operator new[](std::size_t size) { return pw::alloc_counter::Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    pw::alloc_counter::Note(size);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    pw::alloc_counter::Note(size);
    return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t a) { return pw::alloc_counter::AllocateAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return pw::alloc_counter::AllocateAligned(size, a); }
// The operators above take their memory from malloc, so free is the match. GCC cannot see that
// where it inlines a delete into a caller's `new T` and warns at some optimisation levels.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
