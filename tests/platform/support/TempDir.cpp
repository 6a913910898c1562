/*
 * Makes the folder with mkdtemp, which replaces the X's in pattern with a unique ending, and
 * deletes it again without throwing from the destructor.
 */
#include "tests/platform/support/TempDir.h"

#include <stdlib.h>

#include <stdexcept>
#include <system_error>

namespace kvt::test {

TempDir::TempDir(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    FPath = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(FPath, ignored);
}

}  // namespace kvt::test
