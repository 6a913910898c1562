#pragma once
// The command registry of kvtool. A command file registers its commands with one static
// initialiser, so a new command is a new file in this folder and nothing else:
//
//     namespace {
//     int RunEncode(kvt::kvtool::TCommandCall& call) {
//         call.Out << EncodePassword(call.Args[0]) << '\n';
//         return kvt::kvtool::ExitOk;
//     }
//     const bool registered = kvt::kvtool::RegisterCommands({
//         {"password encode", "TEXT", "encode a password for the server profile", 1, 1, RunEncode},
//     });
//     }  // namespace
//
// Names are one or more words; the longest registered name matching the leading arguments wins.
// The registry checks the argument count against MinArgs/MaxArgs before Run is called.

#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kvt::kvtool {

// Exit codes: results on stdout with 0, a failed operation 1, a usage error 2 (one line on stderr).
inline constexpr int ExitOk = 0;
inline constexpr int ExitFailure = 1;
inline constexpr int ExitUsage = 2;

// Thrown by a command for bad arguments; printed as one line on stderr, exit code 2.
class EUsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// One call of a command: its arguments after the name and the streams to answer on.
struct TCommandCall {
    const std::vector<std::string>& Args;
    std::ostream& Out;
    std::ostream& Err;
};

struct TCommand {
    std::string Name;     // "date format"
    std::string Usage;    // arguments as help shows them: "TYPE SEP YYYYMMDD"
    std::string Summary;  // one line for help
    int MinArgs = 0;
    int MaxArgs = 0;  // -1: no upper limit
    std::function<int(TCommandCall&)> Run;
};

// Adds commands; a name registered twice is a programming error and aborts at start-up.
// Returns true so that it can initialise a static.
bool RegisterCommands(std::vector<TCommand> commands);
// Every registered command, sorted by name.
std::vector<const TCommand*> RegisteredCommands();
// The command whose name matches the most leading arguments, or nullptr; wordCount receives the
// number of arguments its name took.
const TCommand* FindCommand(const std::vector<std::string>& args, std::size_t& wordCount);

// Runs kvtool on the arguments after the program name; the exit code of the program.
int RunKvtool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Argument helpers for commands: they throw EUsageError naming the argument.
int IntegerArgument(std::string_view name, const std::string& value);

}  // namespace kvt::kvtool
