#pragma once
// The message catalogue of a company database: texts by type letter, six-digit id and language.

#include <optional>
#include <string>
#include <string_view>

#include "outside/company/CompanyDatabase.h"

namespace kvt {

// Languages of the catalogue: "CHS" Simplified Chinese, "CHT" Traditional Chinese, "ENG" English.
inline constexpr std::string_view DefaultMessageLanguage = "CHS";

// "38" and "000038" name the same message; other ids are kept as given.
std::string NormalizeMessageId(std::string_view id);

class TMessageCatalogue {
  public:
    explicit TMessageCatalogue(TCompanyDatabase& db) : FDb(db) {}
    // The text in the language, else in Simplified Chinese; nothing when the message is unknown.
    std::optional<std::string> Find(std::string_view type, std::string_view id, std::string_view language);
    // Like Find, with a text naming the type and id for an unknown message (so it still reaches the user).
    std::string Text(std::string_view type, std::string_view id, std::string_view language);

  private:
    TCompanyDatabase& FDb;
};

}  // namespace kvt
