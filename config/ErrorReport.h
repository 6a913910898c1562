#pragma once
// A block of alert log lines describing one failure: header, error lines by failure kind, their
// count and the programmer's note.

#include <exception>
#include <string_view>

namespace kvt {

// failure may be nullptr (only the header and the programmer message are written). The results of
// the writes are ignored; nothing escapes.
void WriteErrorReport(const std::exception* failure, std::string_view location,
                      std::string_view programmerMessage);

}  // namespace kvt
