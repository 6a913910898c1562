#pragma once
// One program run of the scripted shell: loads the program's module, drives its controller as
// the desktop would, acts on the form as a user would and prints what happens, one JSON object a
// line: events, dialogs, host and server calls, answers and the values asked for.

#include <deque>
#include <iosfwd>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/ModuleController.h"
#include "outside/shell/JsonVariant.h"
#include "platform/DynamicLibrary.h"

namespace kvt {
class THostObject;
class TComponent;
class TCustomForm;
}  // namespace kvt

namespace kvt::shell {

// A script line the shell cannot carry out (unknown command or control, bad argument).
class EScriptError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct TSessionOptions {
    std::string User = "DS";
    std::string Company = "01";
    std::string Database = "DEMO";
    std::string Program;
    std::vector<std::string> ModuleFolders;  // searched after the shell's own folder
};

class TShellSession {
  public:
    TShellSession(TSessionOptions options, std::ostream& out);
    ~TShellSession();

    // Loads the module and gets a controller; throws EScriptError when that fails.
    void Start();
    // Runs the script's lines; returns 0, or 2 after a line it could not carry out.
    int Run(std::istream& script);

    // The module file for a program code; throws EScriptError when there is none.
    static std::string FindModule(const std::string& program, const std::vector<std::string>& folders);

  private:
    // One line of the script: counted, passed over when blank or a comment (false), else run,
    // a failing command ending the script.
    bool RunLine(const std::string& line);
    void Execute(const std::string& line);
    void Emit(const TJson& object);
    void Error(const std::string& message);
    TCustomForm* Form() const;
    TComponent* Resolve(const std::string& path, std::string* property = nullptr) const;
    void DriveModal(TCustomForm& form);
    void AnswerDialog(TCustomForm& dialog);
    void RunNested(TCustomForm& form);

    void CmdCreate(const std::vector<std::string>& args);
    void CmdSet(const std::string& control, const std::string& text);
    void CmdKey(const std::string& keys, const std::string& control);
    void CmdClick(const std::string& control);
    void CmdCheck(const std::string& control, const std::string& state);
    void CmdSelect(const std::string& control, const std::string& item);
    void CmdGet(const std::string& path);

    TSessionOptions FOptions;
    std::ostream& FOut;
    TDynamicLibrary FModule;
    std::unique_ptr<TDLLBaseController> FController;
    std::shared_ptr<THostObject> FHost;
    std::deque<std::string> FDialogAnswers;
    std::istream* FScript = nullptr;
    int FLineNumber = 0;
    bool FFailed = false;
};

}  // namespace kvt::shell
