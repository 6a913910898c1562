/*
 * Sends text through a code page, either as a plain string or as the texts inside a variant, and
 * parses decimal numbers. The variant functions fill a TWalk with page, direction and trip;
 * WalkOrLog runs it, and Run passes a lone text to Scalar and wide array items to Element. Plain
 * strings skip the walk and go straight to ThroughCodePage. On a std::exception the input is
 * returned: silently for strings, with a log entry for variants.
 */
#include "config/VariantText.h"

#include <charconv>
#include <exception>

#include "config/AlertLog.h"
#include "platform/CodePage.h"
#include "platform/SystemInfo.h"

namespace kvt {

namespace {

std::string DefaultTrip(std::string_view text, int codePage) {
    return RoundTripCodePage(text, codePage);
}

// An unknown code page converts with the system code page instead.
std::string ThroughCodePage(std::string_view text, int codePage, const TCodePageTrip& trip) {
    return trip(text, IsKnownCodePage(codePage) ? codePage : SystemCodePage());
}

enum class TDirection { ToCodePage, FromCodePage };

struct TWalk {
    int CodePage;
    TDirection Direction;
    // Held by reference, so the function must outlive the walk. When DefaultTrip is passed, the
    // temporary std::function made from it lasts until the called overload returns.
    const TCodePageTrip& Trip;

    Variant Scalar(const Variant& value) const {
        if (Direction == TDirection::ToCodePage) {
            return Variant::FromAnsi(ThroughCodePage(value.AsString(), CodePage, Trip));
        }
        // The byte form of a wide text is its system code page form, as an implicit conversion gives.
        std::string bytes =
            value.VarType() == varOleStr ? Trip(value.AsString(), SystemCodePage()) : value.AsString();
        // With the default trip a wide text passes two pages, first the system page, then
        // CodePage, so whatever the system page cannot hold is lost before CodePage is tried.
        return Variant::FromWide(ThroughCodePage(bytes, CodePage, Trip));
    }

    // In arrays only wide texts are selected; byte texts and other kinds stay as they are.
    Variant Element(const Variant& item) const {
        if (Direction == TDirection::ToCodePage) {
            return Variant::FromAnsi(ThroughCodePage(item.AsString(), CodePage, Trip));
        }
        return Variant::FromWide(ThroughCodePage(Trip(item.AsString(), SystemCodePage()), CodePage, Trip));
    }

    Variant Run(const Variant& value) const {
        if (value.IsEmpty() || value.IsNull()) return value;
        if (!value.IsArray()) return value.IsText() ? Scalar(value) : value;
        // Converted items go into result, so a trip that throws halfway makes WalkOrLog return
        // value, not a half-converted array.
        Variant result = value;
        TVarArray& array = result.Array();
        // Nested arrays are walked only inside one-dimensional arrays.
        const bool oneDimension = array.Bounds.size() == 1;
        for (Variant& item : array.Items) {
            if (oneDimension && item.IsArray()) {
                // The nested array gets its own dimension test in the recursive call, so arrays
                // inside a nested two-dimensional one stay as they are.
                item = Run(item);
            } else if (item.VarType() == varOleStr) {
                item = Element(item);
            }
        }
        return result;
    }
};

Variant WalkOrLog(const Variant& value, const TWalk& walk, std::string_view logPrefix) {
    try {
        return walk.Run(value);
    } catch (const std::exception& e) {
        WriteNamedLog("libstrs", std::string(logPrefix) + e.what(), "D");
        return value;
    }
}

}  // namespace

Variant IfThenVariant(bool condition, const Variant& a, const Variant& b) {
    return condition ? a : b;
}

bool IsEmptyOrNull(const Variant& value) {
    return value.IsEmpty() || value.IsNull();
}

double StrToFloatDefault(std::string_view text, double def) {
    std::size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) ++start;
    std::string_view number = text.substr(start);
    // The sign is taken off by hand because from_chars accepts no leading plus. For "+2.5" the
    // body is "2.5"; for "+-5" it is "-5", which the next test turns down.
    std::size_t signLength = !number.empty() && (number[0] == '+' || number[0] == '-') ? 1 : 0;
    std::string_view body = number.substr(signLength);
    // from_chars would also take "inf" and "nan"; only digits and a point start a number here.
    if (body.empty() || !((body[0] >= '0' && body[0] <= '9') || body[0] == '.')) return def;
    double value = 0;
    auto [end, ec] =
        std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
    // A number must use up the whole body: "1e3" gives 1000, but "12 " stops before the blank and
    // gives def, as does "1e999", which is out of range.
    if (ec != std::errc() || end != body.data() + body.size()) return def;
    return number[0] == '-' ? -value : value;
}

std::string WideToCodePage(std::string_view wideText, int codePage) {
    try {
        return ThroughCodePage(wideText, codePage, DefaultTrip);
    } catch (const std::exception&) {
        return std::string(wideText);
    }
}

std::string CodePageToWide(std::string_view text, int codePage) {
    try {
        return ThroughCodePage(text, codePage, DefaultTrip);
    } catch (const std::exception&) {
        return std::string(text);
    }
}

Variant ToCodePageText(const Variant& value, int codePage) {
    return ToCodePageText(value, codePage, DefaultTrip);
}

Variant ToCodePageText(const Variant& value, int codePage, const TCodePageTrip& trip) {
    return WalkOrLog(value, TWalk{codePage, TDirection::ToCodePage, trip}, "LINE[2735] ");
}

Variant FromCodePageText(const Variant& value, int codePage) {
    return FromCodePageText(value, codePage, DefaultTrip);
}

Variant FromCodePageText(const Variant& value, int codePage, const TCodePageTrip& trip) {
    return WalkOrLog(value, TWalk{codePage, TDirection::FromCodePage, trip}, "LINE[115] ");
}

}  // namespace kvt
