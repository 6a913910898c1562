/*
 * Turns a Variant into a flat byte string and back. Encoding walks the value twice: TSizer refuses
 * what cannot be written and adds up the exact length, then TWriter fills a buffer of that length
 * without bounds checks. Decoding walks the packet once with TReader, which compares lengths and
 * counts with the bytes left before it uses them, and reports the offset of a failure. A packet is
 * a header followed by one tagged value, and array elements are tagged values in turn. The sizes
 * in TSizer must match what TWriter emits for the same kind.
 */
#include "platform/VariantCodec.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

namespace kvt {

namespace {

constexpr char Magic[4] = {'K', 'V', 'T', 'V'};
// Magic has no terminating zero, so this is 4 letters plus the version byte, 5 in all.
constexpr std::size_t HeaderSize = sizeof Magic + 1;

// Tags equal the kind codes where those fit in one byte. varString (0x0100) and varArray (0x2000)
// do not, so they get 0x10 and 0x20. Changing a value makes existing packets unreadable.
enum TTag : unsigned char {
    tagEmpty = 0x00,
    tagNull = 0x01,
    tagInteger = 0x03,
    tagDouble = 0x05,
    tagDate = 0x07,
    tagWide = 0x08,
    tagBoolean = 0x0B,
    tagAnsi = 0x10,
    tagArray = 0x20,
};

// Prints the low byte only, as two digits: 42 gives "0x2A".
std::string Hex(unsigned v) {
    static const char digits[] = "0123456789ABCDEF";
    std::string s = "0x";
    s += digits[(v >> 4) & 0xF];
    s += digits[v & 0xF];
    return s;
}

// ---- Writing --------------------------------------------------------------------------------

// The first pass checks that the value can be written and sizes the buffer, so the second
// pass writes without growing or failing half-way.
class TSizer {
  public:
    // Returns the encoded length including the tag byte. depth is the number of arrays around v, 0
    // for the outermost value.
    std::size_t Size(const Variant& v, int depth) {
        switch (v.VarType()) {
            case varEmpty:
            case varNull:
                return 1;
            case varBoolean:
                return 2;
            case varInteger:
                return 5;
            case varDouble:
            case varDate:
                return 9;
            case varString:
            case varOleStr: {
                const std::size_t len = v.TextRef().size();
                if (len > std::numeric_limits<std::uint32_t>::max())
                    throw EVariantCodecError("Cannot encode variant: a string of " + std::to_string(len) +
                                             " bytes is longer than a packet can hold");
                // Tag, 32-bit length, then the bytes: "abc" takes 8.
                return 5 + len;
            }
            case varDispatch:
                throw EVariantCodecError("Cannot encode variant: a dispatch object cannot leave its process");
            case varArray:
                return ArraySize(v.Array(), depth + 1);
            // Reached by varVariant, for one, which has a kind code but no tag.
            default:
                throw EVariantCodecError("Cannot encode variant of type (" + Variant::TypeName(v.VarType()) +
                                         ")");
        }
    }

  private:
    // Checks the shape of one array, then sizes its elements through Size, which comes back here
    // for nested arrays.
    std::size_t ArraySize(const TVarArray& a, int depth) {
        if (depth > MaxVariantNesting)
            throw EVariantCodecError("Cannot encode variant: arrays nest deeper than " +
                                     std::to_string(MaxVariantNesting) + " levels");
        if (a.Bounds.empty() || a.Bounds.size() > 2)
            throw EVariantCodecError("Cannot encode variant: an array has " +
                                     std::to_string(a.Bounds.size()) + " dimensions");
        std::uint64_t expected = 1;
        for (const TVarBound& b : a.Bounds) {
            // Widened to 64 bits, because High - Low + 1 can overflow an int. Bounds 0..-1 give 0,
            // a valid empty array; 0..-2 give -1 and are refused.
            const std::int64_t count = static_cast<std::int64_t>(b.High) - b.Low + 1;
            if (count < 0)
                throw EVariantCodecError("Cannot encode variant: invalid array bounds " +
                                         std::to_string(b.Low) + ".." + std::to_string(b.High));
            expected *= static_cast<std::uint64_t>(count);
        }
        // TWriter emits the bounds and the items separately, and the reader takes the item count
        // from the bounds, so a mismatch would shift everything after it.
        if (expected != a.Items.size())
            throw EVariantCodecError("Cannot encode variant: an array holds " +
                                     std::to_string(a.Items.size()) + " elements where its bounds give " +
                                     std::to_string(expected));
        FElements += a.Items.size();
        if (FElements > MaxVariantElements)
            throw EVariantCodecError("Cannot encode variant: more than " +
                                     std::to_string(MaxVariantElements) + " array elements");
        // Tag and dimension count, then two 32-bit bounds per dimension. A one-dimensional array
        // of three integers takes 2 + 8 + 3 * 5 = 25 bytes.
        std::size_t size = 2 + 8 * a.Bounds.size();
        for (const Variant& item : a.Items) size += Size(item, depth);
        return size;
    }

    // Total over all arrays of the value, nested ones included, so use a fresh sizer for each
    // encoding.
    std::size_t FElements = 0;
};

// Writes at a moving pointer and never checks for the end: the buffer must have the length TSizer
// returned for the same, unchanged value.
class TWriter {
  public:
    explicit TWriter(char* out) : FOut(out) {}

    void Value(const Variant& v) {
        switch (v.VarType()) {
            case varEmpty:
                Byte(tagEmpty);
                break;
            case varNull:
                Byte(tagNull);
                break;
            case varBoolean:
                Byte(tagBoolean);
                Byte(v.AsBoolean() ? 1 : 0);
                break;
            case varInteger:
                Byte(tagInteger);
                // The cast keeps the bit pattern, so -1 goes out as four FF bytes and the reader's
                // cast back restores the sign.
                U32(static_cast<std::uint32_t>(v.AsInteger()));
                break;
            case varDouble:
            case varDate:
                Byte(v.VarType() == varDate ? tagDate : tagDouble);
                U64(std::bit_cast<std::uint64_t>(v.AsFloat()));
                break;
            case varString:
            case varOleStr: {
                const std::string& text = v.TextRef();
                Byte(v.VarType() == varString ? tagAnsi : tagWide);
                // The cast loses nothing, since TSizer refused lengths over 32 bits.
                U32(static_cast<std::uint32_t>(text.size()));
                std::memcpy(FOut, text.data(), text.size());
                FOut += text.size();
                break;
            }
            default: {  // arrays; everything else was refused while sizing
                const TVarArray& a = v.Array();
                Byte(tagArray);
                Byte(static_cast<unsigned char>(a.Bounds.size()));
                for (const TVarBound& b : a.Bounds) {
                    U32(static_cast<std::uint32_t>(b.Low));
                    U32(static_cast<std::uint32_t>(b.High));
                }
                for (const Variant& item : a.Items) Value(item);
                break;
            }
        }
    }

    void Raw(const void* p, std::size_t n) {
        std::memcpy(FOut, p, n);
        FOut += n;
    }
    void Byte(unsigned char b) { *FOut++ = static_cast<char>(b); }

  private:
    // Bytes go to a local buffer first: a store through char* could alias FOut and keep it in memory.
    void U32(std::uint32_t v) {
        unsigned char b[4];
        // Shifting puts the low byte first whatever the host's byte order: 0x01020304 becomes 04
        // 03 02 01.
        for (int i = 0; i < 4; ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
        Raw(b, sizeof b);
    }
    void U64(std::uint64_t v) {
        unsigned char b[8];
        for (int i = 0; i < 8; ++i) b[i] = static_cast<unsigned char>(v >> (8 * i));
        Raw(b, sizeof b);
    }

    char* FOut;
};

// ---- Reading --------------------------------------------------------------------------------

class TReader {
  public:
    explicit TReader(std::string_view in) : FIn(in) {}

    // Must run before Value, as it leaves FPos on the first tag. The size test comes first so that
    // memcmp cannot read past the end.
    void Header() {
        if (FIn.size() < HeaderSize)
            Fail("truncated: " + std::to_string(FIn.size()) + " bytes cannot hold the " +
                 std::to_string(HeaderSize) + "-byte header");
        if (std::memcmp(FIn.data(), Magic, sizeof Magic) != 0) Fail("not a variant packet (bad magic)");
        FPos = sizeof Magic;
        const unsigned version = Byte();
        if (version != VariantCodecVersion) {
            // Byte has already moved on; stepping back makes the error name the version byte's own
            // offset.
            FPos = sizeof Magic;
            Fail("unknown version " + std::to_string(version));
        }
    }

    // Reads one tagged value and leaves FPos just past it. Arrays call back here for their
    // elements.
    Variant Value(int depth) {
        const std::size_t at = FPos;
        const unsigned tag = Byte();
        switch (tag) {
            case tagEmpty:
                return Variant();
            case tagNull:
                return Variant::Null();
            case tagInteger:
                return Variant(static_cast<int>(U32()));
            case tagDouble:
                return Variant(std::bit_cast<double>(U64()));
            case tagDate:
                return Variant::FromDate(std::bit_cast<double>(U64()));
            case tagBoolean: {
                const std::size_t byteAt = FPos;
                const unsigned b = Byte();
                // Accepting only 0 and 1 gives a Boolean a single encoding per value.
                if (b > 1) {
                    FPos = byteAt;
                    Fail("invalid Boolean byte " + Hex(b));
                }
                return Variant(b == 1);
            }
            case tagWide:
            case tagAnsi: {
                std::string text = Text();
                return tag == tagWide ? Variant::FromWide(std::move(text))
                                      : Variant::FromAnsi(std::move(text));
            }
            case tagArray:
                return Array(depth + 1, at);
            default:
                FPos = at;
                Fail("unknown kind tag " + Hex(tag));
        }
    }

    void End() {
        if (FPos != FIn.size()) Fail(std::to_string(FIn.size() - FPos) + " trailing bytes after the value");
    }

  private:
    // Reports the current FPos, so callers first move it back to the start of the field at fault.
    [[noreturn]] void Fail(const std::string& reason) const {
        throw EVariantCodecError("Invalid variant packet at offset " + std::to_string(FPos) + ": " + reason);
    }

    // Cannot wrap below zero, because FPos advances only after a check that the bytes are there.
    std::size_t Remaining() const { return FIn.size() - FPos; }

    void Need(std::size_t n, const char* what) {
        if (Remaining() < n)
            Fail(std::string("truncated: ") + what + " needs " + std::to_string(n) + " bytes, " +
                 std::to_string(Remaining()) + " remain");
    }

    unsigned Byte() {
        Need(1, "a byte");
        // Plain char may be signed; without the cast a byte FF would become a huge unsigned number
        // instead of 255.
        return static_cast<unsigned char>(FIn[FPos++]);
    }

    std::uint32_t U32() {
        Need(4, "a 32-bit field");
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(static_cast<unsigned char>(FIn[FPos++])) << (8 * i);
        return v;
    }

    std::uint64_t U64() {
        Need(8, "a 64-bit field");
        std::uint64_t v = 0;
        for (int i = 0; i < 8; ++i)
            v |= static_cast<std::uint64_t>(static_cast<unsigned char>(FIn[FPos++])) << (8 * i);
        return v;
    }

    std::string Text() {
        const std::size_t lengthAt = FPos;
        const std::uint32_t len = U32();
        // Must precede substr, which would quietly return a shorter text and let FPos run past the
        // end.
        if (len > Remaining()) {
            const std::size_t remaining = Remaining();
            FPos = lengthAt;
            Fail("string length " + std::to_string(len) + " exceeds the remaining " +
                 std::to_string(remaining) + " bytes");
        }
        std::string text(FIn.substr(FPos, len));
        FPos += len;
        return text;
    }

    // at is the offset of the array's tag byte, used for errors about the array as a whole.
    Variant Array(int depth, std::size_t at) {
        // Limits the recursion between Value and Array, so a deeply nested packet cannot exhaust
        // the stack.
        if (depth > MaxVariantNesting) {
            FPos = at;
            Fail("arrays nest deeper than " + std::to_string(MaxVariantNesting) + " levels");
        }
        const std::size_t dimsAt = FPos;
        const unsigned dims = Byte();
        if (dims < 1 || dims > 2) {
            FPos = dimsAt;
            Fail("an array has " + std::to_string(dims) + " dimensions (1 or 2 expected)");
        }
        TVarArray a;
        a.Bounds.resize(dims);
        std::uint64_t total = 1;
        for (TVarBound& b : a.Bounds) {
            const std::size_t boundsAt = FPos;
            b.Low = static_cast<int>(U32());
            b.High = static_cast<int>(U32());
            const std::int64_t count = static_cast<std::int64_t>(b.High) - b.Low + 1;
            // Keeps the count within an int, which TVarBound::Count returns: 0..2147483647 is
            // refused. It also keeps the product of two dimensions within 64 bits.
            if (count < 0 || count > std::numeric_limits<int>::max()) {
                FPos = boundsAt;
                Fail("invalid array bounds " + std::to_string(b.Low) + ".." + std::to_string(b.High));
            }
            total *= static_cast<std::uint64_t>(count);
        }
        // Subtracting is safe because FElements never passes the limit.
        if (total > MaxVariantElements - FElements) {
            FPos = at;
            Fail("element count " + std::to_string(total) + " takes the packet over " +
                 std::to_string(MaxVariantElements) + " elements");
        }
        // Every element takes at least its tag byte, so a count the rest cannot hold is a lie.
        if (total > Remaining()) {
            const std::size_t remaining = Remaining();
            FPos = at;
            Fail("element count " + std::to_string(total) + " exceeds the remaining " +
                 std::to_string(remaining) + " bytes");
        }
        // Added before the elements are read, so nested arrays are checked against what their
        // parents already claimed.
        FElements += static_cast<std::size_t>(total);
        a.Items.reserve(static_cast<std::size_t>(total));
        for (std::uint64_t i = 0; i < total; ++i) a.Items.push_back(Value(depth));
        return Variant::FromArray(std::move(a));
    }

    // Only a view: the packet's bytes must outlive the reader.
    std::string_view FIn;
    std::size_t FPos = 0;
    std::size_t FElements = 0;
};

}  // namespace

// Sizing throws before the buffer is allocated, so a refused value yields no partial packet.
std::string EncodeVariant(const Variant& value) {
    TSizer sizer;
    const std::size_t size = HeaderSize + sizer.Size(value, 0);
    std::string out(size, '\0');
    TWriter writer(out.data());
    writer.Raw(Magic, sizeof Magic);
    writer.Byte(VariantCodecVersion);
    writer.Value(value);
    return out;
}

// The whole packet must be one value: End rejects leftover bytes, and a failure at any step throws
// instead of returning part of the value.
Variant DecodeVariant(std::string_view packet) {
    TReader reader(packet);
    reader.Header();
    Variant out = reader.Value(0);
    reader.End();
    return out;
}

}  // namespace kvt
