#pragma once
// Small user-interface texts: the captions of the standard dialog buttons and the local address
// test. The temporary folder routine is the platform's GetLongTempPath (platform/SystemInfo.h).

#include <string>
#include <string_view>

namespace kvt {

// The caption of a standard button by its exact name ("Yes", "OK", "NoToAll" ...); any other name
// comes back unchanged.
std::string ButtonCaption(std::string_view name);
// True exactly for "127.0.0.1".
bool IsLocalAddress(std::string_view address);

}  // namespace kvt
