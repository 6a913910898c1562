/*
 * Builds a component tree from a text resource. A lexer turns the text into tokens, holding one at
 * a time, and a recursive reader creates or finds the components and sets their properties through
 * class information as it goes. Each property value is first parsed into a neutral tree and only
 * then converted to the kind of its property. References to other components wait until the whole
 * text is read, and the Loaded calls come after they are resolved. Resource texts sit in a shared
 * table whose names ignore case, filled by registration or, on a lookup, from the class itself.
 */
#include "ui/FormResource.h"

#include <cctype>
#include <map>
#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/SysUtils.h"
#include "ui/Classes.h"
#include "ui/Controls.h"
#include "ui/Menus.h"
#include "ui/UpdateBlock.h"
#include "ui/Utf8Chars.h"

namespace kvt {

EFormResourceError::EFormResourceError(std::string resource, int line, std::string reason)
    : std::runtime_error("Error reading " + resource + " at line " + std::to_string(line) + ": " + reason),
      FResource(std::move(resource)),
      FLine(line),
      FReason(std::move(reason)) {}

namespace {

// Orders names without regard to case, so "mainform" and "MainForm" are the same key and share one
// entry.
struct TCaseLess {
    bool operator()(const std::string& a, const std::string& b) const { return CompareText(a, b) < 0; }
};

// The table is a local static, built on the first call, so it is ready even when a static
// initialiser of another source file registers a resource.
std::map<std::string, std::string, TCaseLess>& Resources() {
    static std::map<std::string, std::string, TCaseLess> resources;
    return resources;
}

// ---- lexer ------------------------------------------------------------------------------------

enum TTokenKind { tokEnd, tokIdent, tokInt, tokFloat, tokString, tokSymbol };

// Which value field counts depends on Kind: Int for tokInt, Float for tokFloat, Text for the rest.
// Line is where the token starts, also for a string that continues over several lines.
struct TToken {
    TTokenKind Kind = tokEnd;
    std::string Text;  // identifier, string value, or the symbol
    std::int64_t Int = 0;
    double Float = 0;
    int Line = 1;
};

// Splits the text into tokens with the current one already read, so the parser looks at Current
// and calls Next to consume it. The text is held as a view and must outlive the lexer.
class TLexer {
  public:
    // The first token is read here, so even construction can throw EFormResourceError, for
    // instance when the text starts with a malformed number.
    TLexer(std::string_view text, std::string resource) : FText(text), FResource(std::move(resource)) {
        Next();
    }

    const TToken& Current() const { return FToken; }
    [[noreturn]] void Fail(const std::string& reason) const {
        throw EFormResourceError(FResource, FToken.Line, reason);
    }
    // For errors found after the lexer has moved on: the caller saves the line of the faulty part
    // first, since Fail would report the line of the token that follows it.
    [[noreturn]] void FailAt(int line, const std::string& reason) const {
        throw EFormResourceError(FResource, line, reason);
    }

    void Next() {
        SkipBlanks();
        // Clearing the token keeps a former Text or number from showing through, and leaves tokEnd
        // in place when the text is used up. Further calls at the end go on giving tokEnd. The
        // line is taken after the blanks, so it is the token's own.
        FToken = TToken{};
        FToken.Line = FLine;
        if (FPos >= FText.size()) return;
        char c = FText[FPos];
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            std::size_t start = FPos;
            while (FPos < FText.size() &&
                   (std::isalnum(static_cast<unsigned char>(FText[FPos])) || FText[FPos] == '_'))
                ++FPos;
            FToken.Kind = tokIdent;
            FToken.Text = std::string(FText.substr(start, FPos - start));
            return;
        }
        // A sign belongs to a number only when a digit or '$' follows directly: "-5" is one token,
        // while "- 5" is the symbol '-' and then the number 5.
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '$' ||
            ((c == '-' || c == '+') && FPos + 1 < FText.size() &&
             (std::isdigit(static_cast<unsigned char>(FText[FPos + 1])) || FText[FPos + 1] == '$'))) {
            ReadNumber();
            return;
        }
        if (c == '\'' || c == '#') {
            ReadString();
            return;
        }
        // Any other single byte becomes a symbol without a check here; one that has no place in
        // the grammar is refused by the parser, which can say what it expected.
        FToken.Kind = tokSymbol;
        FToken.Text = std::string(1, c);
        ++FPos;
    }

    bool IsSymbol(char c) const { return FToken.Kind == tokSymbol && FToken.Text[0] == c; }
    // Words compare without regard to case, and only identifiers qualify, so the quoted string
    // 'end' is not taken for the keyword that closes a block.
    bool IsIdent(std::string_view word) const {
        return FToken.Kind == tokIdent && SameText(FToken.Text, word);
    }
    void Expect(char c) {
        if (!IsSymbol(c)) Fail(std::string("'") + c + "' expected but " + Describe() + " found");
        Next();
    }
    std::string ExpectIdent() {
        if (FToken.Kind != tokIdent) Fail("Identifier expected but " + Describe() + " found");
        std::string s = FToken.Text;
        Next();
        return s;
    }
    std::string Describe() const {
        switch (FToken.Kind) {
            case tokEnd:
                return "end of resource";
            case tokIdent:
                return "'" + FToken.Text + "'";
            case tokInt:
            case tokFloat:
                return "number";
            case tokString:
                return "string";
            case tokSymbol:
                return "'" + FToken.Text + "'";
        }
        return "token";
    }

  private:
    // Skips spaces, control characters and "//" comments. Only '\n' counts a line, so "\r\n"
    // counts once. The cast to unsigned char matters: where char is signed, the bytes of UTF-8
    // characters are negative and would otherwise pass for blanks.
    void SkipBlanks() {
        while (FPos < FText.size()) {
            char c = FText[FPos];
            if (c == '\n') {
                ++FLine;
                ++FPos;
            } else if (static_cast<unsigned char>(c) <= ' ') {
                ++FPos;
            } else if (c == '/' && FPos + 1 < FText.size() && FText[FPos + 1] == '/') {
                while (FPos < FText.size() && FText[FPos] != '\n') ++FPos;
            } else {
                break;
            }
        }
    }

    // Reads a decimal integer, a float or a '$' hexadecimal number. Next has made sure that a
    // digit or '$' follows an optional sign, so the sign can be stepped over without another
    // check.
    void ReadNumber() {
        std::size_t start = FPos;
        bool negative = false;
        if (FText[FPos] == '-' || FText[FPos] == '+') negative = FText[FPos++] == '-';
        if (FPos < FText.size() && FText[FPos] == '$') {
            ++FPos;
            std::size_t digits = FPos;
            std::uint64_t v = 0;
            while (FPos < FText.size() && std::isxdigit(static_cast<unsigned char>(FText[FPos]))) {
                char h = FText[FPos++];
                // Setting bit 0x20 turns an upper case letter into lower case, so both cases share
                // one formula: 'C' (0x43) becomes 'c' (0x63), and 'c' - 'a' + 10 is 12.
                v = v * 16 + static_cast<std::uint64_t>(std::isdigit(static_cast<unsigned char>(h))
                                                            ? h - '0'
                                                            : (h | 0x20) - 'a' + 10);
                // Sixteen digits fill the 64 bits of v exactly; the seventeenth is refused, as the
                // top digit would already be shifted out.
                if (FPos - digits > 16) Fail("Hexadecimal number too long");
            }
            if (FPos == digits) Fail("Invalid number");
            // The number of digits written decides the width, not the value: $80000005 becomes
            // -2147483643, while $080000005 with nine digits stays 2147483653.
            FToken.Kind = tokInt;
            // Eight hex digits are a 32-bit value, as colours are written ($80000005 is a system colour).
            FToken.Int = FPos - digits <= 8 ? static_cast<std::int32_t>(static_cast<std::uint32_t>(v))
                                            : static_cast<std::int64_t>(v);
            if (negative) FToken.Int = -FToken.Int;
            return;
        }
        bool isFloat = false;
        // A point counts only with a digit after it, so a "1" followed by a lone '.' ends before
        // the point. A point or an exponent makes the number a float even if its value is whole,
        // as in 2.0, and an integer property then refuses it.
        while (FPos < FText.size()) {
            char d = FText[FPos];
            if (std::isdigit(static_cast<unsigned char>(d))) {
                ++FPos;
            } else if (d == '.' && FPos + 1 < FText.size() &&
                       std::isdigit(static_cast<unsigned char>(FText[FPos + 1]))) {
                isFloat = true;
                ++FPos;
            } else if ((d == 'e' || d == 'E') && FPos + 1 < FText.size()) {
                isFloat = true;
                ++FPos;
                if (FText[FPos] == '-' || FText[FPos] == '+') ++FPos;
            } else {
                break;
            }
        }
        std::string text(FText.substr(start, FPos - start));
        if (isFloat) {
            FToken.Kind = tokFloat;
            if (!TryStrToFloat(text, FToken.Float)) Fail("Invalid number '" + text + "'");
            return;
        }
        FToken.Kind = tokInt;
        // stoll throws when the value does not fit 64 bits; the error is turned into one that
        // names the resource and line.
        try {
            FToken.Int = std::stoll(text);
        } catch (...) {
            Fail("Invalid number '" + text + "'");
        }
    }

    // Joins quoted parts and "#" character codes into a single token: 'It''s'#33 gives "It's!",
    // since a doubled quote stands for one quote and code 33 is '!'. The codes are Unicode code
    // points and are stored as UTF-8.
    void ReadString() {
        FToken.Kind = tokString;
        std::string out;
        while (FPos < FText.size()) {
            char c = FText[FPos];
            if (c == '\'') {
                ++FPos;
                while (true) {
                    // A quoted part must close on its own line. Longer texts are split into parts
                    // joined with '+', so a forgotten quote is reported here and does not swallow
                    // the following lines.
                    if (FPos >= FText.size() || FText[FPos] == '\n') Fail("Unterminated string");
                    if (FText[FPos] == '\'') {
                        if (FPos + 1 < FText.size() && FText[FPos + 1] == '\'') {
                            out += '\'';
                            FPos += 2;
                            continue;
                        }
                        ++FPos;
                        break;
                    }
                    out += FText[FPos++];
                }
            } else if (c == '#') {
                ++FPos;
                std::size_t digits = FPos;
                std::uint32_t code = 0;
                while (FPos < FText.size() && std::isdigit(static_cast<unsigned char>(FText[FPos]))) {
                    code = code * 10 + static_cast<std::uint32_t>(FText[FPos++] - '0');
                    // Checking after each digit also keeps the 32-bit sum from overflowing: the
                    // largest code that passes is 1114111, and one more digit makes at most
                    // 11141119.
                    if (code > 0x10FFFF) Fail("Character code out of range");
                }
                if (FPos == digits) Fail("Character code expected after '#'");
                out += CharToUtf8(static_cast<char32_t>(code));
            } else {
                // Parts of a long text joined with "+" across lines.
                std::size_t save = FPos;
                // Looking for a '+' may cross line ends and comments. If no further string part
                // follows, both position and line go back, so that a '+' that joins nothing is
                // read as the next token and its line number is right.
                int saveLine = FLine;
                SkipBlanks();
                if (FPos < FText.size() && FText[FPos] == '+') {
                    ++FPos;
                    SkipBlanks();
                    if (FPos < FText.size() && (FText[FPos] == '\'' || FText[FPos] == '#')) continue;
                }
                FPos = save;
                FLine = saveLine;
                break;
            }
        }
        FToken.Text = std::move(out);
    }

    std::string_view FText;
    std::string FResource;
    std::size_t FPos = 0;
    int FLine = 1;
    TToken FToken;
};

// ---- values -----------------------------------------------------------------------------------

struct TValue;
struct TAssignment;

// TItem, TValue and TAssignment refer to each other: a value can hold items, an item holds
// assignments, and each assignment holds a value. It works because a vector may be declared with
// an element type that is completed later (since C++17).
struct TItem {
    std::vector<TAssignment> Props;
};

// A parsed value before the type of its property is looked at. Kind says which of the other fields
// is filled; Assign decides whether that form suits the property. Line is where the value starts,
// so an error inside a long list points to the item itself.
struct TValue {
    enum TKind { vInt, vFloat, vString, vIdent, vSet, vList, vCollection } Kind = vInt;
    std::int64_t Int = 0;
    double Float = 0;
    std::string Text;                // string, identifier (may be dotted)
    std::vector<std::string> Names;  // set members
    std::vector<TValue> List;        // list items
    std::vector<TItem> Items;        // collection items
    int Line = 0;
};

struct TAssignment {
    std::string Name;  // dotted path
    TValue Value;
    int Line = 0;
};

// A component reference waiting for ResolveFixups. Instance and Prop are plain pointers, so the
// object that holds the property must stay alive until the whole resource has been read.
struct TFixup {
    TObject* Instance;
    const TPropInfo* Prop;
    std::string Target;
    int Line;
};

// Reads one resource into a root that already exists; use a new reader for each read. Changes are
// made while reading and are not rolled back on an error, so a caller that created the root just
// for this has to free it, as CreateComponentFromResource does.
class TReader {
  public:
    TReader(TComponent& root, std::string_view text, std::string_view name)
        : FRoot(root), FLex(text, std::string(name)), FName(name) {}

    // The order of the steps matters: the body is read first, then references are resolved, then
    // pending tab orders are applied, and only then does Loaded run. An error in the steps before
    // Loaded takes the components listed in FLoaded out of the loading state and goes on to the
    // caller.
    void Read() {
        FRoot.SetLoadingState(true);
        FLoaded.push_back(&FRoot);
        FLoadedSet.insert(&FRoot);
        try {
            bool inherited = FLex.IsIdent("inherited");
            if (!inherited && !FLex.IsIdent("object") && !FLex.IsIdent("inline"))
                FLex.Fail("'object' or 'inherited' expected but " + FLex.Describe() + " found");
            FLex.Next();
            std::string name = FLex.ExpectIdent();
            if (FLex.IsSymbol(':')) {
                FLex.Next();
                int line = FLex.Current().Line;
                std::string cls = FLex.ExpectIdent();
                bool matches = false;
                // The class named in the resource may be the root's own class or one of its
                // ancestors, so the resource of a base class can be read into an instance of a
                // derived class.
                for (const TClassInfo* c = &FRoot.ClassInfo(); c; c = c->Parent())
                    if (SameText(c->Name(), cls)) matches = true;
                if (!matches)
                    FLex.FailAt(line, "Resource is for class " + cls + ", not " + FRoot.ClassName());
            }
            // A name that differs only in case is left as it is.
            if (FRoot.Name().empty() || !SameText(FRoot.Name(), name))
                SetName(FRoot, name, FLex.Current().Line);
            ReadBody(FRoot, inherited);
            if (FLex.Current().Kind != tokEnd)
                FLex.Fail("End of resource expected but " + FLex.Describe() + " found");
            ResolveFixups();
            for (TComponent* c : FLoaded)
                if (c->Is<TWinControl>()) static_cast<TWinControl*>(c)->ApplyPendingTabOrder();
        } catch (...) {
            for (TComponent* c : FLoaded) c->SetLoadingState(false);
            throw;
        }
        // Loaded runs in reading order, each component seeing all the others complete.
        for (TComponent* c : FLoaded) c->Loaded();
    }

  private:
    // A refused name is reported with the resource and line instead of as a bare exception.
    void SetName(TComponent& c, const std::string& name, int line) {
        try {
            c.SetName(name);
        } catch (const std::exception& e) {
            FLex.FailAt(line, e.what());
        }
    }

    // Properties and child objects up to "end".
    void ReadBody(TComponent& instance, bool inherited) {
        // Properties and children may be mixed, and each takes effect as soon as it is read, in
        // the order of the text. The words "end", "object", "inherited" and "inline" are tested
        // first and so cannot begin a property name here.
        while (true) {
            if (FLex.Current().Kind == tokEnd) FLex.Fail("'end' expected but end of resource found");
            if (FLex.IsIdent("end")) {
                FLex.Next();
                return;
            }
            if (FLex.IsIdent("object") || FLex.IsIdent("inherited") || FLex.IsIdent("inline")) {
                ReadChild(instance, inherited);
                continue;
            }
            TAssignment a = ReadAssignment();
            Apply(instance, a);
        }
    }

    // Handles one nested block: "inherited" looks up a component that the root already has, while
    // "object" and "inline" both create a new one. The component's own body is then read by
    // ReadBody, which comes back here for deeper levels.
    void ReadChild(TComponent& parent, bool inheritedResource) {
        int line = FLex.Current().Line;
        bool inherited = FLex.IsIdent("inherited");
        FLex.Next();
        std::string name = FLex.ExpectIdent();
        std::string className;
        if (FLex.IsSymbol(':')) {
            FLex.Next();
            className = FLex.ExpectIdent();
        }
        TComponent* component = nullptr;
        if (inherited) {
            // The search starts at the root, not at the enclosing block, so names must be unique
            // within the whole root. A class name, when given, must be the component's exact
            // class; unlike for the root, an ancestor's name does not pass.
            component = FRoot.FindComponent(name);
            if (!component) FLex.FailAt(line, "Ancestor component " + name + " not found");
            if (!className.empty() && !SameText(component->ClassName(), className))
                FLex.FailAt(line,
                            "Component " + name + " is a " + component->ClassName() + ", not " + className);
        } else {
            if (className.empty()) FLex.FailAt(line, "Class name expected for " + name);
            if (FRoot.FindComponent(name)) FLex.FailAt(line, "A component named " + name + " already exists");
            const TClassInfo* cls = FindClass(className);
            if (!cls) FLex.FailAt(line, "Class " + className + " not found");
            if (!cls->CanCreate()) FLex.FailAt(line, "Class " + className + " cannot be created");
            try {
                // Whatever the nesting, the root is passed as the owner; the nesting decides only
                // the visual parent or the menu a component belongs to.
                component = cls->Create(&FRoot);
            } catch (const std::exception& e) {
                FLex.FailAt(line, e.what());
            }
            // The loading state is set before the name, the parent and the properties, so those
            // setters already run on a component that is marked as loading.
            component->SetLoadingState(true);
            SetName(*component, name, line);
            if (component->Is<TControl>()) {
                // Controls sit on the nearest enclosing windowed control.
                TWinControl* host = parent.Is<TWinControl>()  ? static_cast<TWinControl*>(&parent)
                                    : FRoot.Is<TWinControl>() ? static_cast<TWinControl*>(&FRoot)
                                                              : nullptr;
                if (host) {
                    try {
                        static_cast<TControl*>(component)->SetParent(host);
                    } catch (const std::exception& e) {
                        FLex.FailAt(line, e.what());
                    }
                }
            }
            if (component->Is<TMenuItem>() && (parent.Is<TMenu>() || parent.Is<TMenuItem>())) {
                // A menu item nested in a menu or another item belongs to it, in resource order.
                try {
                    static_cast<TMenuItem*>(component)->SetParentComponent(&parent);
                } catch (const std::exception& e) {
                    FLex.FailAt(line, e.what());
                }
            }
            // If the root's class has a field of the same name, it is pointed at the new
            // component, so code of the form can use it directly. Without such a field the
            // component can still be found by name.
            if (const TFieldInfo* f = FRoot.ClassInfo().FindField(name)) {
                try {
                    f->Set(&FRoot, component);
                } catch (const std::exception& e) {
                    FLex.FailAt(line, e.what());
                }
            }
        }
        (void)inheritedResource;
        // An inherited component may be named in more than one block of the resource. The set lets
        // it into FLoaded only once, so its Loaded is not called twice by this read.
        if (FLoadedSet.insert(component).second) {
            component->SetLoadingState(true);
            FLoaded.push_back(component);
        }
        ReadBody(*component, inherited);
    }

    // Reads "Name = value", where the name may be a path: the tokens Font . Size come back as the
    // single string "Font.Size", which Apply takes apart again.
    TAssignment ReadAssignment() {
        TAssignment a;
        a.Line = FLex.Current().Line;
        a.Name = FLex.ExpectIdent();
        while (FLex.IsSymbol('.')) {
            FLex.Next();
            a.Name += "." + FLex.ExpectIdent();
        }
        FLex.Expect('=');
        a.Value = ReadValue();
        return a;
    }

    // Parses a value from its form alone, without knowing the property. Lists call this method
    // again for each item and may therefore be nested. On return the lexer stands on the first
    // token after the value.
    TValue ReadValue() {
        TValue v;
        v.Line = FLex.Current().Line;
        // The reference is to the lexer's own token, which Next overwrites, so each case copies
        // what it needs before moving on.
        const TToken& t = FLex.Current();
        switch (t.Kind) {
            case tokInt:
                v.Kind = TValue::vInt;
                v.Int = t.Int;
                FLex.Next();
                return v;
            case tokFloat:
                v.Kind = TValue::vFloat;
                v.Float = t.Float;
                FLex.Next();
                return v;
            case tokString:
                v.Kind = TValue::vString;
                v.Text = t.Text;
                FLex.Next();
                return v;
            case tokIdent:
                v.Kind = TValue::vIdent;
                v.Text = FLex.ExpectIdent();
                while (FLex.IsSymbol('.')) {
                    FLex.Next();
                    v.Text += "." + FLex.ExpectIdent();
                }
                return v;
            case tokSymbol:
                break;
            case tokEnd:
                FLex.Fail("Value expected but end of resource found");
        }
        if (FLex.IsSymbol('[')) {
            v.Kind = TValue::vSet;
            FLex.Next();
            // "[]" is a valid empty set. A comma must be followed by another name, so "[a, b,]" is
            // refused.
            while (!FLex.IsSymbol(']')) {
                v.Names.push_back(FLex.ExpectIdent());
                if (FLex.IsSymbol(',')) {
                    FLex.Next();
                    if (FLex.IsSymbol(']')) FLex.Fail("Identifier expected but ']' found");
                } else if (!FLex.IsSymbol(']')) {
                    FLex.Fail("',' or ']' expected but " + FLex.Describe() + " found");
                }
            }
            FLex.Next();
            return v;
        }
        if (FLex.IsSymbol('(')) {
            v.Kind = TValue::vList;
            FLex.Next();
            // List items stand next to each other without commas; a comma would reach ReadValue as
            // a symbol and fail there.
            while (!FLex.IsSymbol(')')) {
                if (FLex.Current().Kind == tokEnd) FLex.Fail("')' expected but end of resource found");
                v.List.push_back(ReadValue());
            }
            FLex.Next();
            return v;
        }
        if (FLex.IsSymbol('<')) {
            v.Kind = TValue::vCollection;
            FLex.Next();
            while (!FLex.IsSymbol('>')) {
                if (!FLex.IsIdent("item"))
                    FLex.Fail("'item' or '>' expected but " + FLex.Describe() + " found");
                FLex.Next();
                TItem item;
                // The word "end" closes an item, so items are delimited by their keywords and need
                // no separator between them.
                while (!FLex.IsIdent("end")) {
                    if (FLex.Current().Kind == tokEnd) FLex.Fail("'end' expected but end of resource found");
                    item.Props.push_back(ReadAssignment());
                }
                FLex.Next();
                v.Items.push_back(std::move(item));
            }
            FLex.Next();
            return v;
        }
        FLex.Fail("Value expected but " + FLex.Describe() + " found");
    }

    // Sets the property named by a dotted path on instance.
    void Apply(TObject& instance, const TAssignment& a) {
        // For "A.B.C" the loop follows property A of the instance to an object, then property B of
        // that one, and leaves "C" as the property to set. Each step must be a class property that
        // holds an object at this moment; nothing is created on the way.
        TObject* target = &instance;
        std::string path = a.Name;
        std::size_t dot;
        while ((dot = path.find('.')) != std::string::npos) {
            std::string step = path.substr(0, dot);
            path = path.substr(dot + 1);
            const TPropInfo* p = target->ClassInfo().FindProperty(step);
            // "Lines.Strings = (...)": the list of a string list.
            if (!p || p->Kind() != tkClass) FLex.FailAt(a.Line, "Property " + step + " does not exist");
            TObject* next = p->GetObject(target);
            if (!next) FLex.FailAt(a.Line, "Property " + step + " holds no object");
            target = next;
        }
        // "Strings" is handled by name here and need not be a declared property of the list's
        // class.
        if (SameText(path, "Strings") && target->Is<TStrings>()) {
            AssignStrings(*static_cast<TStrings*>(target), a.Value, a.Line);
            return;
        }
        const TPropInfo* prop = target->ClassInfo().FindProperty(path);
        if (!prop) FLex.FailAt(a.Line, "Property " + path + " does not exist");
        try {
            // Errors that already carry a resource and line pass through unchanged, which is why
            // their handler comes first. Others, such as one raised by a property setter, are
            // wrapped with the property name and the line of the assignment.
            Assign(*target, *prop, a.Value);
        } catch (const EFormResourceError&) {
            throw;
        } catch (const std::exception& e) {
            FLex.FailAt(a.Line, "Invalid value for property " + prop->Name + ": " + e.what());
        }
    }

    // Replaces the contents of the list. Identifiers and integers are accepted as text too, so
    // (abc 12) gives "abc" and "12"; floats and nested values are not.
    void AssignStrings(TStrings& list, const TValue& v, int line) {
        if (v.Kind != TValue::vList) FLex.FailAt(line, "A list of strings expected");
        list.BeginUpdate();
        list.Clear();
        for (const TValue& item : v.List) {
            if (item.Kind != TValue::vString && item.Kind != TValue::vIdent && item.Kind != TValue::vInt) {
                // The update begun above is ended before the error is thrown, so this exit leaves
                // Begin and End balanced.
                list.EndUpdate();
                FLex.FailAt(item.Line, "A string expected in the list");
            }
            list.Add(item.Kind == TValue::vInt ? std::to_string(item.Int) : item.Text);
        }
        list.EndUpdate();
    }

    void Assign(TObject& target, const TPropInfo& prop, const TValue& v) {
        // Always throws, through FailAt. The code after a call relies on this: the set branch, for
        // example, goes on to read Names without testing the kind again.
        auto bad = [&](const char* what) {
            FLex.FailAt(v.Line, std::string(what) + " expected for property " + prop.Name);
        };
        switch (prop.Kind()) {
            case tkString:
                if (v.Kind == TValue::vString || v.Kind == TValue::vIdent)
                    prop.SetStr(&target, v.Text);
                else if (v.Kind == TValue::vInt)
                    prop.SetStr(&target, std::to_string(v.Int));
                else
                    bad("A string");
                return;
            case tkInteger:
                if (v.Kind == TValue::vInt) {
                    // An identifier is accepted only if the property's type has a table of names;
                    // an integer goes to the setter as written.
                    prop.SetOrd(&target, v.Int);
                } else if (v.Kind == TValue::vIdent && prop.Type->Idents) {
                    int mapped = 0;
                    if (!IdentToInt(*prop.Type->Idents, v.Text, mapped))
                        FLex.FailAt(v.Line, "Invalid property value " + v.Text + " for " + prop.Name);
                    prop.SetOrd(&target, mapped);
                } else {
                    bad("An integer");
                }
                return;
            case tkChar:
                if (v.Kind == TValue::vString) {
                    // Counts characters rather than bytes, so 'é' passes although it takes two
                    // bytes in UTF-8. An empty string sets the character code 0.
                    std::u32string chars = Utf8ToChars(v.Text);
                    if (chars.size() > 1) bad("A character");
                    prop.SetOrd(&target, chars.empty() ? 0 : static_cast<std::int64_t>(chars[0]));
                } else if (v.Kind == TValue::vInt) {
                    prop.SetOrd(&target, v.Int);
                } else {
                    bad("A character");
                }
                return;
            case tkEnumeration:
            case tkBoolean: {
                // A number is handed to the setter without being checked against the names of the
                // type; only identifiers are looked up, and an unknown one is an error.
                if (v.Kind == TValue::vInt) {
                    prop.SetOrd(&target, v.Int);
                    return;
                }
                if (v.Kind != TValue::vIdent) bad("An identifier");
                int value = GetEnumValue(*prop.Type, v.Text);
                if (value < 0) FLex.FailAt(v.Line, "Invalid property value " + v.Text + " for " + prop.Name);
                prop.SetOrd(&target, value);
                return;
            }
            case tkSet: {
                if (v.Kind != TValue::vSet) bad("A set");
                // Each element sets the bit at its enumeration value: elements with the values 0
                // and 2 give 1 + 4 = 5. Naming an element twice changes nothing, and an empty set
                // gives 0.
                std::uint32_t bits = 0;
                for (const auto& n : v.Names) {
                    int e = GetEnumValue(*prop.Type, n);
                    if (e < 0) FLex.FailAt(v.Line, "Invalid set element " + n + " for " + prop.Name);
                    bits |= 1u << e;
                }
                prop.SetOrd(&target, bits);
                return;
            }
            case tkFloat:
                if (v.Kind == TValue::vFloat)
                    prop.SetFloat(&target, v.Float);
                else if (v.Kind == TValue::vInt)
                    prop.SetFloat(&target, static_cast<double>(v.Int));
                else
                    bad("A number");
                return;
            case tkVariant:
                switch (v.Kind) {
                    case TValue::vInt:
                        prop.SetVariant(&target, Variant(v.Int));
                        return;
                    case TValue::vFloat:
                        prop.SetVariant(&target, Variant(v.Float));
                        return;
                    case TValue::vString:
                        prop.SetVariant(&target, Variant(v.Text));
                        return;
                    case TValue::vIdent:
                        // True and False are the only identifiers a variant takes; any other word
                        // leaves the switch and ends in the error below.
                        if (SameText(v.Text, "True") || SameText(v.Text, "False")) {
                            prop.SetVariant(&target, Variant(SameText(v.Text, "True")));
                            return;
                        }
                        break;
                    default:
                        break;
                }
                bad("A value");
                return;
            case tkMethod: {
                if (v.Kind != TValue::vIdent) bad("A method name");
                if (SameText(v.Text, "nil")) {
                    prop.SetMethod(&target, TMethod());
                    return;
                }
                // Event handlers are looked up in the class of the root and bound to the root,
                // even when the event belongs to a nested component or a collection item. "nil"
                // clears the event.
                const TMethodInfo* m = FRoot.ClassInfo().FindMethod(v.Text);
                if (!m) FLex.FailAt(v.Line, "Method " + v.Text + " not found in " + FRoot.ClassName());
                TMethod handler = m->Bind(&FRoot);
                if (handler.IsEmpty()) FLex.FailAt(v.Line, "Method " + v.Text + " cannot be bound");
                try {
                    prop.SetMethod(&target, handler);
                } catch (const EPropertyError&) {
                    FLex.FailAt(v.Line, "Method " + v.Text + " does not fit event " + prop.Name);
                }
                return;
            }
            case tkClass: {
                if (v.Kind == TValue::vIdent) {
                    if (SameText(v.Text, "nil")) {
                        prop.SetObject(&target, nullptr);
                        return;
                    }
                    // A component reference: resolved once every component exists.
                    FFixups.push_back({&target, &prop, v.Text, v.Line});
                    return;
                }
                // Only references replace the object a property holds. A collection or a list of
                // strings is filled into the object that is already there, so the property must
                // not be null in these cases.
                TObject* obj = prop.GetObject(&target);
                if (v.Kind == TValue::vCollection) {
                    if (!obj || !obj->Is<TCollection>())
                        FLex.FailAt(v.Line, "Property " + prop.Name + " is no collection");
                    ReadCollection(*static_cast<TCollection*>(obj), v);
                    return;
                }
                if (v.Kind == TValue::vList && obj && obj->Is<TStrings>()) {
                    AssignStrings(*static_cast<TStrings*>(obj), v, v.Line);
                    return;
                }
                bad("A component name");
                return;
            }
        }
    }

    // The items in the resource replace those already in the collection. Each new item goes
    // through Apply like a component, so it can have dotted paths, events and component references
    // of its own.
    void ReadCollection(TCollection& collection, const TValue& v) {
        WithinUpdate(collection, [&] {
            collection.Clear();
            for (const TItem& item : v.Items) {
                TCollectionItem* ci = collection.Add();
                for (const TAssignment& a : item.Props) Apply(*ci, a);
            }
        });
    }

    // Runs after the whole text is read, so a property may name a component that appears further
    // down. The root is matched by its own name first; other names are searched among its
    // components. An error still reports the line where the reference was written.
    void ResolveFixups() {
        for (const TFixup& f : FFixups) {
            TComponent* c = nullptr;
            if (SameText(f.Target, FRoot.Name()))
                c = &FRoot;
            else
                c = FRoot.FindComponent(f.Target);
            if (!c) FLex.FailAt(f.Line, "Component " + f.Target + " not found for property " + f.Prop->Name);
            try {
                f.Prop->SetObject(f.Instance, c);
            } catch (const std::exception& e) {
                FLex.FailAt(f.Line, e.what());
            }
        }
    }

    TComponent& FRoot;
    TLexer FLex;
    std::string FName;
    std::vector<TComponent*> FLoaded;
    std::unordered_set<const TComponent*> FLoadedSet;  // FLoaded's members, for a cheap test
    std::vector<TFixup> FFixups;
};

}  // namespace

// Registering a name again, in whatever case, replaces the text in place, so a pointer obtained
// earlier from FindFormResource then shows the new text.
void RegisterFormResource(const std::string& name, std::string text) {
    Resources()[name] = std::move(text);
}

// Returns null if neither the table nor a class of that name has a text. The pointer refers to the
// table's own string and stays valid when other resources are added, since a map does not move its
// entries.
const std::string* FindFormResource(std::string_view name) {
    auto& resources = Resources();
    auto it = resources.find(std::string(name));
    if (it != resources.end()) return &it->second;
    // A class's own resource is registered under its name the first time it is asked for.
    const TClassInfo* cls = FindClass(name);
    // The entry is stored under the class's own name; as keys ignore case, the next lookup finds
    // it in the table whatever case it is asked in.
    if (cls && cls->OwnResource()) return &(resources[cls->Name()] = cls->OwnResource());
    return nullptr;
}

// Tells whether the first word of a resource is "inherited", without starting a lexer. Blanks and
// "//" comments before it are skipped. The character after the nine letters is checked too, so
// "InheritedForm" does not match.
bool IsInheritedResource(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (static_cast<unsigned char>(text[i]) <= ' ') {
            ++i;
        } else if (text.substr(i, 2) == "//") {
            while (i < text.size() && text[i] != '\n') ++i;
        } else {
            break;
        }
    }
    return text.size() - i >= 9 && SameText(text.substr(i, 9), "inherited") &&
           (text.size() - i == 9 || !std::isalnum(static_cast<unsigned char>(text[i + 9])));
}

void ReadComponentResource(TComponent& root, std::string_view text, std::string_view resourceName) {
    TReader reader(root, text, resourceName);
    reader.Read();
}

// Reads the header twice: first here, to learn which class to create, then again from the start in
// ReadComponentResource, which fills the new component. Only "object" with a class name is
// accepted, because "inherited" needs a component that already exists.
TComponent* CreateComponentFromResource(std::string_view text, std::string_view resourceName,
                                        TComponent* owner) {
    TLexer lex(text, std::string(resourceName));
    if (!lex.IsIdent("object")) lex.Fail("'object' expected but " + lex.Describe() + " found");
    lex.Next();
    lex.ExpectIdent();
    lex.Expect(':');
    int line = lex.Current().Line;
    std::string className = lex.ExpectIdent();
    const TClassInfo* cls = FindClass(className);
    if (!cls || !cls->CanCreate()) lex.FailAt(line, "Class " + className + " not found");
    TComponent* c = cls->Create(owner);
    try {
        ReadComponentResource(*c, text, resourceName);
    } catch (...) {
        // The caller never receives the component when reading fails, so it is freed here before
        // the error goes on.
        c->Free();
        throw;
    }
    return c;
}

}  // namespace kvt
