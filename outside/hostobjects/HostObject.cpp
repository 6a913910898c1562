/*
 * Builds the root object a module talks to and wires its members. The constructor creates one
 * context and gives it to the counter, validator and lookup window, so the four share databases
 * and call log; a module then fetches the three as properties and calls them directly. Messages
 * and file entries are read from the host's own database at the time of the call.
 */
#include "outside/hostobjects/HostObject.h"

#include "outside/company/CompanyDirectory.h"
#include "outside/company/MessageCatalogue.h"
#include "platform/SysUtils.h"

namespace kvt {

namespace {

// Accepts the argument bare or wrapped in an array; an empty or multi-dimensional array gives the
// empty text.
std::string FirstText(const Variant& v) {
    if (!v.IsArray()) return VarToStr(v);
    if (v.DimCount() != 1 || v.Bound(1).Count() < 1) return {};
    return VarToStr(v[v.Bound(1).Low]);
}

}  // namespace

THostObject::THostObject(const THostOptions& options)
    : THostAutomationObject(std::make_shared<THostContext>(options.Engine, options.Database), "Host") {
    Context().SetLanguage(options.Language);
    Context().SetProductID(options.ProductID);
    // Each service object holds the context by shared_ptr, so the context stays alive for a module
    // that still has one after the host is gone.
    FCounter = std::make_shared<THostCounter>(SharedContext());
    FValidator = std::make_shared<THostValidator>(SharedContext());
    FLookupWindow = std::make_shared<THostLookupWindow>(SharedContext());

    DefineProperty(
        "ProductID", [this] { return Variant(Context().ProductID()); },
        [this](const Variant& v) { Context().SetProductID(v.AsInteger()); });
    DefineProperty(
        "Language", [this] { return Variant(Context().Language()); },
        [this](const Variant& v) { Context().SetLanguage(VarToStr(v)); });
    DefineProperty("Com_Counter", [this] { return Variant(IDispatchPtr(FCounter)); });
    DefineProperty("Com_Validator", [this] { return Variant(IDispatchPtr(FValidator)); });
    DefineProperty("Com_F2Window", [this] { return Variant(IDispatchPtr(FLookupWindow)); });
    DefineMethod<THostObject>("GetMessage", 2, &THostObject::GetMessage);
    DefineMethod<THostObject>("CallHelp", 1, &THostObject::CallHelp);
    DefineMethod<THostObject>("GetFileList", 1, &THostObject::GetFileList);
}

Variant THostObject::GetMessage(TOleArgs& args) {
    // The language is read at each call, so a change through the Language property shows in the
    // next message.
    TMessageCatalogue catalogue(Context().Database());
    return Variant(catalogue.Text(VarToStr(args[0]), VarToStr(args[1]), Context().Language()));
}

Variant THostObject::CallHelp(TOleArgs& args) {
    FHelpRequests.push_back(args[0]);
    return Variant();
}

Variant THostObject::GetFileList(TOleArgs& args) {
    std::string name = LowerCase(Trim(FirstText(args[0])));
    TDbResult r = Context().Database().Db().Query(
        "SELECT MODIFY_STAMP, SERVER_PATH FROM KVTFILE WHERE FILE_NAME = ?", {name});
    if (r.Empty()) return Variant("");
    return Variant("<Modify>" + r.Rows[0][0].AsText() + "</Modify><Path>" + r.Rows[0][1].AsText() +
                   "</Path>");
}

std::shared_ptr<THostObject> CreateHostObject(const THostOptions& options) {
    return std::make_shared<THostObject>(options);
}

void RegisterHostObjectClass() {
    // The engine and default database are asked for when the factory runs, not at registration.
    // Each run builds a separate host with its own context, starting with language CHS and product
    // 1.
    RegisterOleClass("TesselWorkCenter.Manager", [] {
        THostOptions options;
        options.Engine = TCompanyDirectory::Engine();
        options.Database = TCompanyDirectory::DefaultDatabase();
        return IDispatchPtr(CreateHostObject(options));
    });
}

}  // namespace kvt
