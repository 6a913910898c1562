/*
 * Parses language packages into indexed, read-only objects, shares them through one
 * application-wide cache, and works out where a package lies on disk. The profile's code page
 * becomes a language code, the code a folder, and the folder plus name and extension the file
 * name. The cache ties each package to the time and size its file had. One mutex guards it for the
 * lookup and again for the store, while parsing runs outside the lock.
 */
#include "i18n/LangPackages.h"

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <utility>

#include "config/CorvaneINI.h"
#include "platform/SysUtils.h"

namespace kvt {

namespace fs = std::filesystem;

TLangPackage::TLangPackage(TXmlDocument document) : FDocument(std::move(document)) {
    // Index every element by tag in document order, so a form of many components does not scan
    // the whole document once per component.
    std::vector<TXmlNode> pending;
    if (TXmlNode root = FDocument.DocumentElement()) pending.push_back(root);
    while (!pending.empty()) {
        TXmlNode node = std::move(pending.back());
        pending.pop_back();
        std::vector<TXmlNode>& sameTag = FByTag[node.Name()];
        // An empty list here means the tag is met for the first time, which keeps FFirstElements
        // to one node per tag.
        if (sameTag.empty()) FFirstElements.push_back(node);
        sameTag.push_back(node);
        std::vector<TXmlNode> children = node.ChildElements();
        // Children are pushed last to first so that the first is popped next: for a root holding A
        // and B, B and then A go on the stack, and A with its whole subtree is indexed before B.
        for (auto it = children.rbegin(); it != children.rend(); ++it) pending.push_back(std::move(*it));
    }
}

TXmlNode TLangPackage::FindElement(std::string_view tag) const {
    auto it = FByTag.find(std::string(tag));
    return it == FByTag.end() ? TXmlNode() : it->second.front();
}

TXmlNode TLangPackage::FindElementWithAttribute(std::string_view tag, std::string_view attribute) const {
    auto it = FByTag.find(std::string(tag));
    if (it == FByTag.end()) return {};
    for (const TXmlNode& node : it->second)
        if (node.HasAttribute(attribute)) return node;
    return {};
}

namespace {

struct TCachedPackage {
    fs::file_time_type Time;
    std::uintmax_t Size = 0;
    std::shared_ptr<const TLangPackage> Package;
};

std::mutex& CacheLock() {
    static std::mutex lock;
    return lock;
}

std::unordered_map<std::string, TCachedPackage>& Cache() {
    static std::unordered_map<std::string, TCachedPackage> cache;
    return cache;
}

}  // namespace

std::shared_ptr<const TLangPackage> LoadLangPackage(const std::string& fileName, std::string& error) {
    error.clear();
    std::error_code ec;
    // The stamp is taken before parsing, so a file rewritten meanwhile leaves an outdated stamp in
    // the cache and the next load parses it again. If either query fails, the cache is neither
    // read nor written.
    const fs::file_time_type time = fs::last_write_time(fileName, ec);
    const std::uintmax_t size = ec ? 0 : fs::file_size(fileName, ec);
    const bool stamped = !ec;
    if (stamped) {
        std::lock_guard<std::mutex> guard(CacheLock());
        auto it = Cache().find(fileName);
        if (it != Cache().end() && it->second.Time == time && it->second.Size == size)
            return it->second.Package;
    }

    TXmlDocument document;
    document.SetMaxSize(LangPackageMaxSize);
    if (!document.Load(fileName)) {
        error = document.ParseError().Text();
        if (error.empty()) error = "Cannot parse " + fileName;
        return nullptr;
    }
    if (!document.DocumentElement()) {
        error = "The document has no root element";
        return nullptr;
    }
    auto package = std::make_shared<const TLangPackage>(std::move(document));
    if (stamped) {
        std::lock_guard<std::mutex> guard(CacheLock());
        // Two threads that miss together both parse, and the later store replaces the earlier one;
        // callers keep the package they hold through their shared pointer.
        Cache()[fileName] = TCachedPackage{time, size, package};
    }
    return package;
}

void ClearLangPackageCache() {
    std::lock_guard<std::mutex> guard(CacheLock());
    Cache().clear();
}

std::string LanguageCodeOf(std::string_view codePage) {
    // The fixed table of the installations: 936=CHS, 950=CHT, 437=ENG.
    static const char* const table = "936=CHS\r\n950=CHT\r\n437=ENG";
    TStringList codes;
    codes.SetText(table);
    if (codePage.empty()) return {};
    return codes.Values(codePage);
}

std::string GetLanguageFolder(TDesignType designType) {
    std::string basePath, codePage;
    if (designType == dtServer) {
        const TCorvaneIniS profile;
        basePath = profile.BasePath();
        codePage = profile.UICodePage();
    } else {
        const TCorvaneIniC profile;
        basePath = profile.BasePath();
        codePage = profile.UICodePage();
    }
    const std::string code = LanguageCodeOf(codePage);
    if (code.empty() || basePath.empty()) return {};
    // With the base path "/opt/app/" and code page 936 this gives "/opt/app/MultiLanguage/CHS/".
    const std::string folder = IncludeTrailingPathDelimiter(basePath) + "MultiLanguage/" + code + "/";
    return DirectoryExists(folder) ? folder : std::string();
}

std::string LangPackageFileName(TDesignType designType, std::string_view packageName) {
    return GetLanguageFolder(designType) + std::string(packageName) + std::string(LangPackageExt);
}

}  // namespace kvt
