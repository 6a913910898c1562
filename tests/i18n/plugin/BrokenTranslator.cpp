// A translation library that offers only one direction, for the missing-export failure.

#include <cstddef>
#include <cstdlib>
#include <cstring>

extern "C" __attribute__((visibility("default"))) char* GBtoBIG5(const char* text, std::size_t length) {
    auto* copy = static_cast<char*>(std::malloc(length + 1));
    if (copy) {
        std::memcpy(copy, text, length);
        copy[length] = '\0';
    }
    return copy;
}
