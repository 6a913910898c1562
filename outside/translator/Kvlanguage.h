#pragma once
// The GB/Big5 translation library: simplified-to-traditional and traditional-to-simplified
// conversion of UTF-8 texts. Each conversion returns a new text that the caller gives back through
// KvlanguageFree, or NULL when the text could not be converted (no conversion data, bad input).

#include <stddef.h>

#define KVLANGUAGE_EXPORT __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

KVLANGUAGE_EXPORT char* GBtoBIG5(const char* text, size_t length);
KVLANGUAGE_EXPORT char* BIG5toGB(const char* text, size_t length);
KVLANGUAGE_EXPORT void KvlanguageFree(char* text);

#ifdef __cplusplus
}
#endif
