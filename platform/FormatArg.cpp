// Kept apart from Format so that callers which never pass variants do not link the variant code.
#include "platform/SysUtils.h"

namespace kvt {

// Integers and Booleans format as integers, doubles and dates as floats, texts as strings.
// Empty and Null stand for the empty string; any other kind is read as text by the variant's
// own rules, and a value that has no text is an argument Format cannot take.
TFormatArg::TFormatArg(const Variant& v) : FKind(fkString) {
    try {
        switch (v.VarType()) {
            case varInteger:
            case varBoolean:
                FKind = fkInteger;
                FInt = v.AsInteger();
                break;
            case varDouble:
            case varDate:
                FKind = fkFloat;
                FFloat = v.AsFloat();
                break;
            case varEmpty:
            case varNull:
                break;
            default:
                FText = v.AsString();
                break;
        }
    } catch (const EVariantError& e) {
        throw EConvertError(e.what());
    }
}

}  // namespace kvt
