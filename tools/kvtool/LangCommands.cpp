// kvtool lang: checking a language package and looking up its messages.

#include <ostream>
#include <string>

#include "i18n/LangPackages.h"
#include "i18n/LanguageController.h"
#include "i18n/XmlMessages.h"
#include "platform/SysUtils.h"
#include "tools/kvtool/Commands.h"

namespace kvt::kvtool {

namespace {

// Line breaks in a value would split the listing's lines.
std::string OneLine(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else
            out += c;
    }
    return out;
}

// Each element a form would apply (the root for the form itself, else the first element of each
// component name), then one line per attribute path with its value.
int RunCheck(TCommandCall& call) {
    const std::string& fileName = call.Args[0];
    if (!FileExists(fileName)) throw LanguageControllerError(Format(SCannotFindFile, {fileName}));
    std::string error;
    const auto package = LoadLangPackage(fileName, error);
    if (!package) throw LanguageControllerError(error);
    const TXmlNode root = package->Root();
    for (const TXmlNode& element : package->FirstElements()) {
        const std::string tag = element.Name();
        call.Out << tag << (element == root ? " (form)" : "") << '\n';
        for (const auto& [path, value] : element.Attributes())
            call.Out << tag << '.' << path << " = " << OneLine(value) << '\n';
    }
    return ExitOk;
}

int RunMessage(TCommandCall& call) {
    const std::string defaultText = call.Args.size() > 2 ? call.Args[2] : std::string();
    call.Out << ReadXmlMessage(call.Args[0], call.Args[1], defaultText) << '\n';
    return ExitOk;
}

[[maybe_unused]] const bool registered = RegisterCommands({
    {"lang check", "FILE", "parse a language package and list the elements and property paths it applies", 1,
     1, RunCheck},
    {"lang message", "FILE KEY [DEFAULT]", "the message text of KEY in a language package, else DEFAULT", 2,
     3, RunMessage},
});

}  // namespace

}  // namespace kvt::kvtool
