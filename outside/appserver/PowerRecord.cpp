/*
 * Assembles a user's rights record for one program from several queries on the company database.
 * The user's own row gives name, mail and department, and decides whether the rights table is
 * consulted at all. Rights start out refused and are replaced only by a stored row, after which
 * the site address and the data limits are added.
 */
#include "outside/appserver/PowerRecord.h"

#include "platform/SysUtils.h"

namespace kvt {

namespace {

// The items are comma-separated, so a comma inside a name must not split it.
std::string Item(const std::string& text) {
    return StringReplaceAll(text, ",", "，");
}

}  // namespace

Variant BuildPowerRecord(TCompanyDatabase& db, const std::string& user, const std::string& program) {
    TDbConnection& c = db.Db();
    std::string code = UpperCase(Trim(user));
    std::string prog = UpperCase(Trim(program));
    TDbResult u = c.Query("SELECT MA002, MA004, MA005, MA008 FROM KVTMA WHERE MA001 = ?", {code});
    // The emptiness test must come first, because an unknown user has no row 0.
    bool active = !u.Empty() && u.Rows[0][3].AsText() == "Y";
    std::string name = u.Empty() ? "" : u.Rows[0][0].AsText();
    std::string mail = u.Empty() ? "" : u.Rows[0][1].AsText();
    std::string department = u.Empty() ? "" : u.Rows[0][2].AsText();

    std::string query = "N", print = "N", flags = "NNNNNNNN", group;
    if (active) {
        // A row for the program itself sorts before the "*" row and LIMIT 1 keeps just one, so a
        // specific row replaces the general one entirely; the two are not merged.
        TDbResult r = c.Query(
            "SELECT MF003, MF004, MF005, MF006, MF007 FROM ADMMF WHERE MF001 = ? AND MF002 IN (?, '*') "
            "ORDER BY CASE WHEN MF002 = '*' THEN 1 ELSE 0 END LIMIT 1",
            {code, prog});
        if (!r.Empty()) {
            query = r.Rows[0][0].AsText();
            print = r.Rows[0][1].AsText();
            flags = r.Rows[0][2].AsText();
            group = r.Rows[0][3].AsText();
            // A department in the rights row overrides the user's own, but an empty one does not
            // erase it.
            if (!r.Rows[0][4].AsText().empty()) department = r.Rows[0][4].AsText();
        }
    }
    std::string rights =
        Item(name) + "," + query + "," + print + "," + flags + "," + Item(group) + "," + Item(department);

    TDbResult site = c.Query("SELECT MA002 FROM CMSMA ORDER BY MA001 LIMIT 1");
    std::string siteAddress = site.Empty() ? "" : site.Rows[0][0].AsText();

    std::string limitKind;
    // Element 0 is reserved for the count, filled in below: the values "A" and "B" give [2, "A",
    // "B"].
    std::vector<Variant> limitValues{Variant(0)};
    // Only the first kind in sort order is reported, even when the user has several.
    TDbResult kinds = c.Query("SELECT MG002 FROM ADMMG WHERE MG001 = ? ORDER BY MG002 LIMIT 1", {code});
    if (!kinds.Empty()) {
        limitKind = kinds.Rows[0][0].AsText();
        TDbResult values = c.Query("SELECT MG003 FROM ADMMG WHERE MG001 = ? AND MG002 = ? ORDER BY MG003",
                                   {code, limitKind});
        limitValues[0] = Variant(static_cast<int>(values.Rows.size()));
        for (const TDbRow& row : values.Rows) limitValues.emplace_back(row[0].AsText());
    }
    return VarArrayOf({Variant(code), Variant(rights), Variant(mail), Variant(siteAddress),
                       Variant(limitKind), VarArrayOf(std::move(limitValues))});
}

}  // namespace kvt
