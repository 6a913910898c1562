#include "platform/CodePage.h"

#include <iconv.h>

#include <cerrno>
#include <map>
#include <utility>
#include <vector>

#include "platform/SystemInfo.h"

namespace kvt {

namespace {

constexpr int cpUtf8 = 65001;

// iconv names per code page, best first: some C libraries know only one of them.
std::vector<const char*> CharsetNames(int codePage) {
    switch (codePage) {
        case 936:
            return {"CP936", "GBK"};
        case 950:
            return {"CP950", "BIG5"};
        case 437:
            return {"CP437", "IBM437"};
        default:
            return {};
    }
}

[[noreturn]] void ThrowUnknown(int codePage) {
    throw ECodePageError("Unknown code page " + std::to_string(codePage));
}

enum class TDirection { Encode, Decode };

// Opening a converter costs far more than a short conversion, so each thread keeps its own.
class TConverterCache {
  public:
    ~TConverterCache() {
        for (auto& [key, cd] : FConverters) iconv_close(cd);
    }

    iconv_t Get(int codePage, TDirection dir) {
        const auto key = std::make_pair(codePage, dir);
        if (auto it = FConverters.find(key); it != FConverters.end()) {
            iconv(it->second, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
            return it->second;
        }
        const auto names = CharsetNames(codePage);
        if (names.empty()) ThrowUnknown(codePage);
        for (const char* name : names) {
            iconv_t cd = dir == TDirection::Encode ? iconv_open(name, "UTF-8") : iconv_open("UTF-8", name);
            if (cd != reinterpret_cast<iconv_t>(-1)) {
                FConverters.emplace(key, cd);
                return cd;
            }
        }
        throw ECodePageError("Cannot open a converter for code page " + std::to_string(codePage));
    }

  private:
    std::map<std::pair<int, TDirection>, iconv_t> FConverters;
};

iconv_t Converter(int codePage, TDirection dir) {
    thread_local TConverterCache cache;
    return cache.Get(codePage, dir);
}

// Length of the well-formed UTF-8 sequence at s[i], or 0 when the bytes there are not one
// (overlong forms, surrogates and values above U+10FFFF included).
std::size_t Utf8SequenceLength(std::string_view s, std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    if (c < 0x80) return 1;
    std::size_t len;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    if (i + len > s.size()) return 0;
    if (b(i + 1) < lo || b(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < len; ++k)
        if ((b(i + k) & 0xC0) != 0x80) return 0;
    return len;
}

// Bytes at s[i] that form no character but belong together: a lead byte with the continuation
// bytes that could still have followed it (a cut-off character), else the single byte.
std::size_t BrokenSequenceLength(std::string_view s, std::size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t need;
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        need = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        need = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        need = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 1;
    }
    std::size_t len = 1;
    while (len < need && i + len < s.size()) {
        const auto b = static_cast<unsigned char>(s[i + len]);
        if (len == 1 ? (b < lo || b > hi) : (b & 0xC0) != 0x80) break;
        ++len;
    }
    return len;
}

// Valid UTF-8 passes unchanged; each broken sequence becomes one "?".
std::string SanitizeUtf8(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t len = Utf8SequenceLength(s, i);
        if (len == 0) {
            out += '?';
            i += BrokenSequenceLength(s, i);
        } else {
            out.append(s.substr(i, len));
            i += len;
        }
    }
    return out;
}

// How many input bytes one bad character takes, so that each becomes a single "?".
using TSkipRule = std::size_t (*)(std::string_view in, std::size_t pos);

std::size_t SkipUtf8Character(std::string_view in, std::size_t pos) {
    const std::size_t len = Utf8SequenceLength(in, pos);
    return len == 0 ? BrokenSequenceLength(in, pos) : len;
}

// In the double-byte pages a lead byte followed by a trail byte is one character even when the
// pair maps to nothing; swallowing only the lead would turn the trail into a stray ASCII letter.
std::size_t SkipDoubleByteCharacter(std::string_view in, std::size_t pos) {
    const auto lead = static_cast<unsigned char>(in[pos]);
    if (lead >= 0x81 && lead <= 0xFE && pos + 1 < in.size()) {
        const auto trail = static_cast<unsigned char>(in[pos + 1]);
        if (trail >= 0x40 && trail <= 0xFE && trail != 0x7F) return 2;
    }
    return 1;
}

std::size_t SkipOneByte(std::string_view, std::size_t) {
    return 1;
}

std::string Convert(iconv_t cd, std::string_view in, TSkipRule skip) {
    std::string out;
    out.resize(in.size() * 2 + 16);
    std::size_t used = 0;
    std::size_t pos = 0;
    while (pos < in.size()) {
        char* src = const_cast<char*>(in.data() + pos);
        std::size_t srcLeft = in.size() - pos;
        char* dst = out.data() + used;
        std::size_t dstLeft = out.size() - used;
        const std::size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        const int err = errno;
        used = static_cast<std::size_t>(dst - out.data());
        pos = static_cast<std::size_t>(src - in.data());
        if (rc != static_cast<std::size_t>(-1)) break;
        if (err == E2BIG) {
            out.resize(out.size() * 2);
            continue;
        }
        // EILSEQ: a character the target lacks or bytes that are no character;
        // EINVAL: the input ends inside a character. Either way one "?" stands for it.
        if (out.size() - used < 1) out.resize(out.size() * 2);
        out[used++] = '?';
        if (err == EINVAL) break;
        pos += skip(in, pos);
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    // Flush a stateful converter's pending shift sequence.
    for (;;) {
        char* dst = out.data() + used;
        std::size_t dstLeft = out.size() - used;
        const std::size_t rc = iconv(cd, nullptr, nullptr, &dst, &dstLeft);
        used = static_cast<std::size_t>(dst - out.data());
        if (rc != static_cast<std::size_t>(-1) || errno != E2BIG) break;
        out.resize(out.size() * 2);
    }
    out.resize(used);
    return out;
}

}  // namespace

bool IsKnownCodePage(int codePage) {
    return codePage == cpUtf8 || !CharsetNames(codePage).empty();
}

std::string EncodeToCodePage(std::string_view utf8, int codePage) {
    if (codePage == cpUtf8) return SanitizeUtf8(utf8);
    return Convert(Converter(codePage, TDirection::Encode), utf8, SkipUtf8Character);
}

std::string DecodeFromCodePage(std::string_view bytes, int codePage) {
    if (codePage == cpUtf8) return SanitizeUtf8(bytes);
    const TSkipRule skip = codePage == 437 ? SkipOneByte : SkipDoubleByteCharacter;
    return Convert(Converter(codePage, TDirection::Decode), bytes, skip);
}

std::string RoundTripCodePage(std::string_view utf8, int codePage) {
    return DecodeFromCodePage(EncodeToCodePage(utf8, codePage), codePage);
}

int AnsiByteLength(std::string_view utf8, int codePage) {
    return static_cast<int>(EncodeToCodePage(utf8, codePage).size());
}

int AnsiByteLength(std::string_view utf8) {
    return AnsiByteLength(utf8, SystemCodePage());
}

}  // namespace kvt
