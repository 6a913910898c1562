/*
 * Converts single values between GB and Big5 and starts the conversion of whole forms, using the
 * kinds read from the profile at construction. Values go through ConvertVariant, which walks
 * arrays recursively, and plain strings through ConvertText; both hand the text back as it is when
 * there is no translator. Forms go to ConvertFormTexts, which calls back into the text and font
 * methods here for each component.
 */
#include "i18n/CodeConverter.h"

#include "i18n/FormConversion.h"
#include "platform/SysUtils.h"
#include "ui/Forms.h"
#include "ui/Graphics.h"

namespace kvt {

namespace {

const char* const InterfaceFontName = "SimSun";

// The text a scalar stands for; false for a value that has none (an object).
bool ScalarText(const Variant& value, std::string& text) {
    if (value.IsText()) {
        text = value.TextRef();
        return true;
    }
    if (value.VarType() == varDispatch) return false;
    try {
        text = value.AsString();
        return true;
    } catch (const EVariantError&) {
        // A value that cannot be turned into text counts as having none, so ConvertScalarInPlace
        // leaves it alone instead of stopping the walk through an array.
        return false;
    }
}

// Texts keep their string kind; any other scalar comes back as a string.
template <class TConvert>
void ConvertScalarInPlace(Variant& value, const TConvert& convert) {
    if (value.IsEmpty() || value.IsNull()) return;
    std::string text;
    if (!ScalarText(value, text)) return;
    std::string converted = convert(text);
    // Only a varOleStr goes back as a wide string. The number 12, for instance, is converted as
    // the text "12" and stays an ANSI string afterwards.
    value = value.VarType() == varOleStr ? Variant::FromWide(std::move(converted))
                                         : Variant::FromAnsi(std::move(converted));
}

template <class TConvert>
void ConvertInPlace(Variant& value, const TConvert& convert) {
    if (!value.IsArray()) {
        ConvertScalarInPlace(value, convert);
        return;
    }
    // An array of three or more dimensions is left as it is, along with anything nested in it.
    const int dims = value.DimCount();
    // Both shapes walk every element; the storage is row-major, so one pass covers both. A nested
    // array inside a two-dimensional one is walked as well rather than left half converted.
    if (dims != 1 && dims != 2) return;
    for (Variant& item : value.Array().Items) ConvertInPlace(item, convert);
}

}  // namespace

const TTypeInfo& DesignTypeTypeInfo() {
    // The names stand in the order of the TDesignType values, 0 and 1, and must follow that order
    // if the enum grows.
    static const TTypeInfo t{"TDesignType", tkEnumeration, {"dtClient", "dtServer"}, nullptr};
    return t;
}

const TClassInfo& TCodeConverter::StaticClassInfo() {
    // Built on the first call. The parent link lets a walk over Parent(), as in HasPropertyOfType,
    // go on to TComponent.
    static const TClassInfo info("TCodeConverter", &TComponent::StaticClassInfo(),
                                 DescribeClass<TCodeConverter>([](TClassBuilder<TCodeConverter>& c) {
                                     c.Creatable();
                                     c.Enum("DesignType", DesignTypeTypeInfo(), &TCodeConverter::DesignType,
                                            &TCodeConverter::SetDesignType);
                                 }));
    return info;
}

TCodeConverter::TCodeConverter(TComponent* owner) : TComponent(owner) {
    // Must come first: the interface kind it loads decides whether a translator is made.
    // cckBig5FontOnly gets one too, because ConvertForm does nothing without a translator and the
    // fonts still have to be set.
    LoadCodePages();
    if (FUIConvertKind != cckNone) FTranslator = std::make_unique<TTranslator>();
}

TCodeConverter::~TCodeConverter() = default;

void TCodeConverter::LoadCodePages() {
    // Runs from the constructor only, while DesignType still holds dtClient.
    if (FDesignType == dtServer) {
        const TCorvaneIniS ini;
        FSystemCodePage = ini.SystemCodePage();
        FUICodePage = ini.UICodePage();
        FDBCodePage = ini.DBCodePage();
        FUIConvertKind = ini.UIConvertKind();
        FDataConvertKind = ini.DataConvertKind();
    } else {
        const TCorvaneIniC ini;
        FSystemCodePage = ini.SystemCodePage();
        FUICodePage = ini.UICodePage();
        FDBCodePage = ini.DBCodePage();
        FUIConvertKind = ini.UIConvertKind();
        FDataConvertKind = ini.DataConvertKind();
    }
}

void TCodeConverter::ConvertForm(TCustomForm* form) {
    if (!FTranslator || !form) return;
    ConvertFormTexts(*this, *form);
}

Variant TCodeConverter::ConvertVariant(TCodeConvertKind kind, const Variant& value) const {
    Variant result = value;
    // A kind such as cckBig5FontOnly concerns fonts only, so the value passes through with its
    // text unchanged.
    if ((kind != cckBig5ToGB && kind != cckGBToBig5) || !FTranslator) return result;
    if (result.IsEmpty() || result.IsNull()) return result;
    const TTranslator& translator = *FTranslator;
    if (kind == cckGBToBig5) {
        ConvertInPlace(result, [&translator](const std::string& t) { return translator.GBToBig5(t); });
    } else {
        ConvertInPlace(result, [&translator](const std::string& t) { return translator.Big5ToGB(t); });
    }
    return result;
}

Variant TCodeConverter::RevertUIText(const Variant& value) const {
    try {
        // Undoes ConvertUIText: with cckGBToBig5 as the interface kind, a shown Big5 text goes
        // back as GB through cckBig5ToGB.
        return ConvertVariant(InverseConvertKind(FUIConvertKind), value);
    } catch (...) {
        // Gives back the argument itself, not the result that the exception interrupted.
        return value;
    }
}

Variant TCodeConverter::RevertDataText(const Variant& value) const {
    try {
        return ConvertVariant(InverseConvertKind(FDataConvertKind), value);
    } catch (...) {
        return value;
    }
}

std::string TCodeConverter::TextBig5ToGB(std::string_view text) const {
    if (text.empty() || !FTranslator) return std::string(text);
    return FTranslator->Big5ToGB(text);
}

std::string TCodeConverter::TextGBToBig5(std::string_view text) const {
    if (text.empty() || !FTranslator) return std::string(text);
    return FTranslator->GBToBig5(text);
}

std::string TCodeConverter::ConvertText(TCodeConvertKind kind, std::string_view text) const {
    if (kind == cckBig5ToGB) return TextBig5ToGB(text);
    if (kind == cckGBToBig5) return TextGBToBig5(text);
    return std::string(text);
}

void TCodeConverter::ApplyFontCharset(TCodeConvertKind kind, TFont* font) {
    // Null is allowed, since ApplyFontProperty passes on the result of a dynamic_cast that may
    // fail.
    if (!font) return;
    font->SetName(InterfaceFontName);
    const bool big5 = kind == cckGBToBig5 || kind == cckBig5FontOnly;
    font->SetCharset(big5 ? CHINESEBIG5_CHARSET : GB2312_CHARSET);
}

// Builds the dialog, dresses it in the owner form's caption and the interface font, and blocks
// until it is closed; the unique_ptr then frees it.
int TCodeConverter::ShowMessageDialog(const std::string& text, TMsgDlgType dialogType,
                                      TMsgDlgButtons buttons) {
    if (text.empty()) return 0;
    std::string shown = text;
    // Keeps the last characters of a GB text clear of the dialog's edge.
    if (FUICodePage == "936" || FSystemCodePage == "936") shown += "      ";
    // The owner may be missing or be no form; the dialog then keeps the caption it was created
    // with.
    auto* ownerForm = dynamic_cast<TCustomForm*>(Owner());
    std::unique_ptr<TForm> dialog(CreateMessageDialog(shown, dialogType, buttons));
    // Has to happen before ShowModal, which returns only once the user has answered.
    if (ownerForm && ownerForm->WindowState() == wsMinimized) ownerForm->SetWindowState(wsNormal);
    if (ownerForm) dialog->SetCaption(ownerForm->Caption());
    ApplyFontCharset(FUIConvertKind, dialog->Font());
    return dialog->ShowModal();
}

bool TCodeConverter::HasPropertyOfType(const TObject* component, std::string_view propertyName,
                                       std::string_view typeName) {
    if (!component || propertyName.empty()) return false;
    const TPropInfo* prop = component->ClassInfo().FindProperty(propertyName);
    if (!prop) return false;
    if (SameText(prop->TypeName(), typeName)) return true;
    if (prop->Kind() != tkClass) return false;
    // Walks up from the declared class of the property, not from the class of the object it holds.
    // A property declared as TStringList therefore passes for "TStrings", which is what
    // StringsProperty relies on.
    for (const TClassInfo* cls = prop->ObjectClass(); cls; cls = cls->Parent())
        if (SameText(cls->Name(), typeName)) return true;
    return false;
}

TCodeConvertKind InverseConvertKind(TCodeConvertKind kind) {
    if (kind == cckGBToBig5) return cckBig5ToGB;
    if (kind == cckBig5ToGB) return cckGBToBig5;
    // cckBig5FontOnly changes no text, so there is nothing to undo and it maps to cckNone.
    return cckNone;
}

}  // namespace kvt
