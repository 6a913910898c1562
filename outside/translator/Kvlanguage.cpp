// Character conversion through OpenCC. The converters open on first use, once per process, and
// are shared by every caller afterwards (conversion does not change them).
//
// Character-level configurations (s2tw, tw2s) rather than the phrase ones (s2twp, tw2sp): the same
// library converts texts typed by users back before they are stored, and phrase substitution would
// rewrite their words ("软件" becoming "軟體") and not survive the trip back. Character mapping with
// Taiwan variants reads naturally on both sides and keeps data as the user wrote it.

#include "outside/translator/Kvlanguage.h"

#include <opencc.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace {

// Where the configurations live: KVT_OPENCC_DIR when set (tests, private installs), else the
// folder the OpenCC data package installs.
std::string ConfigPath(const char* fileName) {
    const char* dir = std::getenv("KVT_OPENCC_DIR");
    std::string folder = dir && *dir ? dir : OPENCC_DATA_DIR;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + fileName;
}

class TLazyConverter {
  public:
    explicit TLazyConverter(const char* configName) : FConfigName(configName) {}
    ~TLazyConverter() {
        if (FHandle != Invalid()) opencc_close(FHandle);
    }
    TLazyConverter(const TLazyConverter&) = delete;
    TLazyConverter& operator=(const TLazyConverter&) = delete;

    char* Convert(const char* text, size_t length) {
        if (!text) return nullptr;
        std::call_once(FOnce, [this] { FHandle = opencc_open(ConfigPath(FConfigName).c_str()); });
        if (FHandle == Invalid()) return nullptr;
        char* converted = opencc_convert_utf8(FHandle, text, length);
        if (!converted) return nullptr;
        // Hand out memory of our own allocator, so KvlanguageFree does not depend on OpenCC's.
        std::size_t size = std::strlen(converted);
        auto* result = static_cast<char*>(std::malloc(size + 1));
        if (result) std::memcpy(result, converted, size + 1);
        opencc_convert_utf8_free(converted);
        return result;
    }

  private:
    static opencc_t Invalid() { return reinterpret_cast<opencc_t>(-1); }

    const char* FConfigName;
    std::once_flag FOnce;
    opencc_t FHandle = Invalid();
};

TLazyConverter& SimplifiedToTraditional() {
    static TLazyConverter converter("s2tw.json");
    return converter;
}

TLazyConverter& TraditionalToSimplified() {
    static TLazyConverter converter("tw2s.json");
    return converter;
}

}  // namespace

extern "C" char* GBtoBIG5(const char* text, size_t length) {
    try {
        return SimplifiedToTraditional().Convert(text, length);
    } catch (...) {
        return nullptr;  // nothing may cross the C boundary
    }
}

extern "C" char* BIG5toGB(const char* text, size_t length) {
    try {
        return TraditionalToSimplified().Convert(text, length);
    } catch (...) {
        return nullptr;
    }
}

extern "C" void KvlanguageFree(char* text) {
    std::free(text);
}
