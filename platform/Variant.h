#pragma once
// The automation tagged value every exchange with the shell, host objects and servers passes.
// Arrays are values: copying a variant copies its array (as OLE does).

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kvt {

class IDispatch;
using IDispatchPtr = std::shared_ptr<IDispatch>;

// Kind codes keep the platform's numbering, so they read the same in a packet dump.
enum TVarType : std::uint16_t {
    varEmpty = 0x0000,
    varNull = 0x0001,
    varInteger = 0x0003,
    varDouble = 0x0005,
    varDate = 0x0007,
    varOleStr = 0x0008,
    varDispatch = 0x0009,
    varBoolean = 0x000B,
    varVariant = 0x000C,
    varString = 0x0100,
    varArray = 0x2000,
};

// A failed conversion between kinds ("Could not convert variant of type (String) into type (Integer)")
// or a bad array index ("Variant or safe array index out of bounds").
class EVariantError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Inclusive bounds of one dimension of a variant array.
struct TVarBound {
    int Low = 0;
    int High = -1;
    int Count() const { return High - Low + 1; }
    bool operator==(const TVarBound&) const = default;
};

class Variant;

// Storage of an array: elements in row-major order of one or two dimensions.
struct TVarArray {
    std::vector<TVarBound> Bounds;
    std::vector<Variant> Items;
};

class Variant {
  public:
    Variant() = default;
    Variant(int v);
    Variant(std::int64_t v);  // stored as integer when it fits, else as double
    Variant(double v);
    Variant(bool v);
    Variant(const char* v);       // wide (automation) string
    Variant(std::string v);       // wide (automation) string
    Variant(std::string_view v);  // wide (automation) string
    Variant(IDispatchPtr v);
    Variant(const Variant& other);
    Variant(Variant&& other) noexcept;
    Variant& operator=(const Variant& other);
    Variant& operator=(Variant&& other) noexcept;
    ~Variant();

    static Variant Null();
    static Variant FromDate(double dateTime);
    static Variant FromAnsi(std::string text);  // byte (code-page) string kind
    static Variant FromWide(std::string text);
    static Variant FromArray(TVarArray array);

    TVarType VarType() const { return FType; }
    bool IsEmpty() const { return FType == varEmpty; }
    bool IsNull() const { return FType == varNull; }
    bool IsArray() const { return FType == varArray; }
    bool IsText() const { return FType == varString || FType == varOleStr; }
    bool IsNumeric() const { return FType == varInteger || FType == varDouble; }

    // Conversions by the automation rules; a failure throws EVariantError.
    std::string AsString() const;  // Empty gives "", Null throws
    int AsInteger() const;
    double AsFloat() const;
    bool AsBoolean() const;
    double AsDateTime() const;
    IDispatchPtr AsDispatch() const;  // nullptr for Empty; other kinds throw
    // The text of a string or wide-string value without a copy; empty for every other kind.
    const std::string& TextRef() const { return FText; }

    // Array access. Index checks throw EVariantError.
    int DimCount() const;
    TVarBound Bound(int dim = 1) const;  // dim counts from 1
    const Variant& operator[](int index) const;
    Variant& operator[](int index);
    const Variant& At(int i, int j) const;
    Variant& At(int i, int j);
    const TVarArray& Array() const;
    TVarArray& Array();

    // Deep equality of kind and value (arrays element by element).
    bool operator==(const Variant& other) const;

    // Name of the kind as the platform prints it in conversion errors: "String", "Integer", "Array of
    // Variant".
    static std::string TypeName(TVarType type);

  private:
    void CopyScalar(const Variant& other) noexcept;
    void Release() noexcept;

    TVarType FType = varEmpty;
    union {
        int FInt = 0;
        double FDouble;
        bool FBool;
    };
    std::string FText;
    IDispatchPtr FDispatch;
    std::unique_ptr<TVarArray> FArray;
};

Variant VarArrayOf(std::initializer_list<Variant> items);
Variant VarArrayOf(std::vector<Variant> items);
// One or two dimensions, each given as {low, high}; elements start Empty.
Variant VarArrayCreate(std::initializer_list<TVarBound> bounds);
int VarArrayDimCount(const Variant& v);
int VarArrayLowBound(const Variant& v, int dim);
int VarArrayHighBound(const Variant& v, int dim);
void VarArrayRedim(Variant& v, int highBound);
bool VarIsArray(const Variant& v);
bool VarIsEmpty(const Variant& v);
bool VarIsNull(const Variant& v);
TVarType VarType(const Variant& v);
std::string VarToStr(const Variant& v);  // like AsString, but Null gives ""

}  // namespace kvt
