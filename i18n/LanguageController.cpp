/*
 * Opens and closes one language package and owns the reader that applies it. SetActive drives
 * both: opening loads the file through LoadLangPackage and builds a reader with the exclude list
 * and load handlers, with events fired before and after. While the component is being loaded,
 * activation is only remembered, and Loaded carries it out. TKvLangController publishes the
 * properties and derives the file name from the design type and package name.
 */
#include "i18n/LanguageController.h"

#include "platform/SysUtils.h"

namespace kvt {

const TClassInfo& TLanguageController::StaticClassInfo() {
    static const TClassInfo info(
        "TLanguageController", &TComponent::StaticClassInfo(),
        DescribeClass<TLanguageController>([](TClassBuilder<TLanguageController>&) {}));
    return info;
}

const TClassInfo& TKvLangController::StaticClassInfo() {
    using C = TKvLangController;
    static const TClassInfo info(
        "TKvLangController", &TLanguageController::StaticClassInfo(),
        DescribeClass<C>([](TClassBuilder<C>& c) {
            c.Creatable();
            c.Boolean("Active", &C::Active, &C::SetActive);
            c.Event("AfterClose", "TNotifyEvent", &C::AfterClose);
            c.Event("AfterOpen", "TNotifyEvent", &C::AfterOpen);
            c.Event("BeforeClose", "TNotifyEvent", &C::BeforeClose);
            c.Event("BeforeOpen", "TNotifyEvent", &C::BeforeOpen);
            c.Event("AfterLoadComponent", "TLoadComponentEvent", &C::AfterLoadComponent);
            c.Event("BeforeLoadComponent", "TLoadComponentEvent", &C::BeforeLoadComponent);
            c.Object("ExcludeControls", &C::ExcludeControls, &C::SetExcludeControls);
            c.String("LangPackageName", &C::LangPackageName, &C::SetLangPackageName);
            c.Enum("DesignType", DesignTypeTypeInfo(), &C::DesignType, &C::SetDesignType);
        }));
    return info;
}

// ---- TLanguageController ----------------------------------------------------------------------------

TLanguageController::TLanguageController(TComponent* owner)
    : TComponent(owner), FExcludeControls(std::make_unique<TStringList>()) {}

TLanguageController::~TLanguageController() = default;

void TLanguageController::SetFileName(const std::string& fileName) {
    if (fileName == FFileName) return;
    // Closing comes first, so the close handlers still see the old name. The new file is not
    // opened here; the caller activates again.
    SetActive(false);
    FFileName = fileName;
}

bool TLanguageController::Active() const {
    return FDocument && FDocument->Root();
}

void TLanguageController::SetActive(bool active) {
    if (IsLoading()) {
        FStreamedActive = active;
        return;
    }
    if (active == Active()) return;
    if (active)
        Open();
    else
        Close();
}

void TLanguageController::SetExcludeControls(const TStrings* list) {
    if (list)
        FExcludeControls->Assign(list);
    else
        FExcludeControls->Clear();
    // The reader keeps a list of its own, so an open one must be told of each change.
    if (FReader) FReader->SetExcludeControls(FExcludeControls.get());
}

TLangReader* TLanguageController::GetReader() const {
    if (!Active()) throw LanguageControllerError(std::string(SNoActiveController));
    return FReader.get();
}

void TLanguageController::Loaded() {
    // The base call has to come first: while IsLoading holds, SetActive would just store the flag
    // again.
    TComponent::Loaded();
    if (FStreamedActive) SetActive(true);
}

void TLanguageController::Release() {
    // A pointer obtained from GetReader dies here, while the package may live on in the cache or
    // with another holder.
    FReader.reset();
    FDocument.reset();
}

void TLanguageController::Open() {
    // Fires before the name is checked, so a handler can still choose the file with SetFileName.
    BeforeOpen(this);
    Release();
    // A missing file is reported by name rather than by the parser's reason for it.
    if (FFileName.empty() || !FileExists(FFileName))
        throw LanguageControllerError(Format(SCannotFindFile, {FFileName}));
    std::string error;
    std::shared_ptr<const TLangPackage> package = LoadLangPackage(FFileName, error);
    // FDocument is still empty after Release, so a throw leaves the controller inactive and
    // AfterOpen unfired.
    if (!package) throw LanguageControllerError(error);
    FDocument = std::move(package);
    FReader = std::make_unique<TLangReader>(FDocument);
    FReader->SetExcludeControls(FExcludeControls.get());
    // The controller hands over its load handlers only here, so they must be assigned before
    // opening.
    FReader->BeforeLoadComponent = BeforeLoadComponent;
    FReader->AfterLoadComponent = AfterLoadComponent;
    AfterOpen(this);
}

void TLanguageController::Close() {
    BeforeClose(this);
    Release();
    AfterClose(this);
}

// ---- TKvLangController --------------------------------------------------------------------------------

TKvLangController::TKvLangController(TComponent* owner) : TLanguageController(owner) {}

void TKvLangController::SetLangPackageName(const std::string& name) {
    if (name == FLangPackageName) return;
    FLangPackageName = name;
    // The folder follows the design type held at this moment, so DesignType has to be set before
    // the name; changing it later leaves FileName as it is.
    SetFileName(LangPackageFileName(FDesignType, name));
}

}  // namespace kvt
