/*
 * Checks that variants survive encoding to bytes and back, that the byte layout stays fixed, and
 * that bad input is refused with a fitting reason. Small helpers assemble packets by hand,
 * independent of the encoder, so an error made alike in EncodeVariant and DecodeVariant still
 * shows up. One sample packet of nested arrays serves the round trip, the bounds check and the
 * truncation test. The last tests cover the nesting limit on both sides and the values the encoder
 * must refuse.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "platform/Dispatch.h"
#include "platform/VariantCodec.h"

using namespace kvt;

namespace {

// Four magic bytes followed by format version 1.
std::string Header() {
    return std::string("KVTV\x01", 5);
}

// Writes the low byte first: 1000 is 0x3E8 and becomes E8 03 00 00. The cast to unsigned makes the
// shifts of negative values plain bit moves, so -1 becomes four FF bytes.
std::string I32(std::int32_t v) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(static_cast<std::uint32_t>(v) >> (8 * i));
    return s;
}

// Builds the byte with an explicit length, so Byte(0) really adds a NUL where a string literal
// would end.
std::string Byte(unsigned b) {
    return std::string(1, static_cast<char>(b));
}

// A small job packet: environment 1..4 of mixed kinds, [caption, name] pairs and values with
// nested, odd-bounded and two-dimensional arrays.
Variant SamplePacket() {
    // Slots 1 to 6 each hold a different case. Slot 1 is wide text and slot 5 ANSI text, which
    // lets a later test see that the two kinds stay apart.
    Variant env = VarArrayCreate({{1, 6}});
    env[1] = Variant("BNKR07");
    env[2] = Variant(14);
    // With day 0 at 1899-12-30, this is noon on 2024-01-01; the fraction must survive too.
    env[3] = Variant::FromDate(45292.5);
    env[4] = Variant(true);
    env[5] = Variant::FromAnsi("R");
    env[6] = Variant("");
    Variant captions = VarArrayCreate({{1, 2}});
    captions[1] = VarArrayOf({Variant("日期范围"), Variant("spDate")});
    captions[2] = VarArrayOf({Variant("银行帐号"), Variant("spAcct")});
    // Two rows by three columns give six elements. Only two are assigned, so the packet also
    // carries four Empty elements.
    Variant grid = VarArrayCreate({{-3, -2}, {7, 9}});
    grid.At(-3, 7) = Variant(-1.25);
    grid.At(-2, 9) = Variant::Null();
    Variant values = VarArrayCreate({{1, 3}});
    values[1] = VarArrayOf({Variant("20240101"), Variant("20241231")});
    values[2] = grid;
    // High is low - 1, so the array has no elements but still has bounds to preserve.
    values[3] = VarArrayCreate({{10, 9}});
    return VarArrayOf({env, captions, values});
}

TEST(VariantCodec, EveryKindRoundTrips) {
    // The arrays at both ends of the int range catch overflow in counting or looping over bounds.
    // {5,4} by {0,3} has 0 x 4 = 0 elements. The text with an embedded NUL must keep all three
    // bytes, and NaN can be listed because variant equality treats two NaNs as equal.
    const Variant cases[] = {
        Variant(),
        Variant::Null(),
        Variant(0),
        Variant(std::numeric_limits<int>::min()),
        Variant(std::numeric_limits<int>::max()),
        Variant(1.5),
        Variant(-0.0),
        Variant(std::numeric_limits<double>::infinity()),
        Variant(std::nan("")),
        Variant::FromDate(45292.75),
        Variant(true),
        Variant(false),
        Variant(""),
        Variant("银行帐户 ¥"),
        Variant(std::string("a\0b", 3)),
        Variant::FromAnsi("BNKR07"),
        Variant::FromAnsi(std::string("\xB0\xA1\xFF", 3)),  // bytes are kept as they are
        VarArrayOf({}),
        VarArrayCreate({{std::numeric_limits<int>::max(), std::numeric_limits<int>::max()}}),
        VarArrayCreate({{std::numeric_limits<int>::min(), std::numeric_limits<int>::min() + 1}}),
        VarArrayCreate({{5, 4}, {0, 3}}),
        SamplePacket(),
    };
    for (const Variant& v : cases) {
        const std::string bytes = EncodeVariant(v);
        const Variant back = DecodeVariant(bytes);
        EXPECT_EQ(back, v) << Variant::TypeName(v.VarType());
        // Comparing bytes as well catches losses that equality hides, such as the sign of -0.0.
        EXPECT_EQ(EncodeVariant(back), bytes);
    }
    // Equality treats -0.0 as 0.0; the bits must still survive.
    EXPECT_TRUE(std::signbit(DecodeVariant(EncodeVariant(Variant(-0.0))).AsFloat()));
}

TEST(VariantCodec, LayoutIsFixedLittleEndian) {
    // After the five header bytes come one kind tag and then the payload, here the integer with
    // its lowest byte first.
    EXPECT_EQ(EncodeVariant(Variant(0x01020304)), Header() + "\x03\x04\x03\x02\x01");
    EXPECT_EQ(EncodeVariant(Variant::FromAnsi("ab")), Header() + Byte(0x10) + I32(2) + "ab");
    EXPECT_EQ(EncodeVariant(Variant("ab")), Header() + Byte(0x08) + I32(2) + "ab");
    EXPECT_EQ(EncodeVariant(Variant(true)), Header() + Byte(0x0B) + Byte(1));
    // 1.0 is 0x3FF0000000000000 as an IEEE double, so its last two bytes here are F0 3F. The
    // explicit length 8 is needed because the literal starts with NULs.
    EXPECT_EQ(EncodeVariant(Variant(1.0)), Header() + Byte(0x05) + std::string("\0\0\0\0\0\0\xF0\x3F", 8));
    Variant a = VarArrayCreate({{1, 1}});
    a[1] = Variant::Null();
    // Tag, number of dimensions, low and high bound, then the elements, each with its own tag: 5 +
    // 1 + 1 + 4 + 4 + 1 = 16 bytes.
    EXPECT_EQ(EncodeVariant(a), Header() + Byte(0x20) + Byte(1) + I32(1) + I32(1) + Byte(0x01));
}

TEST(VariantCodec, DecodedArraysKeepBoundsAndKinds) {
    const Variant back = DecodeVariant(EncodeVariant(SamplePacket()));
    EXPECT_EQ(VarArrayLowBound(back[0], 1), 1);
    EXPECT_EQ(VarArrayHighBound(back[0], 1), 6);
    EXPECT_EQ(back[0][5].VarType(), varString);
    EXPECT_EQ(back[0][1].VarType(), varOleStr);
    EXPECT_EQ(back[0][3].VarType(), varDate);
    // The outer array and the pairs count from 0, the caption list from 1, so this is the caption
    // of the second pair.
    EXPECT_EQ(back[1][2][0].AsString(), "银行帐号");
    const Variant& grid = back[2][2];
    EXPECT_EQ(grid.DimCount(), 2);
    EXPECT_EQ(grid.Bound(1), (TVarBound{-3, -2}));
    EXPECT_EQ(grid.Bound(2), (TVarBound{7, 9}));
    EXPECT_DOUBLE_EQ(grid.At(-3, 7).AsFloat(), -1.25);
    EXPECT_TRUE(grid.At(-2, 9).IsNull());
    // An empty array comes back with its own bounds, not reduced to 0..-1.
    EXPECT_EQ(back[2][3].Bound(), (TVarBound{10, 9}));
}

TEST(VariantCodec, EveryTruncationThrows) {
    const std::string bytes = EncodeVariant(SamplePacket());
    // Stops one byte short of the full packet, which is valid. No shorter prefix may pass as a
    // complete value.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        EXPECT_THROW((void)DecodeVariant(std::string_view(bytes).substr(0, n)), EVariantCodecError) << n;
    }
}

TEST(VariantCodec, MalformedPacketsThrowWithTheirReason) {
    // Bounds 0..0 promise exactly one element, so the byte that follows is read as that element's
    // tag.
    const std::string arrayOf1 = Byte(0x20) + Byte(1) + I32(0) + I32(0);
    struct TCase {
        const char* Name;
        std::string Bytes;
        // Only a part of the message has to match, so the wording around it may change.
        const char* Reason;
    };
    // The magic and version literals end at their NUL when converted, leaving five-byte headers.
    // Bounds 5..3 fail because 3 is below 5 - 1. A count of 1000 cannot fit in one remaining byte,
    // as each element needs at least a tag. Two dimensions of 65536 multiply to 4294967296, which
    // would wrap to 0 in 32 bits, so the limit must be checked in a wider type or before
    // multiplying.
    const TCase cases[] = {
        {"empty input", "", "truncated"},
        {"bad magic", "KVTX\x01\x00", "bad magic"},
        {"unknown version", "KVTV\x02\x00", "unknown version 2"},
        {"header only", Header(), "truncated"},
        {"unknown tag", Header() + Byte(0x42), "unknown kind tag 0x42"},
        {"dispatch tag", Header() + Byte(0x09), "unknown kind tag 0x09"},
        {"trailing byte", Header() + Byte(0x00) + Byte(0x00), "1 trailing bytes"},
        {"Boolean byte 2", Header() + Byte(0x0B) + Byte(2), "invalid Boolean byte 0x02"},
        {"short integer", Header() + Byte(0x03) + "\x01\x02", "truncated"},
        {"string longer than input", Header() + Byte(0x08) + I32(6) + "abc",
         "string length 6 exceeds the remaining 3"},
        {"string length near 4 GiB", Header() + Byte(0x10) + I32(-1), "string length 4294967295"},
        {"no dimensions", Header() + Byte(0x20) + Byte(0), "0 dimensions"},
        {"three dimensions", Header() + Byte(0x20) + Byte(3), "3 dimensions"},
        {"high below low - 1", Header() + Byte(0x20) + Byte(1) + I32(5) + I32(3),
         "invalid array bounds 5..3"},
        {"whole int range",
         Header() + Byte(0x20) + Byte(1) + I32(std::numeric_limits<int>::min()) +
             I32(std::numeric_limits<int>::max()),
         "invalid array bounds"},
        {"count beyond input", Header() + Byte(0x20) + Byte(1) + I32(1) + I32(1000) + Byte(0x00),
         "element count 1000 exceeds the remaining 1 bytes"},
        {"count beyond the element limit",
         Header() + Byte(0x20) + Byte(2) + I32(0) + I32(65535) + I32(0) + I32(65535),
         "over 16777216 elements"},
        {"bad element inside an array", Header() + arrayOf1 + Byte(0x77), "unknown kind tag 0x77"},
    };
    for (const TCase& c : cases) {
        // A plain try block is used because the message must be examined; an exception of another
        // type escapes and fails the test.
        try {
            (void)DecodeVariant(c.Bytes);
            ADD_FAILURE() << c.Name << ": accepted";
        } catch (const EVariantCodecError& e) {
            EXPECT_NE(std::string(e.what()).find(c.Reason), std::string::npos) << c.Name << ": " << e.what();
        }
    }
}

TEST(VariantCodec, NestingIsLimited) {
    // One array level takes ten bytes and holds a single element, which is the next level.
    const std::string level = Byte(0x20) + Byte(1) + I32(0) + I32(0);
    std::string atLimit = Header();
    for (int i = 0; i < MaxVariantNesting; ++i) atLimit += level;
    // Exactly MaxVariantNesting arrays around an integer are still accepted; the outermost one has
    // one dimension.
    EXPECT_EQ(DecodeVariant(atLimit + Byte(0x03) + I32(9)).DimCount(), 1);

    // Far deeper than the limit: must fail cleanly, not exhaust the stack.
    std::string tooDeep = Header();
    for (int i = 0; i < 100000; ++i) tooDeep += level;
    // The innermost element makes the packet complete, so depth is the only reason left to refuse
    // it.
    tooDeep += Byte(0x00);
    try {
        (void)DecodeVariant(tooDeep);
        ADD_FAILURE() << "accepted";
    } catch (const EVariantCodecError& e) {
        EXPECT_NE(std::string(e.what()).find("nest deeper than 64"), std::string::npos) << e.what();
    }

    Variant deep(1);
    for (int i = 0; i < MaxVariantNesting; ++i) deep = VarArrayOf({deep});
    EXPECT_EQ(DecodeVariant(EncodeVariant(deep)), deep);
    // One more level passes the limit. The encoder refuses it as well, so it never writes a packet
    // that the decoder would reject for its depth.
    deep = VarArrayOf({deep});
    EXPECT_THROW((void)EncodeVariant(deep), EVariantCodecError);
}

TEST(VariantCodec, ValuesThatCannotLeaveTheProcessAreRefused) {
    class TNoCalls : public IDispatch {
      public:
        Variant Invoke(std::string_view, TInvokeKind, std::vector<Variant>&) override { return Variant(); }
        bool HasMember(std::string_view) const override { return false; }
    };
    const IDispatchPtr dispatch = std::make_shared<TNoCalls>();
    // The dispatch object sits inside an array, so the encoder has to check elements and not just
    // the outer value.
    try {
        (void)EncodeVariant(VarArrayOf({Variant(1), Variant(dispatch)}));
        ADD_FAILURE() << "accepted";
    } catch (const EVariantCodecError& e) {
        EXPECT_NE(std::string(e.what()).find("dispatch"), std::string::npos) << e.what();
    }
    // An array whose items no longer match its bounds is refused, not written half-way.
    Variant broken = VarArrayOf({Variant(1), Variant(2)});
    // Array() gives access to the stored array itself: the bounds still say 0..1 while one item
    // remains.
    broken.Array().Items.pop_back();
    EXPECT_THROW((void)EncodeVariant(broken), EVariantCodecError);
}

}  // namespace
