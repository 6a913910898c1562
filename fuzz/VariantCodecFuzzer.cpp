// Any accepted packet must survive a round trip unchanged: the encoding has one form per value,
// so re-encoding gives back the very bytes that were read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/VariantCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    kvt::Variant first;
    try {
        first = kvt::DecodeVariant(input);
    } catch (const kvt::EVariantCodecError&) {
        return 0;
    }
    std::string encoded;
    kvt::Variant second;
    try {
        encoded = kvt::EncodeVariant(first);
        second = kvt::DecodeVariant(encoded);
    } catch (const kvt::EVariantCodecError&) {
        std::abort();  // a decoded value must always be encodable and its encoding decodable
    }
    if (!(first == second) || encoded != input) std::abort();
    return 0;
}
