#pragma once
// The code-page converter every form carries (named "KvConverter"): it reads the code pages and
// conversion kinds of the client profile once, converts whole forms and single values between
// simplified (GB) and traditional (Big5) Chinese, sets the interface fonts' character sets and
// shows message dialogs in the right font. The character conversion is the translation library's.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "config/CorvaneINI.h"
#include "i18n/TranslatorU.h"
#include "platform/Variant.h"
#include "ui/Classes.h"
#include "ui/Dialogs.h"

namespace kvt {

class TCustomForm;
class TCustomListView;
class TFont;

enum TDesignType { dtClient, dtServer };
const TTypeInfo& DesignTypeTypeInfo();

class TCodeConverter : public TComponent {
    KVT_CLASS(TCodeConverter)
  public:
    explicit TCodeConverter(TComponent* owner);
    ~TCodeConverter() override;

    // nullptr when the interface needs no conversion (cckNone).
    TTranslator* Translator() const { return FTranslator.get(); }
    const std::string& SystemCodePage() const { return FSystemCodePage; }
    const std::string& UICodePage() const { return FUICodePage; }
    const std::string& DBCodePage() const { return FDBCodePage; }
    TCodeConvertKind UIConvertKind() const { return FUIConvertKind; }
    TCodeConvertKind DataConvertKind() const { return FDataConvertKind; }
    TDesignType DesignType() const { return FDesignType; }
    void SetDesignType(TDesignType type) { FDesignType = type; }

    // The form and every component it owns (see FormConversion); nothing without a translator.
    void ConvertForm(TCustomForm* form);

    // Texts of value converted by kind: scalars become strings, arrays keep their bounds and are
    // walked element by element (nested arrays too); Empty, Null and objects stay as they are.
    Variant ConvertVariant(TCodeConvertKind kind, const Variant& value) const;
    Variant ConvertUIText(const Variant& value) const { return ConvertVariant(FUIConvertKind, value); }
    Variant ConvertDataText(const Variant& value) const { return ConvertVariant(FDataConvertKind, value); }
    // The way back to the server; never fails (an error gives the value unchanged).
    Variant RevertUIText(const Variant& value) const;
    Variant RevertDataText(const Variant& value) const;

    std::string TextBig5ToGB(std::string_view text) const;
    std::string TextGBToBig5(std::string_view text) const;
    // TextBig5ToGB or TextGBToBig5 by kind; every other kind gives the text unchanged.
    std::string ConvertText(TCodeConvertKind kind, std::string_view text) const;

    // "SimSun" with the GB2312 character set (134), or with the Big5 one (136) for cckGBToBig5 and
    // cckBig5FontOnly.
    static void ApplyFontCharset(TCodeConvertKind kind, TFont* font);
    // 0 without showing anything for an empty text, else the modal result.
    int ShowMessageDialog(const std::string& text, TMsgDlgType dialogType, TMsgDlgButtons buttons);
    // The class publishes a property of that name whose type is named typeName (or, for an object
    // property, whose class descends from the class of that name); names without regard to case.
    static bool HasPropertyOfType(const TObject* component, std::string_view propertyName,
                                  std::string_view typeName);

  private:
    void LoadCodePages();

    std::unique_ptr<TTranslator> FTranslator;
    std::string FSystemCodePage = "936";
    std::string FUICodePage = "936";
    std::string FDBCodePage = "936";
    TCodeConvertKind FUIConvertKind = cckNone;
    TCodeConvertKind FDataConvertKind = cckNone;
    TDesignType FDesignType = dtClient;
};

// The inverse direction: cckBig5ToGB for cckGBToBig5 and the reverse; cckNone for every other kind.
TCodeConvertKind InverseConvertKind(TCodeConvertKind kind);

}  // namespace kvt
