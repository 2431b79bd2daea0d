/*
 * Tests for AVX once, since a processor without it cannot execute vzeroupper.
 */
#include "platform/VectorUnits.h"

void ResetVectorUnits()
{
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    static const bool wide = __builtin_cpu_supports("avx");
    if (wide)
        __asm__ volatile("vzeroupper");
#endif
}
