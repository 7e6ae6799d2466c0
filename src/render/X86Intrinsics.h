#pragma once

// The x86 vector intrinsics. GCC 12 warns that the unmasked AVX-512 ones read
// an uninitialised source: they pass an undefined vector that their full mask
// never reads.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop
