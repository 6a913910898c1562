#pragma once
// The one binary form in which a variant (a job packet, a server call's arguments) leaves the
// process: over the server connection and into stored packets.
//
// Layout (integers little-endian, fixed width):
//   packet  := "KVTV" version:u8 value          version is 1; nothing may follow the value
//   value   := tag:u8 body
//     0x00 Empty, 0x01 Null                     no body
//     0x03 Integer                              i32
//     0x05 Double, 0x07 Date                    f64 (IEEE 754 bits; a date counts days since 1899-12-30)
//     0x08 wide string, 0x10 byte string        length:u32, then that many bytes (UTF-8 in memory)
//     0x0B Boolean                              u8, 0 False or 1 True
//     0x20 array                                dims:u8 (1 or 2), per dimension low:i32 high:i32
//                                               (high >= low - 1), then the elements in row-major order
// Limits: arrays nest at most MaxVariantNesting deep and a packet holds at most MaxVariantElements
// array elements in all. A dispatch value has no meaning outside its process and is never encoded.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/Variant.h"

namespace kvt {

// A packet that cannot be read (with the reason and the byte offset), or a value that cannot be written.
class EVariantCodecError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

inline constexpr unsigned char VariantCodecVersion = 1;
inline constexpr int MaxVariantNesting = 64;
inline constexpr std::size_t MaxVariantElements = 16u * 1024u * 1024u;

std::string EncodeVariant(const Variant& value);
// Throws EVariantCodecError for anything but one complete, well-formed packet.
Variant DecodeVariant(std::string_view packet);

}  // namespace kvt
