/*
 * Checks that a Variant passed to Format becomes an argument of the kind its value has, and is
 * never converted to suit the specifier.
 */
#include <gtest/gtest.h>

#include "platform/SysUtils.h"
#include "platform/Variant.h"

using namespace kvt;

namespace {

TEST(FormatArg, VariantsTakeTheKindOfTheirValue) {
    EXPECT_EQ(Format("%d|%s|%.1f", {Variant(7), Variant("text"), Variant(2.25)}), "7|text|2.3");
    // A boolean counts as an integer, and a date as a float holding its day number.
    EXPECT_EQ(TFormatArg(Variant(true)).Kind(), TFormatArg::fkInteger);
    EXPECT_EQ(TFormatArg(Variant::FromDate(45000.5)).Kind(), TFormatArg::fkFloat);
    EXPECT_DOUBLE_EQ(TFormatArg(Variant::FromDate(45000.5)).Float(), 45000.5);
    EXPECT_EQ(TFormatArg(Variant::FromAnsi("bytes")).Text(), "bytes");
}

TEST(FormatArg, EmptyAndNullAreTheEmptyString) {
    EXPECT_EQ(Format("[%s]", {Variant()}), "[]");
    EXPECT_EQ(Format("[%s]", {Variant::Null()}), "[]");
}

TEST(FormatArg, AVariantOfTheWrongKindIsAFormatError) {
    // Text made of digits is still text, so "%d" refuses it.
    EXPECT_THROW(Format("%d", {Variant("12")}), EConvertError);
    EXPECT_THROW(Format("%s", {Variant(12)}), EConvertError);
    EXPECT_THROW(Format("%d", {Variant(1.0)}), EConvertError);
}

}  // namespace
