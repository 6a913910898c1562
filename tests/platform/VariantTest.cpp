/*
 * Pins down how Variant picks its kind, converts between kinds, handles arrays, copies, moves and
 * compares. Most tests run a table of values against expected results, and failed conversions must
 * throw EVariantError, in many cases with an exact text. The array tests cover bounds, storage
 * order and resizing, including limits where int arithmetic would overflow. The codec tests lean
 * on the equality rules checked last, for example that two NaNs are equal and that different
 * bounds make different arrays.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "platform/Dispatch.h"
#include "platform/SysUtils.h"
#include "platform/Variant.h"

using namespace kvt;

namespace {

// Enough of a dispatch object to be held by a variant.
class TFakeDispatch : public IDispatch {
  public:
    // The tests look only at the object's identity and the variant's kind, so a call can simply
    // return Empty.
    Variant Invoke(std::string_view, TInvokeKind, std::vector<Variant>&) override { return Variant(); }
    bool HasMember(std::string_view) const override { return false; }
};

TEST(VariantKinds, ConstructorsPickTheKind) {
    struct TCase {
        Variant Value;
        TVarType Type;
    };
    // A 64-bit value stays an integer while it fits 32 bits and otherwise becomes a double:
    // 3000000000 is above 2147483647. All plain text constructors give varOleStr; only FromAnsi
    // gives varString.
    const TCase cases[] = {
        {Variant(), varEmpty},
        {Variant::Null(), varNull},
        {Variant(7), varInteger},
        {Variant(1.5), varDouble},
        {Variant(true), varBoolean},
        {Variant::FromDate(45000), varDate},
        {Variant("a"), varOleStr},
        {Variant(std::string("a")), varOleStr},
        {Variant(std::string_view("a")), varOleStr},
        {Variant::FromWide("a"), varOleStr},
        {Variant::FromAnsi("a"), varString},
        {Variant(static_cast<std::int64_t>(5)), varInteger},
        {Variant(static_cast<std::int64_t>(std::numeric_limits<int>::min())), varInteger},
        {Variant(static_cast<std::int64_t>(3000000000LL)), varDouble},
        {Variant(static_cast<std::int64_t>(-3000000000LL)), varDouble},
        {VarArrayOf({Variant(1)}), varArray},
    };
    for (const TCase& c : cases) EXPECT_EQ(c.Value.VarType(), c.Type) << Variant::TypeName(c.Type);
    // The switch to double loses nothing here, since a double holds whole numbers exactly up to
    // 2^53.
    EXPECT_EQ(Variant(static_cast<std::int64_t>(3000000000LL)).AsFloat(), 3000000000.0);
    // A null character pointer is accepted and reads as empty text.
    EXPECT_EQ(Variant(static_cast<const char*>(nullptr)).AsString(), "");
}

TEST(VariantConversions, AsStringFollowsTheAutomationRules) {
    const double day = EncodeDate(2024, 1, 31);
    struct TCase {
        Variant Value;
        const char* Text;
    };
    // Doubles print in short form, so 0.1 shows no rounding digits and 100.0 no decimals. A date
    // prints its time only when it has one: at midnight the text ends after the day.
    const TCase cases[] = {
        {Variant(), ""},
        {Variant(12), "12"},
        {Variant(-7), "-7"},
        {Variant(1.5), "1.5"},
        {Variant(0.1), "0.1"},
        {Variant(100.0), "100"},
        {Variant(true), "True"},
        {Variant(false), "False"},
        {Variant::FromDate(day), "2024/01/31"},
        {Variant::FromDate(day + EncodeTime(13, 5, 9, 0)), "2024/01/31 13:05:09"},
        {Variant("银行"), "银行"},
        {Variant::FromAnsi("BNKR07"), "BNKR07"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(c.Value.AsString(), c.Text) << Variant::TypeName(c.Value.VarType());
}

TEST(VariantConversions, AsIntegerRoundsHalfToEvenAndReadsTrimmedText) {
    struct TCase {
        Variant Value;
        int Expected;
    };
    // Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. Text follows
    // the same rule after trimming, and "$FF" is read as hexadecimal. True is -1, Empty is 0, and
    // a date rounds its day count, so 45000.6 gives 45001.
    const TCase cases[] = {
        {Variant(), 0},      {Variant(42), 42},           {Variant(true), -1},
        {Variant(false), 0}, {Variant(2.5), 2},           {Variant(3.5), 4},
        {Variant(-2.5), -2}, {Variant(-3.5), -4},         {Variant(2.4999), 2},
        {Variant(2.6), 3},   {Variant(-0.5), 0},          {Variant(" 12 "), 12},
        {Variant("-5"), -5}, {Variant::FromAnsi("7"), 7}, {Variant("2.5"), 2},
        {Variant("3.5"), 4}, {Variant("$FF"), 255},       {Variant::FromDate(45000.6), 45001},
    };
    for (const TCase& c : cases) EXPECT_EQ(c.Value.AsInteger(), c.Expected) << c.Value.AsString();
}

TEST(VariantConversions, AsFloatAsBooleanAndAsDateTime) {
    EXPECT_DOUBLE_EQ(Variant(" 1.25 ").AsFloat(), 1.25);
    EXPECT_DOUBLE_EQ(Variant(3).AsFloat(), 3.0);
    // True is -1 as a float too, in line with AsInteger.
    EXPECT_DOUBLE_EQ(Variant(true).AsFloat(), -1.0);
    EXPECT_DOUBLE_EQ(Variant().AsFloat(), 0.0);

    struct TBoolCase {
        Variant Value;
        bool Expected;
    };
    // Text may be true or false in any case, with blanks around it, or a number. Numbers are true
    // unless zero, and 0.1 is true, so the value must not be rounded to an integer first.
    const TBoolCase bools[] = {
        {Variant("True"), true}, {Variant("tRUE"), true}, {Variant(" false "), false}, {Variant("0"), false},
        {Variant("-1"), true},   {Variant(0), false},     {Variant(5), true},          {Variant(0.0), false},
        {Variant(0.1), true},    {Variant(), false},      {Variant(true), true},
    };
    for (const TBoolCase& c : bools) EXPECT_EQ(c.Value.AsBoolean(), c.Expected) << c.Value.AsString();

    const double day = EncodeDate(2024, 2, 29);
    EXPECT_DOUBLE_EQ(Variant::FromDate(day).AsDateTime(), day);
    // A plain number is taken as a day count without change.
    EXPECT_DOUBLE_EQ(Variant(45000).AsDateTime(), 45000.0);
    EXPECT_DOUBLE_EQ(Variant(45000.25).AsDateTime(), 45000.25);
    EXPECT_DOUBLE_EQ(Variant("2024/02/29").AsDateTime(), day);
    // Six hours are 6/24 = 0.25 of a day. The tolerance allows for rounding when the fraction is
    // added to a large day number.
    EXPECT_NEAR(Variant("2024/02/29 06:00:00").AsDateTime(), day + 0.25, 1e-9);
    EXPECT_NEAR(Variant("2024/02/29 18:30").AsDateTime(), day + EncodeTime(18, 30, 0, 0), 1e-9);
    // A time without a date has day part 0, so noon is 0.5.
    EXPECT_NEAR(Variant("12:00").AsDateTime(), 0.5, 1e-9);
    // A date before 1899-12-30 carries its time away from zero.
    const double early = EncodeDate(1899, 12, 29);
    int h, n, s, ms;
    // 1899-12-29 is day -1, and six o'clock on it is -1.25, not -0.75. DecodeTime must therefore
    // use the size of the fraction, which gives hour 6 again.
    DecodeTime(Variant("1899/12/29 06:00:00").AsDateTime(), h, n, s, ms);
    EXPECT_EQ(h, 6);
    EXPECT_LT(Variant("1899/12/29 06:00:00").AsDateTime(), early);
}

TEST(VariantConversions, FailuresThrowWithThePlatformText) {
    struct TCase {
        // Wrapping the conversion in a function delays it until the try block, so the exception is
        // thrown where it can be caught.
        std::function<void()> Call;
        const char* Message;
    };
    // The text names the source kind and the wanted kind. Empty text does not count as 0 although
    // an Empty variant does, and Null converts to neither text nor integer. A Boolean converts to
    // a float but not to a date.
    const TCase cases[] = {
        {[] { (void)Variant("12x").AsInteger(); },
         "Could not convert variant of type (OleStr) into type (Integer)"},
        {[] { (void)Variant::FromAnsi("").AsInteger(); },
         "Could not convert variant of type (String) into type (Integer)"},
        {[] { (void)Variant::Null().AsString(); },
         "Could not convert variant of type (Null) into type (String)"},
        {[] { (void)Variant::Null().AsInteger(); },
         "Could not convert variant of type (Null) into type (Integer)"},
        {[] { (void)Variant("abc").AsFloat(); },
         "Could not convert variant of type (OleStr) into type (Double)"},
        {[] { (void)Variant("yes").AsBoolean(); },
         "Could not convert variant of type (OleStr) into type (Boolean)"},
        {[] { (void)Variant("2024/13/01").AsDateTime(); },
         "Could not convert variant of type (OleStr) into type (Date)"},
        {[] { (void)Variant(true).AsDateTime(); },
         "Could not convert variant of type (Boolean) into type (Date)"},
        {[] { (void)VarArrayOf({Variant(1)}).AsString(); },
         "Could not convert variant of type (Array of Variant) into type (String)"},
        {[] { (void)Variant(1).AsDispatch(); },
         "Could not convert variant of type (Integer) into type (Dispatch)"},
    };
    for (const TCase& c : cases) {
        try {
            c.Call();
            ADD_FAILURE() << "no exception, expected: " << c.Message;
        } catch (const EVariantError& e) {
            // The whole message must match, so changing its wording breaks this test.
            EXPECT_STREQ(e.what(), c.Message);
        }
    }
    // Values outside 32 bits cannot become an integer, as text or as a double.
    EXPECT_THROW((void)Variant(3e9).AsInteger(), EVariantError);
    // 5000000000 is a valid number but above 2147483647, so it must throw instead of wrapping.
    EXPECT_THROW((void)Variant("5000000000").AsInteger(), EVariantError);
    // NaN has no integer value, and in the next line infinity has no date; both must be caught
    // before any cast.
    EXPECT_THROW((void)Variant(std::nan("")).AsInteger(), EVariantError);
    EXPECT_THROW((void)Variant(std::numeric_limits<double>::infinity()).AsDateTime(), EVariantError);
}

TEST(VariantConversions, VarToStrTakesNullAsEmpty) {
    // AsString throws for Null, so VarToStr is the call to use where Null should read as empty
    // text.
    EXPECT_EQ(VarToStr(Variant::Null()), "");
    EXPECT_EQ(VarToStr(Variant(3)), "3");
}

TEST(VariantDispatch, HoldsTheObjectAndComparesByIdentity) {
    const IDispatchPtr obj = std::make_shared<TFakeDispatch>();
    const Variant v(obj);
    EXPECT_EQ(v.VarType(), varDispatch);
    EXPECT_EQ(v.AsDispatch(), obj);
    // Empty gives a null pointer, whereas an integer variant throws.
    EXPECT_EQ(Variant().AsDispatch(), nullptr);
    const Variant copy = v;
    EXPECT_EQ(copy, v);
    // The three owners are obj, v and copy: a copied variant shares the object instead of cloning
    // it. The pointers returned by AsDispatch above are temporaries and already gone.
    EXPECT_EQ(obj.use_count(), 3);
    EXPECT_THROW((void)v.AsString(), EVariantError);
}

TEST(VariantArrays, BoundsAndIndexChecks) {
    Variant a = VarArrayCreate({{1, 3}});
    EXPECT_EQ(VarArrayDimCount(a), 1);
    EXPECT_EQ(VarArrayLowBound(a, 1), 1);
    EXPECT_EQ(VarArrayHighBound(a, 1), 3);
    // Elements start out Empty until they are assigned.
    EXPECT_TRUE(a[1].IsEmpty());
    a[3] = Variant("c");
    EXPECT_EQ(a[3].AsString(), "c");
    // Besides the two neighbours of 1..3, the ends of the int range are tried, because computing
    // INT_MIN - 1 for the offset would overflow an int.
    for (int bad : {0, 4, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
        try {
            (void)a[bad];
            ADD_FAILURE() << bad;
        } catch (const EVariantError& e) {
            EXPECT_STREQ(e.what(), "Variant or safe array index out of bounds");
        }
    }
    // Dimensions are numbered from 1, so both 2 and 0 are out of range for this array.
    EXPECT_THROW((void)VarArrayHighBound(a, 2), EVariantError);
    EXPECT_THROW((void)VarArrayLowBound(a, 0), EVariantError);

    const Variant list = VarArrayOf({Variant(1), Variant("x")});
    // VarArrayOf counts from 0, so two items give the bounds 0..1.
    EXPECT_EQ(list.Bound(), (TVarBound{0, 1}));
    EXPECT_EQ(list[1].AsString(), "x");

    const Variant scalar(5);
    // A scalar reports 0 dimensions without throwing, but indexing it or asking for its array or
    // bounds throws.
    EXPECT_EQ(VarArrayDimCount(scalar), 0);
    EXPECT_FALSE(VarIsArray(scalar));
    EXPECT_THROW((void)scalar[0], EVariantError);
    EXPECT_THROW((void)scalar.Array(), EVariantError);
    EXPECT_THROW((void)VarArrayHighBound(scalar, 1), EVariantError);

    // An empty array has high = low - 1; anything below is not an array.
    const Variant none = VarArrayCreate({{0, -1}});
    EXPECT_EQ(none.Array().Items.size(), 0u);
    EXPECT_THROW((void)none[0], EVariantError);
    EXPECT_THROW(VarArrayCreate({{0, -2}}), EVariantError);
    // An array needs one or two dimensions; none, or three as in the next line, is refused.
    EXPECT_THROW(VarArrayCreate({}), EVariantError);
    EXPECT_THROW(VarArrayCreate({{0, 1}, {0, 1}, {0, 1}}), EVariantError);
    // This range would hold 2^32 elements, which no int can count.
    EXPECT_THROW(VarArrayCreate({{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}}),
                 EVariantError);
    TVarArray inconsistent;
    // Bounds 0..2 call for three items, but only two are supplied.
    inconsistent.Bounds = {{0, 2}};
    inconsistent.Items.resize(2);
    EXPECT_THROW(Variant::FromArray(inconsistent), EVariantError);
    // No elements, but a dimension whose count does not fit an int.
    TVarArray wide;
    // The empty second dimension makes the total 0, which matches the empty item list. Each
    // dimension therefore needs its own check; testing the total alone would let this pass.
    wide.Bounds = {{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}, {0, -1}};
    EXPECT_THROW(Variant::FromArray(wide), EVariantError);
}

TEST(VariantArrays, TwoDimensionsAreRowMajorAndRefuseSingleIndex) {
    // Two rows by three columns. The offset is (row + 1) * 3 + (column - 2), so (0, 2) lands at 3
    // and (0, 4) at 5, which the checks on Items confirm.
    Variant m = VarArrayCreate({{-1, 0}, {2, 4}});
    EXPECT_EQ(VarArrayDimCount(m), 2);
    EXPECT_EQ(VarArrayLowBound(m, 2), 2);
    EXPECT_EQ(VarArrayHighBound(m, 2), 4);
    m.At(-1, 2) = Variant(1);
    m.At(-1, 4) = Variant(3);
    m.At(0, 2) = Variant(4);
    m.At(0, 4) = Variant(6);
    const TVarArray& a = m.Array();
    ASSERT_EQ(a.Items.size(), 6u);
    EXPECT_EQ(a.Items[0].AsInteger(), 1);
    EXPECT_EQ(a.Items[2].AsInteger(), 3);
    EXPECT_EQ(a.Items[3].AsInteger(), 4);
    EXPECT_EQ(a.Items[5].AsInteger(), 6);
    // The number of indexes must match the number of dimensions, here and in the reverse case at
    // the end of this test.
    EXPECT_THROW((void)m[0], EVariantError);
    EXPECT_THROW((void)m.At(1, 2), EVariantError);
    // Each index is checked against its own bounds; here the row is valid and only the column is
    // too high.
    EXPECT_THROW((void)m.At(0, 5), EVariantError);
    EXPECT_THROW((void)VarArrayOf({Variant(1)}).At(0, 0), EVariantError);
}

TEST(VariantArrays, RedimKeepsElements) {
    Variant a = VarArrayOf({Variant(1), Variant(2), Variant(3)});
    // The argument is the new high bound, not a count: 4 gives the elements 0 to 4, and the two
    // added ones are Empty.
    VarArrayRedim(a, 4);
    EXPECT_EQ(VarArrayHighBound(a, 1), 4);
    EXPECT_EQ(a[2].AsInteger(), 3);
    EXPECT_TRUE(a[4].IsEmpty());
    VarArrayRedim(a, 0);
    EXPECT_EQ(a, VarArrayOf({Variant(1)}));
    // High bound -1 is low - 1 and leaves a valid empty array; -2 in the next check is below that
    // and throws.
    VarArrayRedim(a, -1);
    EXPECT_EQ(a.Array().Items.size(), 0u);
    EXPECT_THROW(VarArrayRedim(a, -2), EVariantError);
    Variant scalar(1);
    EXPECT_THROW(VarArrayRedim(scalar, 3), EVariantError);

    // In two dimensions the last one changes and each row keeps its leading columns.
    Variant m = VarArrayCreate({{1, 2}, {1, 2}});
    // The values spell their position, row then column, so a misplaced element is easy to
    // recognise.
    m.At(1, 1) = Variant(11);
    m.At(1, 2) = Variant(12);
    m.At(2, 1) = Variant(21);
    m.At(2, 2) = Variant(22);
    // Widening the rows from two to three columns moves (2, 1) from offset 2 to offset 3. Merely
    // growing the flat item list would leave the second row in the wrong place.
    VarArrayRedim(m, 3);
    EXPECT_EQ(m.At(1, 2).AsInteger(), 12);
    EXPECT_EQ(m.At(2, 1).AsInteger(), 21);
    EXPECT_EQ(m.At(2, 2).AsInteger(), 22);
    EXPECT_TRUE(m.At(1, 3).IsEmpty());
    // Narrowing to one column moves (2, 1) again, from offset 3 to offset 1, and drops the other
    // columns.
    VarArrayRedim(m, 1);
    EXPECT_EQ(m.At(2, 1).AsInteger(), 21);
    EXPECT_THROW((void)m.At(2, 2), EVariantError);
}

TEST(VariantArrays, CopiesAreDeepAndMovesLeaveEmpty) {
    Variant inner = VarArrayOf({Variant("a"), Variant(1)});
    Variant outer = VarArrayOf({inner, Variant(2)});
    Variant copy = outer;
    // Writes two levels down, so a copy that shared its nested arrays would change outer as well.
    copy[0][0] = Variant("changed");
    EXPECT_EQ(outer[0][0].AsString(), "a");
    // Building outer copied inner too, so the original stays independent of both.
    EXPECT_EQ(inner[0].AsString(), "a");
    EXPECT_FALSE(copy == outer);

    Variant assigned;
    assigned = outer;
    EXPECT_EQ(assigned, outer);
    assigned = assigned;  // self-assignment keeps the value
    EXPECT_EQ(assigned, outer);

    Variant moved = std::move(assigned);
    EXPECT_EQ(moved, outer);
    EXPECT_TRUE(assigned.IsEmpty());  // NOLINT(bugprone-use-after-move): a moved-from variant is Empty

    // A scalar replaced by an array and back keeps nothing of the old value.
    Variant v(1.5);
    // Assignment has to release the old value and take on the new kind; going back to a scalar
    // must leave no bounds behind, hence DimCount 0.
    v = outer;
    EXPECT_TRUE(v.IsArray());
    v = Variant(7);
    EXPECT_EQ(v.AsInteger(), 7);
    EXPECT_EQ(v.DimCount(), 0);
}

TEST(VariantEquality, ComparesKindAndValueDeeply) {
    EXPECT_EQ(Variant(), Variant());
    EXPECT_EQ(Variant::Null(), Variant::Null());
    EXPECT_FALSE(Variant() == Variant::Null());
    // The kind is compared before the value, without conversion: integer 1 differs from double
    // 1.0, wide "a" from ANSI "a", and double 1.0 from the date 1.0.
    EXPECT_FALSE(Variant(1) == Variant(1.0));
    EXPECT_FALSE(Variant("a") == Variant::FromAnsi("a"));
    EXPECT_FALSE(Variant(1.0) == Variant::FromDate(1.0));
    // Unlike plain doubles, NaN equals NaN here, so a variant holding NaN equals its own copy.
    EXPECT_EQ(Variant(std::nan("")), Variant(std::nan("")));
    EXPECT_EQ(VarArrayOf({Variant(1), VarArrayOf({Variant("x")})}),
              VarArrayOf({Variant(1), VarArrayOf({Variant("x")})}));
    EXPECT_FALSE(VarArrayOf({Variant(1), VarArrayOf({Variant("x")})}) ==
                 VarArrayOf({Variant(1), VarArrayOf({Variant("y")})}));
    // Same elements under other bounds are another array.
    Variant oneBased = VarArrayCreate({{1, 1}});
    oneBased[1] = Variant(1);
    // Both arrays hold a single 1, but the bounds are 1..1 on one side and 0..0 on the other.
    EXPECT_FALSE(oneBased == VarArrayOf({Variant(1)}));
}

}  // namespace
