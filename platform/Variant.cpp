/*
 * Implements a value that carries its type at run time: empty, null, number, date, text, object or
 * an array of such values. FType decides which field is meaningful, so construction, copying,
 * conversion and comparison all branch on it. Conversions either return a value or throw
 * EVariantError, with separate messages for a type that cannot be converted and a number that does
 * not fit. Arrays hold their elements in one flat vector beside a list of one or two bounds, and
 * the two must agree in size. The free functions at the end are thin wrappers, apart from those
 * that build or resize arrays.
 */
#include "platform/Variant.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "platform/SysUtils.h"

namespace kvt {

namespace {

const char* const SArrayBounds = "Variant or safe array index out of bounds";
const char* const SNotArray = "Variant is not an array";
const char* const SArrayCreate = "Error creating variant or safe array";

// Being marked as not returning lets the conversion functions end in this call without a return
// value.
[[noreturn]] void CastError(TVarType from, TVarType to) {
    throw EVariantError("Could not convert variant of type (" + Variant::TypeName(from) + ") into type (" +
                        Variant::TypeName(to) + ")");
}

[[noreturn]] void OverflowError(TVarType from, TVarType to) {
    throw EVariantError("Variant overflow: the value of type (" + Variant::TypeName(from) +
                        ") does not fit into type (" + Variant::TypeName(to) + ")");
}

// Half-way values go to the even neighbour, as the automation conversions round.
double RoundHalfEven(double v) {
    // floor also works downwards for negative values, so one rule covers both signs: 2.5 gives 2,
    // 3.5 gives 4, and -2.5 has lower = -3, which is odd, and so gives -2.
    const double lower = std::floor(v);
    const double diff = v - lower;
    if (diff < 0.5) return lower;
    if (diff > 0.5) return lower + 1;
    return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

bool TryRoundToInt(double v, int& out) {
    if (!std::isfinite(v)) return false;
    const double r = RoundHalfEven(v);
    // The range is checked after rounding, since rounding can cross the limit: 2147483647.4 fits,
    // while 2147483647.5 rounds to 2147483648 and is refused. Casting an out-of-range double to
    // int would be undefined.
    if (r < std::numeric_limits<int>::min() || r > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(r);
    return true;
}

// Time of day "h:n[:s[.zzz]]" with the settings' time separator.
bool TryTextToTime(std::string_view s, TDateTime& out) {
    const char sep = FormatSettings().TimeSeparator;
    // "9:05:30.250" fills the parts with 9, 5, 30 and 250; parts that are not given stay 0. The
    // limit of four digits per part keeps value at 9999 or less, so it cannot overflow.
    int parts[4] = {0, 0, 0, 0};
    int count = 0;
    std::size_t i = 0;
    while (count < 4) {
        const std::size_t start = i;
        int value = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9' && i - start < 4)
            value = value * 10 + (s[i++] - '0');
        // Each part needs a digit, so a trailing separator as in "9:" fails here on the next
        // round.
        if (i == start) return false;
        parts[count++] = value;
        if (i == s.size()) break;
        if (count < 3 && s[i] == sep) {
            ++i;
        } else if (count == 3 && s[i] == '.') {
            ++i;
        } else {
            return false;
        }
    }
    // A lone number such as "12" is not taken for a time; hours and minutes are the minimum. The
    // ranges of the parts are left to TryEncodeTime.
    if (i != s.size() || count < 2) return false;
    return TryEncodeTime(parts[0], parts[1], parts[2], parts[3], out);
}

// A date in the short date format, optionally followed by a time, or a time alone.
bool TryTextToDateTime(std::string_view text, TDateTime& out) {
    const std::string s = Trim(text);
    if (s.empty()) return false;
    const TFormatSettings& fs = FormatSettings();
    // Without a date separator the text can just be a time, which yields a fraction of a day with
    // no date part.
    if (s.find(fs.DateSeparator) == std::string::npos) return TryTextToTime(s, out);
    const std::size_t space = s.find(' ');
    TDateTime datePart;
    if (space == std::string::npos) return TryStrToDate(s, out);
    if (!TryStrToDate(std::string_view(s).substr(0, space), datePart)) return false;
    TDateTime timePart;
    if (!TryTextToTime(Trim(std::string_view(s).substr(space + 1)), timePart)) return false;
    // Before 1899-12-30 the time counts away from zero, as the day fraction does there.
    out = datePart < 0 ? datePart - timePart : datePart + timePart;
    return true;
}

bool SameDouble(double a, double b) {
    // NaN differs from itself under ==; treating two NaNs as equal lets a variant that holds one
    // equal its own copy.
    return a == b || (std::isnan(a) && std::isnan(b));
}

}  // namespace

// ---- Construction ---------------------------------------------------------------------------

Variant::Variant(int v) : FType(varInteger) {
    FInt = v;
}

Variant::Variant(std::int64_t v) {
    // Values within int stay Integer; larger ones become Double, so 3000000000 is kept exactly,
    // but beyond 2 to the power of 53 the low digits may be rounded.
    if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
        FType = varInteger;
        FInt = static_cast<int>(v);
    } else {
        FType = varDouble;
        FDouble = static_cast<double>(v);
    }
}

Variant::Variant(double v) : FType(varDouble) {
    FDouble = v;
}

Variant::Variant(bool v) : FType(varBoolean) {
    FBool = v;
}

// A null pointer gives an empty text, not an Empty variant.
Variant::Variant(const char* v) : FType(varOleStr), FText(v ? v : "") {}

Variant::Variant(std::string v) : FType(varOleStr), FText(std::move(v)) {}

Variant::Variant(std::string_view v) : FType(varOleStr), FText(v) {}

Variant::Variant(IDispatchPtr v) : FType(varDispatch), FDispatch(std::move(v)) {}

// The array is cloned, nested arrays included, so changing an element of the copy never touches
// the original.
Variant::Variant(const Variant& other)
    : FType(other.FType),
      FText(other.FText),
      FDispatch(other.FDispatch),
      FArray(other.FArray ? std::make_unique<TVarArray>(*other.FArray) : nullptr) {
    CopyScalar(other);
}

Variant::Variant(Variant&& other) noexcept
    : FType(other.FType),
      FText(std::move(other.FText)),
      FDispatch(std::move(other.FDispatch)),
      FArray(std::move(other.FArray)) {
    CopyScalar(other);
    // Resets the source to Empty. Otherwise it would still call itself an array while its FArray
    // is null, and Array() would dereference that.
    other.Release();
}

Variant& Variant::operator=(const Variant& other) {
    if (this != &other) {
        // Copying first means that a failed allocation leaves this value unchanged. It also makes
        // assigning an element of its own array work, as in v = v[0], because the copy exists
        // before the old array is destroyed.
        Variant copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Variant& Variant::operator=(Variant&& other) noexcept {
    if (this != &other) {
        FType = other.FType;
        CopyScalar(other);
        FText = std::move(other.FText);
        FDispatch = std::move(other.FDispatch);
        FArray = std::move(other.FArray);
        other.Release();
    }
    return *this;
}

Variant::~Variant() = default;

// Copies the one scalar field that the source's type uses, so it must run before the source is
// released. Types without a scalar of their own take the default branch, which does no harm.
void Variant::CopyScalar(const Variant& other) noexcept {
    switch (other.FType) {
        case varDouble:
        case varDate:
            FDouble = other.FDouble;
            break;
        case varBoolean:
            FBool = other.FBool;
            break;
        default:
            FInt = other.FInt;
            break;
    }
}

void Variant::Release() noexcept {
    FType = varEmpty;
    FInt = 0;
    FText.clear();
    FDispatch.reset();
    FArray.reset();
}

Variant Variant::Null() {
    Variant v;
    v.FType = varNull;
    return v;
}

Variant Variant::FromDate(double dateTime) {
    Variant v(dateTime);
    // Dates share FDouble with Double and differ in the type tag alone, so relabelling is enough.
    v.FType = varDate;
    return v;
}

Variant Variant::FromAnsi(std::string text) {
    Variant v(std::move(text));
    // The tag is the sole difference from FromWide; conversions treat both text types alike, but
    // operator== finds them unequal even with the same text.
    v.FType = varString;
    return v;
}

Variant Variant::FromWide(std::string text) {
    return Variant(std::move(text));
}

Variant Variant::FromArray(TVarArray array) {
    const std::size_t dims = array.Bounds.size();
    if (dims < 1 || dims > 2) throw EVariantError(SArrayCreate);
    std::size_t expected = 1;
    for (const TVarBound& b : array.Bounds) {
        // Each dimension's count must fit an int, as TVarBound::Count() gives it.
        const std::int64_t count = static_cast<std::int64_t>(b.High) - b.Low + 1;
        // A count of 0 is a valid empty dimension, as in 0..-1. The subtraction above is done in
        // 64 bits because extreme bounds would overflow int.
        if (count < 0 || count > std::numeric_limits<int>::max()) throw EVariantError(SArrayCreate);
        expected *= static_cast<std::size_t>(count);
    }
    // Element access computes offsets from the bounds alone and does not check the vector's size,
    // so a mismatch has to be stopped here.
    if (array.Items.size() != expected) throw EVariantError(SArrayCreate);
    Variant v;
    v.FType = varArray;
    v.FArray = std::make_unique<TVarArray>(std::move(array));
    return v;
}

// ---- Conversions ----------------------------------------------------------------------------

std::string Variant::AsString() const {
    // Null, objects and arrays have no text and throw; VarToStr is the variant of this call that
    // accepts Null.
    switch (FType) {
        case varEmpty:
            return "";
        case varInteger:
            return IntToStr(FInt);
        case varDouble:
            return FloatToStr(FDouble);
        case varBoolean:
            return FBool ? "True" : "False";
        case varDate: {
            int h, n, s, ms;
            DecodeTime(FDouble, h, n, s, ms);
            // A date at midnight is written without a time. Milliseconds are not considered, so
            // half a second past midnight still prints as a date alone.
            return h == 0 && n == 0 && s == 0 ? DateToStr(FDouble) : DateTimeToStr(FDouble);
        }
        case varString:
        case varOleStr:
            return FText;
        default:
            CastError(FType, varString);
    }
}

int Variant::AsInteger() const {
    switch (FType) {
        case varEmpty:
            return 0;
        case varInteger:
            return FInt;
        case varBoolean:
            // True is -1, as in automation, where a true Boolean has all bits set; AsFloat follows
            // the same rule.
            return FBool ? -1 : 0;
        case varDouble:
        case varDate: {
            int out;
            if (!TryRoundToInt(FDouble, out)) OverflowError(FType, varInteger);
            return out;
        }
        case varString:
        case varOleStr: {
            // Text is tried as an integer first and then as a float with the same rounding as a
            // Double, so "2.5" gives 2 and "3.5" gives 4. A number out of range reports an
            // overflow, while text that is no number reports a failed cast.
            const std::string s = Trim(FText);
            int out;
            if (TryStrToInt(s, out)) return out;
            double d;
            if (TryStrToFloat(s, d)) {
                if (!TryRoundToInt(d, out)) OverflowError(FType, varInteger);
                return out;
            }
            CastError(FType, varInteger);
        }
        default:
            CastError(FType, varInteger);
    }
}

double Variant::AsFloat() const {
    switch (FType) {
        case varEmpty:
            return 0;
        case varInteger:
            return FInt;
        case varBoolean:
            return FBool ? -1 : 0;
        case varDouble:
        case varDate:
            return FDouble;
        case varString:
        case varOleStr: {
            double d;
            // Trimming is needed because TryStrToFloat skips leading spaces but refuses trailing
            // ones.
            if (TryStrToFloat(Trim(FText), d)) return d;
            CastError(FType, varDouble);
        }
        default:
            CastError(FType, varDouble);
    }
}

bool Variant::AsBoolean() const {
    switch (FType) {
        case varEmpty:
            return false;
        case varInteger:
            return FInt != 0;
        case varBoolean:
            return FBool;
        case varDouble:
        case varDate:
            return FDouble != 0;
        case varString:
        case varOleStr: {
            const std::string s = Trim(FText);
            // The two words are matched in any case and regardless of locale; other text must be a
            // number, so "0.0" is false, "2" is true and "yes" throws.
            if (SameText(s, "True")) return true;
            if (SameText(s, "False")) return false;
            double d;
            if (TryStrToFloat(s, d)) return d != 0;
            CastError(FType, varBoolean);
        }
        default:
            CastError(FType, varBoolean);
    }
}

double Variant::AsDateTime() const {
    switch (FType) {
        case varEmpty:
            return 0;
        case varInteger:
            // A number counts as days since 1899-12-30, so an integer is midnight of that day.
            // Booleans are not accepted here, unlike in AsFloat.
            return FInt;
        case varDouble:
        case varDate:
            if (!std::isfinite(FDouble)) OverflowError(FType, varDate);
            return FDouble;
        case varString:
        case varOleStr: {
            TDateTime dt;
            // Text has to look like a date or time: with "/" as the date separator, "45000" is
            // tried as a time, stops after four digits and ends in a cast error, although the
            // number 45000 converts.
            if (TryTextToDateTime(FText, dt)) return dt;
            CastError(FType, varDate);
        }
        default:
            CastError(FType, varDate);
    }
}

IDispatchPtr Variant::AsDispatch() const {
    // Empty stands for no object, whereas Null throws like the other types.
    if (FType == varEmpty) return nullptr;
    if (FType == varDispatch) return FDispatch;
    CastError(FType, varDispatch);
}

std::string Variant::TypeName(TVarType type) {
    // The array flag is tested as a bit, so a type that combines it with an element type gets this
    // name too.
    if (type & varArray) return "Array of Variant";
    switch (type) {
        case varEmpty:
            return "Empty";
        case varNull:
            return "Null";
        case varInteger:
            return "Integer";
        case varDouble:
            return "Double";
        case varDate:
            return "Date";
        case varOleStr:
            return "OleStr";
        case varDispatch:
            return "Dispatch";
        case varBoolean:
            return "Boolean";
        case varVariant:
            return "Variant";
        case varString:
            return "String";
        default:
            return "Unknown";
    }
}

// ---- Arrays ---------------------------------------------------------------------------------

int Variant::DimCount() const {
    // Gives 0 for a value that is not an array, whereas Bound() throws for it.
    return FType == varArray ? static_cast<int>(FArray->Bounds.size()) : 0;
}

TVarBound Variant::Bound(int dim) const {
    const TVarArray& a = Array();
    // Dimensions are numbered from 1, as in the automation calls, while Bounds is indexed from 0.
    if (dim < 1 || dim > static_cast<int>(a.Bounds.size())) throw EVariantError(SArrayBounds);
    return a.Bounds[static_cast<std::size_t>(dim - 1)];
}

const Variant& Variant::operator[](int index) const {
    const TVarArray& a = Array();
    if (a.Bounds.size() != 1) throw EVariantError(SArrayBounds);
    const TVarBound& b = a.Bounds[0];
    if (index < b.Low || index > b.High) throw EVariantError(SArrayBounds);
    // Indexes start at Low, which need not be 0: with bounds 5..9, index 7 is element 2. The
    // difference is taken in 64 bits because a negative Low could overflow int.
    return a.Items[static_cast<std::size_t>(static_cast<std::int64_t>(index) - b.Low)];
}

Variant& Variant::operator[](int index) {
    // Reuses the checks of the const overload; removing const is valid because this object is not
    // const here.
    return const_cast<Variant&>(static_cast<const Variant&>(*this)[index]);
}

const Variant& Variant::At(int i, int j) const {
    const TVarArray& a = Array();
    if (a.Bounds.size() != 2) throw EVariantError(SArrayBounds);
    const TVarBound& r = a.Bounds[0];
    const TVarBound& c = a.Bounds[1];
    if (i < r.Low || i > r.High || j < c.Low || j > c.High) throw EVariantError(SArrayBounds);
    const std::size_t row = static_cast<std::size_t>(static_cast<std::int64_t>(i) - r.Low);
    const std::size_t col = static_cast<std::size_t>(static_cast<std::int64_t>(j) - c.Low);
    // Rows are stored one after another. With bounds 0..2 and 0..3 a row has 4 elements, so At(1,
    // 2) is element 1 * 4 + 2 = 6. VarArrayRedim depends on the same layout.
    return a.Items[row * static_cast<std::size_t>(c.Count()) + col];
}

Variant& Variant::At(int i, int j) {
    return const_cast<Variant&>(static_cast<const Variant&>(*this).At(i, j));
}

const TVarArray& Variant::Array() const {
    if (FType != varArray) throw EVariantError(SNotArray);
    return *FArray;
}

TVarArray& Variant::Array() {
    if (FType != varArray) throw EVariantError(SNotArray);
    return *FArray;
}

bool Variant::operator==(const Variant& other) const {
    // No conversion takes place: Integer 1 and Double 1.0 are unequal.
    if (FType != other.FType) return false;
    switch (FType) {
        case varEmpty:
        case varNull:
            return true;
        case varInteger:
            return FInt == other.FInt;
        case varBoolean:
            return FBool == other.FBool;
        case varDouble:
        case varDate:
            return SameDouble(FDouble, other.FDouble);
        case varString:
        case varOleStr:
            return FText == other.FText;
        case varDispatch:
            return FDispatch == other.FDispatch;
        case varArray:
            // Elements are compared with this same operator, so nested arrays are compared in
            // depth; equal elements under different bounds do not make equal arrays.
            return FArray->Bounds == other.FArray->Bounds && FArray->Items == other.FArray->Items;
        default:
            return false;
    }
}

Variant VarArrayOf(std::initializer_list<Variant> items) {
    return VarArrayOf(std::vector<Variant>(items));
}

Variant VarArrayOf(std::vector<Variant> items) {
    if (items.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw EVariantError(SArrayCreate);
    TVarArray a;
    // The lower bound is 0, and an empty list gives 0..-1, which FromArray accepts as a count of
    // 0.
    a.Bounds.push_back({0, static_cast<int>(items.size()) - 1});
    a.Items = std::move(items);
    return Variant::FromArray(std::move(a));
}

Variant VarArrayCreate(std::initializer_list<TVarBound> bounds) {
    TVarArray a;
    a.Bounds.assign(bounds.begin(), bounds.end());
    if (a.Bounds.empty() || a.Bounds.size() > 2) throw EVariantError(SArrayCreate);
    std::int64_t total = 1;
    for (const TVarBound& b : a.Bounds) {
        const std::int64_t count = static_cast<std::int64_t>(b.High) - b.Low + 1;
        if (count < 0 || count > std::numeric_limits<int>::max()) throw EVariantError(SArrayCreate);
        total *= count;
        // Checking after every factor keeps the 64-bit product from overflowing and refuses an
        // oversized array before its memory is requested.
        if (total > std::numeric_limits<int>::max()) throw EVariantError(SArrayCreate);
    }
    a.Items.resize(static_cast<std::size_t>(total));
    return Variant::FromArray(std::move(a));
}

int VarArrayDimCount(const Variant& v) {
    return v.DimCount();
}

int VarArrayLowBound(const Variant& v, int dim) {
    return v.Bound(dim).Low;
}

int VarArrayHighBound(const Variant& v, int dim) {
    return v.Bound(dim).High;
}

// Only the last dimension changes; in two dimensions each row keeps its leading elements.
void VarArrayRedim(Variant& v, int highBound) {
    TVarArray& a = v.Array();
    TVarBound& last = a.Bounds.back();
    // The lower bound stays as it is; highBound = Low - 1 empties the dimension, and anything
    // below that is refused.
    const std::int64_t newCount = static_cast<std::int64_t>(highBound) - last.Low + 1;
    if (newCount < 0) throw EVariantError(SArrayBounds);
    const std::int64_t rowCount = a.Bounds.size() == 1 ? 1 : a.Bounds[0].Count();
    if (newCount * rowCount > std::numeric_limits<int>::max()) throw EVariantError(SArrayCreate);
    // The old width has to be read before last.High changes, because it locates the existing rows.
    const std::size_t oldCols = static_cast<std::size_t>(last.Count());
    const std::size_t newCols = static_cast<std::size_t>(newCount);
    if (a.Bounds.size() == 1) {
        a.Items.resize(newCols);
    } else {
        const std::size_t rows = static_cast<std::size_t>(a.Bounds[0].Count());
        // A new width shifts every row after the first, so resizing in place would mix them up.
        // Going from 3 to 4 columns, the first element of row 1 moves from 1 * 3 + 0 = 3 to 1 * 4
        // + 0 = 4; columns beyond the old width keep default-constructed values, and surplus old
        // ones are dropped.
        std::vector<Variant> items(rows * newCols);
        for (std::size_t r = 0; r < rows; ++r)
            for (std::size_t c = 0; c < std::min(oldCols, newCols); ++c)
                items[r * newCols + c] = std::move(a.Items[r * oldCols + c]);
        a.Items = std::move(items);
    }
    // Set last, so that if an allocation above throws, the bounds still match the elements.
    last.High = highBound;
}

bool VarIsArray(const Variant& v) {
    return v.IsArray();
}

bool VarIsEmpty(const Variant& v) {
    return v.IsEmpty();
}

bool VarIsNull(const Variant& v) {
    return v.IsNull();
}

TVarType VarType(const Variant& v) {
    return v.VarType();
}

std::string VarToStr(const Variant& v) {
    // Null becomes an empty text here; types without a text, such as arrays and objects, still
    // throw.
    return v.IsNull() ? std::string() : v.AsString();
}

}  // namespace kvt
