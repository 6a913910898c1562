// kvtool password encode / decode: the stored form of the server profile's passwords.

#include <ostream>

#include "config/Password.h"
#include "tools/kvtool/Commands.h"

namespace kvt::kvtool {

namespace {

int RunEncode(TCommandCall& call) {
    call.Out << EncodePassword(call.Args[0]) << '\n';
    return ExitOk;
}

// The administrator asked to see the password, so it goes to stdout; a bad input is no failure
// of the installation and leaves the alert log alone.
int RunDecode(TCommandCall& call) {
    std::string password, reason;
    if (!TryDecodePassword(call.Args[0], password, &reason)) {
        call.Err << "kvtool password decode: cannot decode: " << reason << '\n';
        return ExitFailure;
    }
    call.Out << password << '\n';
    return ExitOk;
}

[[maybe_unused]] const bool registered = RegisterCommands({
    {"password encode", "TEXT", "encode a password as the server profile stores it", 1, 1, RunEncode},
    {"password decode", "HEX", "decode a password stored in the server profile", 1, 1, RunDecode},
});

}  // namespace

}  // namespace kvt::kvtool
