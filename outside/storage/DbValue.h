#pragma once
// One value bound to or read from a statement. Blobs are kept apart from text so that an encoded
// packet is stored byte for byte.

#include <cstdint>
#include <string>
#include <vector>

namespace kvt {

enum class TDbType { Null, Integer, Float, Text, Blob };

class TDbValue {
  public:
    TDbValue() = default;  // Null
    TDbValue(std::nullptr_t) {}
    TDbValue(int v) : FType(TDbType::Integer), FInt(v) {}
    TDbValue(std::int64_t v) : FType(TDbType::Integer), FInt(v) {}
    TDbValue(double v) : FType(TDbType::Float), FFloat(v) {}
    TDbValue(const char* v) : FType(TDbType::Text), FText(v ? v : "") {}
    TDbValue(std::string v) : FType(TDbType::Text), FText(std::move(v)) {}
    static TDbValue Blob(std::string bytes);

    TDbType Type() const { return FType; }
    bool IsNull() const { return FType == TDbType::Null; }
    // Conversions: Null reads as 0 or ""; text reads as a number when it is one, else throws.
    std::int64_t AsInteger() const;
    double AsFloat() const;
    std::string AsText() const;
    // Text or blob bytes without a copy; empty for other kinds.
    const std::string& Bytes() const { return FText; }

    bool operator==(const TDbValue&) const = default;

  private:
    TDbType FType = TDbType::Null;
    std::int64_t FInt = 0;
    double FFloat = 0;
    std::string FText;
};

using TDbParams = std::vector<TDbValue>;
using TDbRow = std::vector<TDbValue>;

}  // namespace kvt
