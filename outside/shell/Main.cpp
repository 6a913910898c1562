// kvshell: the desktop shell, scripted.
//
//   kvshell [--home DIR] [--user U] [--company C] [--db D] run PROGRAM [--script FILE|-]
//
// Loads the program's module, runs the script (one command a line, "#" comments) and prints one
// JSON object a line. Exit code 0, or 2 when a line could not be carried out, 1 when the shell
// could not start.

#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "config/CorvaneINI.h"
#include "outside/shell/ShellInstallation.h"
#include "outside/shell/ShellSession.h"

namespace {

constexpr const char* Usage =
    "usage: kvshell [--home DIR] [--user U] [--company C] [--db D] run PROGRAM [--script FILE|-]\n";

// Reports on both streams: stdout keeps its form of one JSON object a line, stderr gets plain
// text. The replace handler puts a substitute character for invalid UTF-8, where dump would
// otherwise throw in the middle of reporting an error. The code is handed back so that main can
// return the call directly.
int Fail(const std::string& message, int code) {
    kvt::shell::TJson j;
    j["error"] = message;
    std::cout << j.dump(-1, ' ', false, kvt::shell::TJson::error_handler_t::replace) << "\n";
    std::cerr << "kvshell: " << message << "\n";
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kvt::shell;
    std::string home;
    std::string script = "-";
    TSessionOptions options;
    std::vector<std::string> args(argv + 1, argv + argc);
    bool run = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the option and leaves i on it, so the loop's own ++i then steps
        // past it: for "--user ann" the next turn starts after "ann". The reference a still names
        // the option meanwhile, as args is not resized.
        const auto value = [&](const char* name) -> std::string {
            if (i + 1 >= args.size()) throw std::invalid_argument(std::string(name) + " needs a value");
            return args[++i];
        };
        try {
            if (a == "--home")
                home = value("--home");
            else if (a == "--user")
                options.User = value("--user");
            else if (a == "--company")
                options.Company = value("--company");
            else if (a == "--db")
                options.Database = value("--db");
            else if (a == "--script")
                script = value("--script");
            else if (a == "--help" || a == "-h") {
                std::cout << Usage;
                // A second "run" does not match here and ends as an unexpected argument.
                return 0;
            } else if (a == "run" && !run) {
                run = true;
                options.Program = value("run");
            } else {
                std::cerr << Usage;
                return Fail("unexpected argument \"" + a + "\"", 2);
            }
        } catch (const std::invalid_argument& e) {
            std::cerr << Usage;
            return Fail(e.what(), 2);
        }
    }
    if (!run) {
        std::cerr << Usage;
        return Fail("no program to run", 2);
    }
    if (home.empty()) home = DefaultHome();

    try {
        // Comes before the profile is opened below, since it writes the default files that are
        // absent and sets the registry variable for this process.
        PrepareInstallation(home, options.Database);
    } catch (const std::exception& e) {
        return Fail(std::string("cannot prepare the installation: ") + e.what(), 1);
    }
    {
        const kvt::TCorvaneIniC profile;
        for (int i = 0; i < profile.WorkDLLPaths().Count(); ++i) {
            // An entry is either NAME=FOLDER or a bare folder. "A=/opt/mod" gives "/opt/mod"; the
            // first "=" splits, so a folder after a name may contain another one.
            const std::string line = profile.WorkDLLPaths()[i];
            const auto eq = line.find('=');
            options.ModuleFolders.push_back(eq == std::string::npos ? line : line.substr(eq + 1));
        }
    }

    std::ifstream file;
    std::istream* in = &std::cin;
    // "-" keeps standard input. The file stream is declared outside this block because the session
    // reads through the pointer later.
    if (script != "-") {
        file.open(script);
        if (!file) return Fail("cannot read the script " + script, 2);
        in = &file;
    }
    try {
        TShellSession session(options, std::cout);
        session.Start();
        return session.Run(*in);
    } catch (const EScriptError& e) {
        return Fail(e.what(), 2);
    } catch (const std::exception& e) {
        return Fail(e.what(), 1);
    }
}
