#pragma once
// INI files with the platform's rules: sections and keys without regard to case, names trimmed,
// the first of duplicate keys wins, a value runs to the end of its line (trailing blanks kept off).

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kvt {

class TIniFile {
public:
    // Reads the file now; a missing or unreadable file is an empty INI.
    explicit TIniFile(std::string fileName);
    static TIniFile FromText(std::string_view text);

    const std::string& FileName() const { return FFileName; }
    bool Exists() const { return FExists; }

    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;
    std::string ReadString(std::string_view section, std::string_view key, std::string_view def) const;
    // The platform reads integers with hexadecimal "$" or "0x" prefixes too; non-numbers give def.
    int ReadInteger(std::string_view section, std::string_view key, int def) const;
    // "0" is False, any other integer True; non-numbers give def.
    bool ReadBool(std::string_view section, std::string_view key, bool def) const;
    std::vector<std::string> ReadSections() const;                        // in file order
    std::vector<std::string> ReadSection(std::string_view section) const;  // key names in order

    // Writing changes the copy in memory; UpdateFile writes it back (false on failure).
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    bool UpdateFile() const;

private:
    // An entry with an empty key keeps a line verbatim (comment, blank, duplicate, other), so that
    // UpdateFile writes back what it does not understand.
    struct TEntry {
        std::string Key;
        std::string Value;
    };
    struct TSection {
        std::string Name;
        std::vector<TEntry> Entries;
    };
    TIniFile() = default;
    void Parse(std::string_view text);
    const TSection* Find(std::string_view section) const;
    const TEntry* FindEntry(std::string_view section, std::string_view key) const;

    std::string FFileName;
    bool FExists = false;
    bool FCrLf = false;                  // line ends of the file read, kept when writing back
    bool FBom = false;                   // the file began with a UTF-8 byte order mark
    std::vector<std::string> FPreamble;  // lines before the first section
    std::vector<TSection> FSections;
};

}  // namespace kvt
