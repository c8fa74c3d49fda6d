// Every malloc of the benchmark's process goes through here, so a benchmark can count those of one
// frame. Include it in one source file of the executable only.
#pragma once

#include <atomic>
#include <cstdlib>

extern "C" void *__libc_malloc(size_t size);
namespace {
std::atomic<long> g_mallocs{0};
}
extern "C" void *malloc(size_t size)
{
    g_mallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
