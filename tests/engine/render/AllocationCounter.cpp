/*
 * Each replaced form of operator new goes through one helper, which adds to a shared atomic
 * counter and then takes memory from malloc or aligned_alloc. The operator delete forms all end in
 * free, which accepts blocks from both. Frees leave the counter alone, so it is a running total: a
 * test reads it before and after a stretch of work and compares.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::size_t> gAllocations{0};

void* Allocate(std::size_t size, std::size_t align) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    // operator new must give a non-null pointer even for zero bytes, while malloc(0) may return
    // null and would look like a failure below.
    if (size == 0) size = 1;
    // aligned_alloc is given a size rounded up to a multiple of the alignment: 70 bytes at 64
    // become (70 + 63) / 64 * 64 = 128.
    void* p = align > alignof(std::max_align_t) ? std::aligned_alloc(align, (size + align - 1) / align * align)
                                                : std::malloc(size);
    if (!p) throw std::bad_alloc();
    return p;
}
}   // namespace

namespace testing_support {
std::size_t AllocationCount() { return gAllocations.load(std::memory_order_relaxed); }
}   // namespace testing_support

void* operator new(std::size_t n) { return Allocate(n, alignof(std::max_align_t)); }
void* operator new[](std::size_t n) { return Allocate(n, alignof(std::max_align_t)); }
void* operator new(std::size_t n, std::align_val_t a) { return Allocate(n, std::size_t(a)); }
void* operator new[](std::size_t n, std::align_val_t a) { return Allocate(n, std::size_t(a)); }
// The helper reports failure by throwing, so the nothrow forms turn that into null.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return Allocate(n, alignof(std::max_align_t));
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return Allocate(n, alignof(std::max_align_t));
    } catch (...) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
