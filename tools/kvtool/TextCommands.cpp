// kvtool field / count-fields: delimited texts as the forms cut them.

#include <ostream>

#include "config/DelimitedText.h"
#include "tools/kvtool/Commands.h"

namespace kvt::kvtool {

namespace {

// Needs all three arguments present, as it indexes Args without looking at its size.
int RunField(TCommandCall& call) {
    call.Out << ExtractField(call.Args[0], call.Args[1], IntegerArgument("N", call.Args[2])) << '\n';
    return ExitOk;
}

int RunCountFields(TCommandCall& call) {
    call.Out << CountFields(call.Args[0], call.Args[1]) << '\n';
    return ExitOk;
}

// Registration happens as a side effect of initialising this constant; nothing reads the value,
// hence maybe_unused.
[[maybe_unused]] const bool registered = RegisterCommands({
    {"field", "TEXT SEP N", "the N-th field (from 1) of TEXT cut at SEP", 3, 3, RunField},
    {"count-fields", "TEXT SEP", "the number of fields of TEXT cut at SEP", 2, 2, RunCountFields},
});

}  // namespace

}  // namespace kvt::kvtool
