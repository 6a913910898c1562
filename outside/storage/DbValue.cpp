/*
 * Converts a tagged value to the type a caller asks for. Each conversion switches on FType, since
 * only the member matching the tag holds the value; null gives zero or empty text, and a blob
 * refuses to become a number.
 */
#include "outside/storage/DbValue.h"

#include <charconv>
#include <cmath>

#include "outside/storage/StorageError.h"
#include "platform/SysUtils.h"

namespace kvt {

// Needed because the string constructor tags its bytes as Text, which would bind them as text.
TDbValue TDbValue::Blob(std::string bytes) {
    TDbValue v;
    v.FType = TDbType::Blob;
    v.FText = std::move(bytes);
    return v;
}

std::int64_t TDbValue::AsInteger() const {
    switch (FType) {
        case TDbType::Null:
            return 0;
        case TDbType::Integer:
            return FInt;
        case TDbType::Float:
            // Rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
            return static_cast<std::int64_t>(std::llround(FFloat));
        case TDbType::Text: {
            std::string t = Trim(FText);
            std::int64_t v = 0;
            auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
            // The whole trimmed text must be consumed: " 42 " gives 42, while "42x", "1.0", "+5",
            // blank text and values beyond 64 bits throw.
            if (ec != std::errc() || end != t.data() + t.size() || t.empty())
                throw EStorageError("'" + FText + "' is not an integer");
            return v;
        }
        case TDbType::Blob:
            break;
    }
    throw EStorageError("a blob is not an integer");
}

double TDbValue::AsFloat() const {
    switch (FType) {
        case TDbType::Null:
            return 0;
        case TDbType::Integer:
            return static_cast<double>(FInt);
        case TDbType::Float:
            return FFloat;
        case TDbType::Text: {
            double v = 0;
            if (!TryStrToFloat(Trim(FText), v)) throw EStorageError("'" + FText + "' is not a number");
            return v;
        }
        case TDbType::Blob:
            break;
    }
    throw EStorageError("a blob is not a number");
}

std::string TDbValue::AsText() const {
    switch (FType) {
        case TDbType::Null:
            return {};
        case TDbType::Integer:
            return std::to_string(FInt);
        case TDbType::Float:
            return FloatToStr(FFloat);
        case TDbType::Text:
        case TDbType::Blob:
            return FText;
    }
    return {};
}

}  // namespace kvt
