#pragma once
// Folders named in the profiles. Native separators are "/"; values written with "\" keep working:
// a single leading "\" means "below the installation folder", while a leading "/", a drive letter
// with colon or a "\\server" share is a full path of its own.

#include <string>
#include <string_view>

namespace kvt {

// True when the path starts with "/", "X:" or two backslashes.
bool HasDrivePart(std::string_view path);
// The path as a native path: a path with a drive part unchanged, one beginning with "\" below
// base without that "\", anything else appended to base; every "\" then becomes "/". A base that
// lacks its closing separator gets one.
std::string ExpandProfilePath(std::string_view path, std::string_view base);
// The path with a closing separator: "\" is added when it ends in neither "\" nor "/", so that an
// empty value reads as the base folder itself.
std::string WithClosingSeparator(std::string_view path);

}  // namespace kvt
