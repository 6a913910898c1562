/*
 * Drives a program module from a text script. Start loads the module, takes its controller and
 * hooks up observers for server calls, host calls and events. Run then reads lines, and Execute
 * turns them into controller calls, simulated user actions on controls, or answers queued for
 * later dialogs and lookups. Results, observed calls and errors go out through Emit in the order
 * they happen. A modal form opened by a command reads its lines from the same stream, so Run and
 * RunNested share FScript, FLineNumber and FFailed.
 */
#include "outside/shell/ShellSession.h"

#include <cctype>
#include <filesystem>
#include <istream>
#include <ostream>
#include <sstream>

#include "outside/company/CompanyDirectory.h"
#include "outside/hostobjects/HostObject.h"
#include "outside/shell/LoggedServer.h"
#include "platform/SysUtils.h"
#include "platform/SystemInfo.h"
#include "ui/Application.h"
#include "ui/ComboBox.h"
#include "ui/Controls.h"
#include "ui/Dialogs.h"
#include "ui/Edit.h"
#include "ui/Forms.h"
#include "ui/Utf8Chars.h"
#include "ui/WidgetSet.h"

namespace kvt::shell {

namespace fs = std::filesystem;

namespace {

std::string Trimmed(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// The first word and the rest of the line.
std::pair<std::string, std::string> SplitWord(const std::string& s) {
    // "set edtCode  A  B" gives "set" and "edtCode  A  B". Spacing inside the rest survives, which
    // matters for text to be typed.
    const std::string t = Trimmed(s);
    const auto sp = t.find_first_of(" \t");
    if (sp == std::string::npos) return {t, {}};
    return {t.substr(0, sp), Trimmed(t.substr(sp))};
}

std::vector<std::string> Words(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

TJson ParseJson(const std::string& text, const char* what) {
    try {
        return TJson::parse(text);
    } catch (const std::exception& e) {
        // Turned into a script error so that RunLine reports it with its line number and stops the
        // script in the ordinary way.
        throw EScriptError(std::string(what) + " is not valid JSON: " + e.what());
    }
}

// A text argument: as written, or a JSON string when it is quoted (so "" is the empty text).
std::string TextArgument(const std::string& raw) {
    if (raw.size() >= 2 && raw.front() == '"' && raw.back() == '"') {
        // Going through the JSON parser makes escapes such as \n work and lets a text keep outer
        // spaces, which trimming takes from an unquoted one.
        const TJson j = ParseJson(raw, "the text");
        if (!j.is_string()) throw EScriptError("the text is not a string");
        return j.get<std::string>();
    }
    return raw;
}

// stoi stops at the first character it cannot use, so the count it used is compared with the full
// length: "12x" reads as 12 with 2 of 3 characters used and is refused. Text without digits and
// numbers too large for int throw inside the try and end at the same error.
int IntArgument(const std::string& raw, const char* what) {
    try {
        std::size_t used = 0;
        const int v = std::stoi(raw, &used);
        if (used == raw.size()) return v;
    } catch (const std::exception&) {
    }
    throw EScriptError(std::string(what) + " must be a whole number: \"" + raw + "\"");
}

struct TKeyStroke {
    int Key = 0;
    TShiftState Shift = 0;
    char32_t Char = 0;  // the character the key types, if any
};

// Takes modifiers off the left, one "+" at a time, and looks up what remains as the key.
// "ctrl+shift+a" leaves "a" with ssCtrl and ssShift set. Names are compared in lower case. A
// stroke without a recognised key is refused, so the caller can rely on Key not being 0.
TKeyStroke ParseKey(const std::string& text) {
    TKeyStroke stroke;
    std::string rest = text;
    while (true) {
        const auto plus = rest.find('+');
        // A "+" in last place does not separate anything, so it ends the search for modifiers.
        if (plus == std::string::npos || plus + 1 == rest.size()) break;
        const std::string mod = LowerCase(rest.substr(0, plus));
        if (mod == "ctrl" || mod == "control")
            stroke.Shift |= ssCtrl;
        else if (mod == "shift")
            stroke.Shift |= ssShift;
        else if (mod == "alt")
            stroke.Shift |= ssAlt;
        else
            throw EScriptError("unknown key modifier \"" + rest.substr(0, plus) + "\"");
        rest = rest.substr(plus + 1);
    }
    const std::string name = LowerCase(rest);
    static const std::pair<const char*, int> named[] = {
        {"enter", VK_RETURN}, {"return", VK_RETURN}, {"esc", VK_ESCAPE},    {"escape", VK_ESCAPE},
        {"tab", VK_TAB},      {"space", VK_SPACE},   {"up", VK_UP},         {"down", VK_DOWN},
        {"left", VK_LEFT},    {"right", VK_RIGHT},   {"home", VK_HOME},     {"end", VK_END},
        {"pageup", VK_PRIOR}, {"pagedown", VK_NEXT}, {"delete", VK_DELETE}, {"backspace", VK_BACK},
        {"insert", VK_INSERT}};
    for (const auto& [n, vk] : named)
        if (name == n) stroke.Key = vk;
    // At least two characters are needed, so a plain "f" stays a letter for the next test. "f5"
    // gives VK_F1 + 4, as the function key codes are consecutive.
    if (!stroke.Key && name.size() >= 2 && name[0] == 'f' &&
        std::isdigit(static_cast<unsigned char>(name[1]))) {
        const int n = IntArgument(name.substr(1), "the function key");
        if (n < 1 || n > 12) throw EScriptError("no function key " + rest);
        stroke.Key = VK_F1 + n - 1;
    }
    if (!stroke.Key && rest.size() == 1 && std::isalnum(static_cast<unsigned char>(rest[0]))) {
        // Virtual key codes of letters and digits are their upper-case ASCII codes, so "a" and "A"
        // both give key 65, while Char keeps the case as written. With Ctrl or Alt held the stroke
        // is a shortcut and types no character.
        stroke.Key = std::toupper(static_cast<unsigned char>(rest[0]));
        if (!(stroke.Shift & (ssCtrl | ssAlt))) stroke.Char = static_cast<char32_t>(rest[0]);
    }
    if (!stroke.Key) throw EScriptError("unknown key \"" + text + "\"");
    // These keys also send a character after the key-down. Tab, the arrows and the other named
    // keys leave Char at 0, so CmdKey sends no KeyPress for them.
    if (!(stroke.Shift & (ssCtrl | ssAlt))) {
        if (stroke.Key == VK_RETURN) stroke.Char = U'\r';
        if (stroke.Key == VK_ESCAPE) stroke.Char = 27;
        if (stroke.Key == VK_BACK) stroke.Char = 8;
        if (stroke.Key == VK_SPACE) stroke.Char = U' ';
    }
    return stroke;
}

// Judged by the caption alone, with an exact match, so a dialog with a translated title or one of
// its own is reported as "custom".
std::string DialogTypeOf(const std::string& caption) {
    if (caption == "Warning") return "warning";
    if (caption == "Error") return "error";
    if (caption == "Information") return "information";
    if (caption == "Confirmation") return "confirmation";
    return "custom";
}

// The program code becomes part of a file name, so it may only be a plain name.
bool IsPlainProgramCode(const std::string& code) {
    // No dot or slash passes, so the file name built from the code stays within the folder being
    // searched.
    if (code.empty() || code.size() > 32) return false;
    for (unsigned char c : code)
        if (!std::isalnum(c) && c != '_') return false;
    return true;
}

}  // namespace

TShellSession::TShellSession(TSessionOptions options, std::ostream& out)
    : FOptions(std::move(options)), FOut(out) {}

TShellSession::~TShellSession() {
    // The controller frees its form (event 304) while the module is still loaded.
    FController.reset();
    // The driver set in Start captures this, so the application has to let go of it before the
    // session is gone. It is dropped only after the controller, whose form may still need it while
    // closing.
    if (auto* app = ApplicationIfExists()) app->SetModalDriver({});
    FHost.reset();
}

void TShellSession::Emit(const TJson& object) {
    // The indent of -1 keeps the object on one line, and line breaks inside texts are escaped, so
    // a reader can split the output by lines. Flushing lets a program that talks to the shell
    // through a pipe see each answer before it sends the next command.
    FOut << object.dump(-1, ' ', false, TJson::error_handler_t::replace) << "\n";
    FOut.flush();
}

void TShellSession::Error(const std::string& message) {
    TJson j;
    j["error"] = message;
    // The count is 0 until the first RunLine, when there is no script line to name.
    if (FLineNumber > 0) j["line"] = FLineNumber;
    Emit(j);
}

// For program "abc1" this looks for "ABC1C.so", first in the folder of the host program file and
// then in the given folders in their order. The first regular file found wins, so a copy in an
// earlier folder hides later ones.
std::string TShellSession::FindModule(const std::string& program, const std::vector<std::string>& folders) {
    if (!IsPlainProgramCode(program))
        throw EScriptError("invalid program code \"" + program + "\" (letters, digits and \"_\" only)");
    const std::string file = UpperCase(program) + "C.so";
    std::vector<std::string> places;
    places.push_back(fs::path(GetHostProgramFileName()).parent_path().string());
    places.insert(places.end(), folders.begin(), folders.end());
    for (const std::string& dir : places) {
        if (dir.empty()) continue;
        const fs::path candidate = fs::path(dir) / file;
        std::error_code ec;
        // With an error code a folder that is absent or cannot be read simply gives false, and the
        // search moves on to the next one.
        if (fs::is_regular_file(candidate, ec)) return candidate.string();
    }
    throw EScriptError("no module " + file + " for program " + program);
}

// Brings the session up in dependency order: the module before its controller, whose code lives in
// it, and the observers and the host before any command can create a form. Commands need this to
// have succeeded, since Execute refuses to work without a controller. Each failure to load the
// module or get the controller is thrown as a script error.
void TShellSession::Start() {
    const std::string path = FindModule(FOptions.Program, FOptions.ModuleFolders);
    if (!FModule.Load(path)) throw EScriptError("cannot load " + path + ": " + FModule.LastError());
    auto getController = FModule.GetProc<TGetControllerProc>("GetController");
    if (!getController) throw EScriptError(path + " has no GetController");
    try {
        FController.reset(getController());
    } catch (const std::exception& e) {
        throw EScriptError(std::string("GetController failed: ") + e.what());
    }
    if (!FController) throw EScriptError("GetController gave no controller");

    // Registered before the script runs, so a server that the module creates while handling a
    // command is already the logged one. Each call is written as it arrives and therefore precedes
    // the result line of the command that caused it.
    RegisterLoggedReportServer([this](const std::string& member, const std::vector<Variant>& args) {
        TJson call;
        call["object"] = "Server";
        call["member"] = member;
        TJson list = TJson::array();
        for (const Variant& a : args) list.push_back(VariantToJson(a));
        call["args"] = std::move(list);
        Emit({{"server", std::move(call)}});
    });
    THostOptions hostOptions;
    hostOptions.Engine = TCompanyDirectory::Engine();
    hostOptions.Database = FOptions.Database;
    FHost = CreateHostObject(hostOptions);
    FHost->CallLog().SetObserver([this](const THostCall& c) {
        TJson call;
        call["object"] = c.Object;
        call["member"] = c.Member;
        // Whatever is neither a method call nor a property read is shown as "put".
        call["kind"] = c.Kind == TInvokeKind::Method        ? "call"
                       : c.Kind == TInvokeKind::PropertyGet ? "get"
                                                            : "put";
        TJson list = TJson::array();
        for (const Variant& a : c.Args) list.push_back(VariantToJson(a));
        call["args"] = std::move(list);
        Emit({{"host", std::move(call)}});
    });
    FController->Host = Variant(std::static_pointer_cast<IDispatch>(FHost));
    FController->OnEvent = [this](int code, TDLLBaseController*) { Emit({{"event", code}}); };
    // From here on modal forms and message dialogs are answered from the script instead of waiting
    // for a user.
    Application()->SetModalDriver([this](TCustomForm& form) { DriveModal(form); });
}

// Blank and comment lines are counted too, so reported numbers match the script, but they return
// false because nothing was carried out. A line that fails with a script error still returns true;
// it sets FFailed, which ends both this session's reading loops.
bool TShellSession::RunLine(const std::string& line) {
    ++FLineNumber;
    const std::string t = Trimmed(line);
    if (t.empty() || t[0] == '#') return false;
    try {
        Execute(t);
    } catch (const EScriptError& e) {
        Error(e.what());
        FFailed = true;
    }
    return true;
}

int TShellSession::Run(std::istream& script) {
    // Made available for the length of the run, so that a modal form opened by a command can read
    // on from where this loop stands.
    FScript = &script;
    // FFailed is tested before getline, so after a failure no further line is taken from the
    // input.
    for (std::string line; !FFailed && std::getline(script, line);) RunLine(line);
    FScript = nullptr;
    return FFailed ? 2 : 0;
}

// ---- modal forms and dialogs --------------------------------------------------------------------

void TShellSession::DriveModal(TCustomForm& form) {
    if (form.IsMessageDialogForm())
        AnswerDialog(form);
    else
        RunNested(form);
}

// Answers a message dialog with the oldest queued answer, or with the dialog's own default when
// the queue is empty. A script therefore gives its "answer" command before the command that raises
// the dialog. One dialog uses up at most one answer.
void TShellSession::AnswerDialog(TCustomForm& dialog) {
    // Null for a dialog of another class; then the button list stays empty and no queued answer
    // can match.
    auto* message = dynamic_cast<TMessageForm*>(&dialog);
    TJson j;
    j["type"] = DialogTypeOf(dialog.Caption());
    j["caption"] = dialog.Caption();
    j["text"] = dialog.MessageText();
    TJson buttons = TJson::array();
    // Tries each button value from mbYes to mbHelp, since the form is asked about one button at a
    // time.
    for (int b = mbYes; b <= mbHelp; ++b)
        if (message && message->FindButton(static_cast<TMsgDlgBtn>(b)))
            buttons.push_back(ButtonName(static_cast<TMsgDlgBtn>(b)));
    j["buttons"] = buttons;
    TModalResult result = dialog.DefaultModalAnswer();
    std::string answer;
    // Finds the name of the button that stands for the default result. The name stays empty when
    // no button shown has that result.
    for (int b = mbYes; b <= mbHelp; ++b)
        if (ModalResultOf(static_cast<TMsgDlgBtn>(b)) == result && message &&
            message->FindButton(static_cast<TMsgDlgBtn>(b)))
            answer = ButtonName(static_cast<TMsgDlgBtn>(b));
    if (!FDialogAnswers.empty()) {
        // Copied because pop_front destroys the element. An answer that fits no button is used up
        // as well.
        const std::string wanted = FDialogAnswers.front();
        FDialogAnswers.pop_front();
        bool found = false;
        for (int b = mbYes; b <= mbHelp && !found; ++b) {
            const auto button = static_cast<TMsgDlgBtn>(b);
            // Compared without regard to case, so a script may write "answer YES" or "answer yes".
            if (message && message->FindButton(button) && SameText(ButtonName(button), wanted)) {
                result = ModalResultOf(button);
                answer = ButtonName(button);
                found = true;
            }
        }
        if (!found) {
            // The script expected another dialog; it stops once this one is answered by default.
            Error("the dialog has no button \"" + wanted + "\"");
            FFailed = true;
        }
    }
    j["answer"] = answer;
    Emit({{"dialog", std::move(j)}});
    // Set last, after the log line, so that the dialog stands in the output ahead of whatever the
    // module does with the answer.
    dialog.SetModalResult(result);
}

// A modal program form takes the script's next lines until it has a modal result or is gone.
void TShellSession::RunNested(TCustomForm& form) {
    // The command that opened the form is still executing, so for "show-modal" this line and those
    // of the nested commands come before the ShowFormModal result.
    Emit({{"modal", form.Name()}});
    if (!FScript) return;
    for (std::string line; !FFailed && std::getline(*FScript, line);) {
        // A blank or comment line cannot have changed the form, so its state is not looked at.
        if (!RunLine(line)) continue;
        // The order of the tests matters: the line may have destroyed the form, and the controller
        // is asked about that before form itself is read.
        if (!FController || FController->IsFormFreed() || form.ModalResult() != mrNone || !form.Visible())
            return;
    }
}

// ---- controls -----------------------------------------------------------------------------------

TCustomForm* TShellSession::Form() const {
    // Looks the form up by its handle each time instead of keeping a pointer, since a line of the
    // script may free or recreate it. The result is null without a controller, with handle 0, or
    // when the handle does not lead to a form.
    if (!FController) return nullptr;
    const TDLLWindowHandle handle = FController->GetFormHandle();
    return handle ? dynamic_cast<TCustomForm*>(FindControl(handle)) : nullptr;
}

// Walks a dotted path down from the form. Each part is sought first among the components the
// current one owns and then, for a windowed control, among its child controls by name. When
// property is given, a last part that names no component is returned through it: "pnlTop.Caption"
// gives pnlTop and "Caption". A component thus wins over a property of the same name. Without
// property, an unknown part is an error.
TComponent* TShellSession::Resolve(const std::string& path, std::string* property) const {
    TCustomForm* form = Form();
    if (!form) throw EScriptError("there is no form");
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (true) {
        const auto dot = path.find('.', start);
        parts.push_back(path.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    TComponent* current = form;
    std::size_t i = 0;
    // The path may begin with the form's own name, so "frmMain.edtCode" equals "edtCode" and
    // "frmMain" alone is the form. If the form owns a component of that name, the component is
    // meant. Starting at 1 also lets "frmMain.Caption" pass the i > 0 test for properties.
    if (!parts.empty() && SameText(parts[0], form->Name()) && !form->FindComponent(parts[0])) i = 1;
    for (; i < parts.size(); ++i) {
        TComponent* next = current->FindComponent(parts[i]);
        if (!next) {
            if (auto* win = dynamic_cast<TWinControl*>(current)) {
                for (int c = 0; c < win->ControlCount() && !next; ++c)
                    if (SameText(win->Controls(c)->Name(), parts[i])) next = win->Controls(c);
            }
        }
        if (!next) {
            // The last part may name a property of the control reached so far.
            if (property && i + 1 == parts.size() && i > 0) {
                *property = parts[i];
                return current;
            }
            throw EScriptError("unknown control \"" + path + "\"");
        }
        current = next;
    }
    if (parts.empty() || parts[0].empty()) throw EScriptError("no control named");
    return current;
}

// Enters text as a user would: the control is focused, its content selected, and one key press
// sent for each character, so that the first replaces the old text and the control's key handling
// sees them all. A control that is neither an edit nor a combo box gets its text assigned
// directly, without key events.
void TShellSession::CmdSet(const std::string& control, const std::string& text) {
    auto* target = dynamic_cast<TWinControl*>(Resolve(control));
    if (!target) throw EScriptError("\"" + control + "\" cannot take typed text");
    TCustomForm* form = GetParentForm(target);
    if (form && target->CanFocus()) form->FocusControl(target);
    if (auto* edit = dynamic_cast<TCustomEdit*>(target)) {
        edit->SelectAll();
    } else if (auto* combo = dynamic_cast<TCustomComboBox*>(target)) {
        combo->SelectAll();
    } else {
        target->SetText(text);
        return;
    }
    // There is no character to replace the selection, so it is deleted with the Delete key.
    // Backspace follows only if text is still there, as when the control does not act on Delete.
    if (text.empty()) {
        char32_t back = 8;
        TWidgetDelegate::KeyDown(*target, VK_DELETE, 0);
        if (!target->Text().empty()) TWidgetDelegate::KeyPress(*target, back);
        return;
    }
    // Split into characters, not bytes, so a multi-byte UTF-8 character arrives as a single key
    // press.
    for (char32_t ch : Utf8ToChars(text)) TWidgetDelegate::KeyPress(*target, ch);
}

// Plays one stroke as KeyDown, KeyPress and KeyUp. With a control name the control is focused
// first; without one the stroke goes to the active control, or to the form when no control is
// active. A KeyDown that reports the key as consumed suppresses the KeyPress but not the KeyUp.
void TShellSession::CmdKey(const std::string& keys, const std::string& control) {
    TWinControl* target = nullptr;
    if (!control.empty()) {
        target = dynamic_cast<TWinControl*>(Resolve(control));
        if (!target) throw EScriptError("\"" + control + "\" takes no keys");
        if (TCustomForm* form = GetParentForm(target); form && target->CanFocus()) form->FocusControl(target);
    } else {
        TCustomForm* form = Form();
        if (!form) throw EScriptError("there is no form");
        target = form->ActiveControl() ? form->ActiveControl() : form;
    }
    const TKeyStroke stroke = ParseKey(keys);
    const bool consumed = TWidgetDelegate::KeyDown(*target, stroke.Key, stroke.Shift);
    // The key may have closed the form; only a live target hears the rest of the stroke.
    if (!FindControl(target->HandleAllocated() ? target->Handle() : 0)) return;
    if (!consumed && stroke.Char) TWidgetDelegate::KeyPress(*target, stroke.Char);
    if (FindControl(target->HandleAllocated() ? target->Handle() : 0))
        TWidgetDelegate::KeyUp(*target, stroke.Key, stroke.Shift);
}

void TShellSession::CmdClick(const std::string& control) {
    auto* target = dynamic_cast<TControl*>(Resolve(control));
    if (!target) throw EScriptError("\"" + control + "\" cannot be clicked");
    // Click runs a handler directly, so this test is what stops a script from using a button the
    // program has disabled. A hidden control gets the same message.
    if (!target->Enabled() || !target->Visible()) throw EScriptError("\"" + control + "\" is not enabled");
    // Focus moves before the click, as it does with a mouse. A control without a window cannot
    // hold the focus and is just clicked.
    if (auto* win = dynamic_cast<TWinControl*>(target)) {
        TCustomForm* form = GetParentForm(win);
        if (form && win->CanFocus()) form->FocusControl(win);
    }
    target->Click();
}

// Clicks only when the present state differs from the wanted one, so "check X on" given twice
// clicks once. Going through CmdClick instead of writing the property lets the control's click
// handling run. A control already in the wanted state is accepted even if it is disabled.
void TShellSession::CmdCheck(const std::string& control, const std::string& state) {
    const std::string s = LowerCase(state);
    if (s != "on" && s != "off") throw EScriptError("check wants on or off, not \"" + state + "\"");
    TComponent* target = Resolve(control);
    // Found by property name, so each kind of control that publishes Checked will do.
    const TPropInfo* checked = target->ClassInfo().FindProperty("Checked");
    if (!checked) throw EScriptError("\"" + control + "\" has no check mark");
    if ((checked->GetOrd(target) != 0) != (s == "on")) CmdClick(control);
}

// Chooses an item by index or by text and writes ItemIndex. Focus moves only after the item has
// been found, so an unknown text leaves it where it was.
void TShellSession::CmdSelect(const std::string& control, const std::string& item) {
    TComponent* target = Resolve(control);
    const TPropInfo* index = target->ClassInfo().FindProperty("ItemIndex");
    if (!index) throw EScriptError("\"" + control + "\" has no items");
    int wanted = -1;
    // Digits alone mean an index. An item whose text is 2020 can be chosen by writing "2020" in
    // quotes: the quotes make the test fail, and TextArgument removes them before the search. A
    // value such as -1 is also looked up as text.
    bool numeric = !item.empty();
    for (unsigned char c : item) numeric = numeric && std::isdigit(c);
    if (numeric) {
        wanted = IntArgument(item, "the item index");
    } else {
        const TPropInfo* items = target->ClassInfo().FindProperty("Items");
        auto* list = items ? dynamic_cast<TStrings*>(items->GetObject(target)) : nullptr;
        if (list) wanted = list->IndexOf(TextArgument(item));
        // Still -1 when the control has no string list or the text is not in it.
        if (wanted < 0) throw EScriptError("\"" + control + "\" has no item \"" + item + "\"");
    }
    if (auto* win = dynamic_cast<TWinControl*>(target)) {
        TCustomForm* form = GetParentForm(win);
        if (form && win->CanFocus()) form->FocusControl(win);
    }
    try {
        // The index is not compared with the number of items beforehand; an exception from the
        // property setter becomes a script error.
        index->SetOrd(target, wanted);
    } catch (const std::exception& e) {
        throw EScriptError("cannot select item " + item + " of \"" + control + "\": " + e.what());
    }
}

// Reads one property and writes it as JSON. "get edtCode.Enabled" reads the named property; "get
// edtCode" reads Text where the class has it and Caption otherwise.
void TShellSession::CmdGet(const std::string& path) {
    std::string property;
    TComponent* target = Resolve(path, &property);
    const TClassInfo& cls = target->ClassInfo();
    if (property.empty()) property = cls.FindProperty("Text") ? "Text" : "Caption";
    const TPropInfo* prop = cls.FindProperty(property);
    if (!prop) throw EScriptError("\"" + target->Name() + "\" has no property \"" + property + "\"");
    Variant value;
    try {
        value = prop->GetValue(target);
    } catch (const std::exception& e) {
        throw EScriptError("cannot read " + path + ": " + e.what());
    }
    Emit({{"get", path}, {"value", VariantToJson(value)}});
}

// ---- commands -----------------------------------------------------------------------------------

void TShellSession::CmdCreate(const std::vector<std::string>& args) {
    std::vector<Variant> params;
    // Arguments replace the whole default list instead of filling it up: "create ann 01" sends two
    // parameters, not five.
    if (args.empty()) {
        params = {Variant(FOptions.User), Variant(FOptions.Company), Variant(FOptions.Database), Variant(0),
                  Variant("")};
    } else {
        for (std::size_t i = 0; i < args.size(); ++i) {
            // The shell's window is a number; everything else goes as text.
            if (i == 3) {
                params.emplace_back(IntArgument(args[i], "the shell window"));
            } else {
                params.emplace_back(TextArgument(args[i]));
            }
        }
    }
    // Built before params is moved into the variant array, since the moved-from list can no longer
    // be relied on for the output line.
    TJson shown = TJson::array();
    for (const Variant& p : params) shown.push_back(VariantToJson(p));
    int result = -1;
    try {
        result = FController->CreateForm(VarArrayOf(std::move(params)));
    } catch (const std::exception& e) {
        throw EScriptError(std::string("CreateForm raised: ") + e.what());
    }
    Emit({{"call", "CreateForm"}, {"params", shown}, {"result", result}});
}

// Dispatches one trimmed, non-empty line. args holds the separate words, while rest keeps the text
// as written; commands whose last part may contain spaces, such as set, select and those taking
// JSON, cut it from rest. Words beyond those a command uses are ignored.
void TShellSession::Execute(const std::string& line) {
    auto [command, rest] = SplitWord(line);
    command = LowerCase(command);
    const std::vector<std::string> args = Words(rest);
    // Tests for a minimum only, and before args is indexed, so the commands below may read args[0]
    // up to the count they ask for.
    const auto needArgs = [&](std::size_t n, const char* usage) {
        if (args.size() < n) throw EScriptError(std::string("usage: ") + usage);
    };
    if (!FController) throw EScriptError("no controller");
    TDLLBaseController& c = *FController;

    if (command == "create") {
        CmdCreate(args);
    } else if (command == "show") {
        c.SetFormVisible(true);
        Emit({{"call", "SetFormVisible"}, {"visible", true}});
    } else if (command == "hide") {
        c.SetFormVisible(false);
        Emit({{"call", "SetFormVisible"}, {"visible", false}});
    } else if (command == "show-modal") {
        Variant result;
        // Returns when the modal form is done; by then RunNested has taken the lines meant for
        // that form, and Run goes on with the one after them.
        c.ShowFormModal(result);
        Emit({{"call", "ShowFormModal"}, {"result", VariantToJson(result)}});
    } else if (command == "visible") {
        Emit({{"call", "GetFormVisible"}, {"result", c.GetFormVisible()}});
    } else if (command == "handle") {
        Emit({{"call", "GetFormHandle"}, {"result", static_cast<std::uint64_t>(c.GetFormHandle())}});
    } else if (command == "version") {
        std::string version;
        c.GetVersion(version);
        Emit({{"call", "GetVersion"}, {"result", version}});
    } else if (command == "info") {
        Variant info;
        const int r = c.GetInfo(info);
        Emit({{"call", "GetInfo"}, {"result", r}, {"info", VariantToJson(info)}});
    } else if (command == "preset") {
        if (rest.empty()) throw EScriptError("usage: preset JSON");
        const Variant request = JsonToVariant(ParseJson(rest, "the preset"));
        Emit({{"call", "ApplyPreset"}, {"result", c.ApplyPreset(request)}});
    } else if (command == "notify") {
        auto [kind, json] = SplitWord(rest);
        if (kind.empty() || json.empty()) throw EScriptError("usage: notify KIND JSON");
        const int k = IntArgument(kind, "the kind");
        const Variant data = JsonToVariant(ParseJson(json, "the notification"));
        Emit({{"call", "NotifyForm"}, {"kind", k}, {"result", c.NotifyForm(k, 0, data)}});
    } else if (command == "free") {
        c.FreeForm();
        // Shows the state right after the call, before the messages posted by it are delivered at
        // the end of this method.
        Emit({{"call", "FreeForm"}, {"freed", c.IsFormFreed()}});
    } else if (command == "set") {
        // "set edtCode" without a text gives an empty one and so clears the control.
        auto [control, text] = SplitWord(rest);
        if (control.empty()) throw EScriptError("usage: set CONTROL TEXT");
        CmdSet(control, TextArgument(text));
    } else if (command == "focus") {
        needArgs(1, "focus CONTROL");
        auto* target = dynamic_cast<TWinControl*>(Resolve(args[0]));
        if (!target || !target->CanFocus()) throw EScriptError("\"" + args[0] + "\" cannot take the focus");
        GetParentForm(target)->FocusControl(target);
    } else if (command == "key") {
        needArgs(1, "key KEYS [CONTROL]");
        CmdKey(args[0], args.size() > 1 ? args[1] : std::string());
    } else if (command == "click") {
        needArgs(1, "click CONTROL");
        CmdClick(args[0]);
    } else if (command == "check") {
        needArgs(2, "check CONTROL on|off");
        CmdCheck(args[0], args[1]);
    } else if (command == "select") {
        auto [control, item] = SplitWord(rest);
        if (control.empty() || item.empty()) throw EScriptError("usage: select CONTROL INDEX|TEXT");
        CmdSelect(control, item);
    } else if (command == "get") {
        needArgs(1, "get CONTROL[.PROPERTY]");
        CmdGet(args[0]);
    } else if (command == "answer") {
        needArgs(1, "answer BUTTON");
        // Only queued here; AnswerDialog takes it when a dialog opens. Several answers serve
        // successive dialogs in the order given.
        FDialogAnswers.push_back(args[0]);
    } else if (command == "pick") {
        if (rest.empty()) throw EScriptError("usage: pick JSON");
        const TJson j = ParseJson(rest, "the pick");
        // JSON null stands for closing the lookup without a choice; other values become the
        // variant it answers with. Like "answer", this comes before the command that opens the
        // lookup.
        if (j.is_null())
            FHost->LookupWindow()->QueueCancel();
        else
            FHost->LookupWindow()->QueueAnswer(JsonToVariant(j));
    } else if (command == "date") {
        needArgs(1, "date YYYYMMDD");
        const std::string& d = args[0];
        // Tests the form only, eight digits, and not whether such a day exists.
        bool ok = d.size() == 8;
        for (unsigned char ch : d) ok = ok && std::isdigit(ch);
        if (!ok) throw EScriptError("date wants YYYYMMDD, not \"" + d + "\"");
        FHost->LookupWindow()->QueueDate(d);
    } else if (command == "wait") {
        // Makes one delivery pass here and another at the end of this method. It does not let any
        // set time go by.
        Application()->ProcessMessages();
    } else if (command == "result") {
        Emit({{"result", {{"code", c.ResultCode}, {"data", VariantToJson(c.ResultData)}}}});
    } else {
        // Like the other script errors, this skips the delivery of messages below; RunLine reports
        // it and the script ends.
        throw EScriptError("unknown command \"" + command + "\"");
    }
    // Whatever the line did, the messages it posted (a close request, a release) are delivered,
    // as the desktop's message loop would before the user's next action.
    Application()->ProcessMessages();
}

}  // namespace kvt::shell
