/*
 * Looks message texts up after bringing type, id and language to one form. Find tries the language
 * asked for and then the default one, and Text puts a composed sentence in place of a missing
 * message.
 */
#include "outside/company/MessageCatalogue.h"

#include "platform/SysUtils.h"

namespace kvt {

// Pads ids of one to five digits only: 38 becomes 000038, while A12, longer numbers and an empty
// id are merely trimmed.
std::string NormalizeMessageId(std::string_view id) {
    std::string t = Trim(id);
    bool digits = !t.empty() && t.size() < 6;
    for (char c : t) digits = digits && c >= '0' && c <= '9';
    return digits ? std::string(6 - t.size(), '0') + t : t;
}

std::optional<std::string> TMessageCatalogue::Find(std::string_view type, std::string_view id,
                                                   std::string_view language) {
    const char* sql = "SELECT MSG_TEXT FROM KVTMSG WHERE MSG_TYPE = ? AND MSG_ID = ? AND LANG = ?";
    std::string t = UpperCase(Trim(type));
    std::string n = NormalizeMessageId(id);
    std::string lang = UpperCase(Trim(language));
    if (lang.empty()) lang = DefaultMessageLanguage;
    TDbResult r = FDb.Db().Query(sql, {t, n, lang});
    if (r.Empty() && lang != DefaultMessageLanguage)
        r = FDb.Db().Query(sql, {t, n, std::string(DefaultMessageLanguage)});
    if (r.Empty()) return std::nullopt;
    return r.Rows[0][0].AsText();
}

std::string TMessageCatalogue::Text(std::string_view type, std::string_view id, std::string_view language) {
    if (auto text = Find(type, id, language)) return *text;
    std::string lang = UpperCase(Trim(language));
    std::string t(type), n = NormalizeMessageId(id);
    // Any language other than ENG and CHT, a blank one included, falls through to the Simplified
    // Chinese sentence.
    if (lang == "ENG") return "Message not found in the catalogue (type " + t + ", id " + n + ")";
    if (lang == "CHT") return "訊息目錄中沒有此訊息（類型 " + t + "，編號 " + n + "）";
    return "信息目录中没有此信息（类型 " + t + "，编号 " + n + "）";
}

}  // namespace kvt
