/*
 * Starts a program with posix_spawn, waits for it to end and returns its exit code and output. The
 * child writes to two files in a fresh temporary folder, which are read once it has exited; with
 * pipes, a child that filled one could block while the parent waits.
 */
#include "tests/tools/support/RunProgram.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace kvt::test {

// A file that cannot be opened reads as an empty string, without an error.
std::string Slurp(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void Spit(const std::string& fileName, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(fileName).parent_path());
    std::ofstream out(fileName, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + fileName);
}

TRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                const std::map<std::string, std::string>& env) {
    std::string folder = (std::filesystem::temp_directory_path() / "kvt-run-XXXXXX").string();
    // mkdtemp replaces the X characters inside the string itself, so folder holds the real name
    // only after this call.
    if (::mkdtemp(folder.data()) == nullptr) throw std::runtime_error("cannot create " + folder);
    const std::string outFile = folder + "/out", errFile = folder + "/err";

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);

    std::vector<std::string> argvText{program};
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers refer into argvText, which must be complete by now: adding to it later could
    // move the strings.
    for (std::string& a : argvText) argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<std::string> envText;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        // Inherited entries that env overrides are left out, so the child sees one value per
        // overridden name.
        if (env.count(entry.substr(0, entry.find('='))) == 0) envText.push_back(entry);
    }
    for (const auto& [name, value] : env) envText.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& e : envText) envp.push_back(e.data());
    envp.push_back(nullptr);

    TRun run;
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        run.Err = "cannot start " + program;
    } else {
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A child killed by a signal reports -1, as does one that never started; the latter also
        // sets Err.
        run.Exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.Out = Slurp(outFile);
        run.Err = Slurp(errFile);
    }
    std::error_code ignored;
    // Passing an error code keeps a failed clean-up from throwing away the result.
    std::filesystem::remove_all(folder, ignored);
    return run;
}

}  // namespace kvt::test
