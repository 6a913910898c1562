/*
 * Converts between automation variants and JSON in both directions, recursing through array
 * elements. The two directions are not exact inverses: a date goes out as a plain number and comes
 * back as a double, and array bounds are dropped because JSON lists carry no lower bound.
 */
#include "outside/shell/JsonVariant.h"

#include <stdexcept>
#include <vector>

namespace kvt::shell {

TJson VariantToJson(const Variant& value) {
    switch (value.VarType()) {
        case varEmpty:
        case varNull:
            return nullptr;
        case varInteger:
            return value.AsInteger();
        case varDouble:
        case varDate:
            return value.AsFloat();
        case varBoolean:
            return value.AsBoolean();
        case varDispatch:
            return "(object)";
        case varArray: {
            TJson list = TJson::array();
            // Bounds are inclusive and need not start at 0, so the loops run from Low to High.
            // Bounds 1..2 by 0..2 give two rows of three items each.
            if (value.DimCount() == 2) {
                const TVarBound rows = value.Bound(1);
                const TVarBound cols = value.Bound(2);
                for (int i = rows.Low; i <= rows.High; ++i) {
                    TJson row = TJson::array();
                    for (int j = cols.Low; j <= cols.High; ++j) row.push_back(VariantToJson(value.At(i, j)));
                    list.push_back(std::move(row));
                }
                return list;
            }
            const TVarBound b = value.Bound();
            for (int i = b.Low; i <= b.High; ++i) list.push_back(VariantToJson(value[i]));
            return list;
        }
        default:
            return value.TextRef();
    }
}

Variant JsonToVariant(const TJson& value) {
    if (value.is_null()) return Variant::Null();
    if (value.is_boolean()) return Variant(value.get<bool>());
    // Tested before is_number, which is also true for integers; in the other order 3 would come
    // back as the double 3.0.
    if (value.is_number_integer()) {
        const auto n = value.get<std::int64_t>();
        return Variant(n);
    }
    if (value.is_number()) return Variant(value.get<double>());
    if (value.is_string()) return Variant(value.get<std::string>());
    if (value.is_array()) {
        std::vector<Variant> items;
        for (const TJson& item : value) items.push_back(JsonToVariant(item));
        return VarArrayOf(std::move(items));
    }
    throw std::invalid_argument("JSON objects have no variant form: " + value.dump());
}

}  // namespace kvt::shell
