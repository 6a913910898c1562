#pragma once
// The language controller a form carries: it opens one language package at a time and hands out
// the reader that applies it to the form.

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "i18n/CodeConverter.h"  // TDesignType
#include "i18n/LangPackages.h"
#include "i18n/LangReader.h"
#include "ui/Classes.h"

namespace kvt {

class LanguageControllerError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

inline constexpr std::string_view SCannotFindFile = "Cannot Find File %s!";
inline constexpr std::string_view SNoActiveController = "No active LanguageController!";

class TLanguageController : public TComponent {
    KVT_CLASS(TLanguageController)
  public:
    explicit TLanguageController(TComponent* owner);
    ~TLanguageController() override;

    const std::string& FileName() const { return FFileName; }
    // A new file name closes the package that is open.
    void SetFileName(const std::string& fileName);
    // The parsed package while active, else null.
    const std::shared_ptr<const TLangPackage>& Document() const { return FDocument; }

    // True while a package with a root element is open. Opening raises LanguageControllerError
    // when the file is missing or not a well-formed package, and leaves the controller inactive.
    bool Active() const;
    void SetActive(bool active);

    TStrings* ExcludeControls() const { return FExcludeControls.get(); }
    // Copies the list (nullptr clears it); an open reader takes it at once.
    void SetExcludeControls(const TStrings* list);

    // The open package's reader; raises LanguageControllerError when inactive.
    TLangReader* GetReader() const;

    void Loaded() override;

    TLoadComponentEvent BeforeLoadComponent;
    TLoadComponentEvent AfterLoadComponent;
    TNotifyEvent BeforeClose;
    TNotifyEvent BeforeOpen;
    TNotifyEvent AfterOpen;
    TNotifyEvent AfterClose;

  private:
    void Open();
    void Close();
    void Release();

    std::string FFileName;
    std::shared_ptr<const TLangPackage> FDocument;
    std::unique_ptr<TStringList> FExcludeControls;
    std::unique_ptr<TLangReader> FReader;
    bool FStreamedActive = false;
};

class TKvLangController : public TLanguageController {
    KVT_CLASS(TKvLangController)
  public:
    explicit TKvLangController(TComponent* owner);

    TDesignType DesignType() const { return FDesignType; }
    void SetDesignType(TDesignType designType) { FDesignType = designType; }
    const std::string& LangPackageName() const { return FLangPackageName; }
    // A new name points FileName at that package in the language folder of the design type.
    void SetLangPackageName(const std::string& name);

  private:
    TDesignType FDesignType = dtClient;
    std::string FLangPackageName;
};

}  // namespace kvt
