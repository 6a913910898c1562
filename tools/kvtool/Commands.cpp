/*
 * Finds a command by the leading words of the argument list, checks how many arguments remain and
 * runs it, turning exceptions into an error line and an exit code. Command files fill one shared
 * map during static initialisation, and RunKvtool searches it afterwards. Lookups hand out
 * pointers into that map; they stay valid because no entry is removed here and a std::map does not
 * move its elements when it grows.
 */
#include "tools/kvtool/Commands.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <ostream>

namespace kvt::kvtool {

namespace {

// Function-local, so command files may register from their static initialisers in any order.
std::map<std::string, TCommand>& Registry() {
    static std::map<std::string, TCommand> registry;
    return registry;
}

std::vector<std::string> SplitWords(const std::string& name) {
    std::vector<std::string> words;
    std::size_t start = 0;
    // Runs of spaces give no empty words: "date  add" still splits into "date" and "add".
    while (start < name.size()) {
        std::size_t end = name.find(' ', start);
        if (end == std::string::npos) end = name.size();
        if (end > start) words.push_back(name.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

std::string UsageLine(const TCommand& command) {
    return "kvtool " + command.Name + (command.Usage.empty() ? "" : " " + command.Usage);
}

int RunHelp(TCommandCall& call) {
    call.Out << "usage: kvtool COMMAND [ARGUMENTS]\n";
    for (const TCommand* command : RegisteredCommands()) {
        call.Out << "  " << UsageLine(*command);
        if (!command->Summary.empty()) call.Out << "  -- " << command->Summary;
        call.Out << '\n';
    }
    return ExitOk;
}

const bool helpRegistered = RegisterCommands({
    {"help", "", "list the commands", 0, 0, RunHelp},
});

}  // namespace

bool RegisterCommands(std::vector<TCommand> commands) {
    for (TCommand& command : commands) {
        // Copied before the move below, which may empty the command; both the map key and the
        // error message need the name.
        std::string name = command.Name;
        if (name.empty() || !Registry().emplace(name, std::move(command)).second) {
            std::fprintf(stderr, "kvtool: command '%s' registered twice or without a name\n", name.c_str());
            std::abort();
        }
    }
    return true;
}

std::vector<const TCommand*> RegisteredCommands() {
    std::vector<const TCommand*> result;
    for (const auto& [name, command] : Registry()) result.push_back(&command);
    return result;
}

const TCommand* FindCommand(const std::vector<std::string>& args, std::size_t& wordCount) {
    const TCommand* best = nullptr;
    wordCount = 0;
    for (const auto& [name, command] : Registry()) {
        std::vector<std::string> words = SplitWords(name);
        // The first test also keeps std::equal from reading past the end of args. The second lets
        // only a longer name replace the best so far: a match of two words beats one of one word,
        // whatever the map order.
        if (words.size() > args.size() || words.size() <= wordCount) continue;
        if (std::equal(words.begin(), words.end(), args.begin())) {
            best = &command;
            wordCount = words.size();
        }
    }
    return best;
}

int RunKvtool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    (void)helpRegistered;
    if (args.empty()) {
        err << "kvtool: no command given; 'kvtool help' lists the commands\n";
        return ExitUsage;
    }
    std::size_t wordCount = 0;
    const TCommand* command = FindCommand(args, wordCount);
    if (command == nullptr) {
        err << "kvtool: unknown command '" << args[0] << "'; 'kvtool help' lists the commands\n";
        return ExitUsage;
    }
    std::vector<std::string> rest(args.begin() + static_cast<std::ptrdiff_t>(wordCount), args.end());
    const int count = static_cast<int>(rest.size());
    // For example, "date add 20240131 M" leaves two arguments where three are required, so the
    // usage line is printed and Run is not called.
    if (count < command->MinArgs || (command->MaxArgs >= 0 && count > command->MaxArgs)) {
        err << "kvtool: usage: " << UsageLine(*command) << '\n';
        return ExitUsage;
    }
    // The call refers to rest and does not copy it, so rest must live until Run returns.
    TCommandCall call{rest, out, err};
    // EUsageError is itself a std::exception, so its handler must come first; otherwise bad
    // arguments would end with exit code 1.
    try {
        return command->Run(call);
    } catch (const EUsageError& e) {
        err << "kvtool " << command->Name << ": " << e.what() << '\n';
        return ExitUsage;
    } catch (const std::exception& e) {
        err << "kvtool " << command->Name << ": " << e.what() << '\n';
        return ExitFailure;
    }
}

int IntegerArgument(std::string_view name, const std::string& value) {
    int result = 0;
    const char* first = value.data();
    const char* last = value.data() + value.size();
    // std::from_chars accepts no leading plus. It is skipped only before a digit, so "+5" gives 5
    // while "+-5" is still rejected.
    if (last - first > 1 && *first == '+' && first[1] >= '0' && first[1] <= '9') ++first;
    auto [ptr, ec] = std::from_chars(first, last, result);
    // The error code covers overflow and text without digits; the pointer check rejects trailing
    // characters, as in "12x".
    if (value.empty() || ec != std::errc() || ptr != last) {
        throw EUsageError(std::string(name) + " must be an integer, got '" + value + "'");
    }
    return result;
}

}  // namespace kvt::kvtool
