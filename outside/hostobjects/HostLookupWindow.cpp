/*
 * Plays the part of a dialog by handing out answers queued beforehand. The Queue methods append to
 * one of three first-in first-out lists, for rows, dates and phrases, and F2GetData, ShowInputDay
 * and GetPhrase take one entry per call from the front of their own list. Raw answers go back
 * unchanged, while picks and numbered phrases are resolved against the database at the time of the
 * call. FLock guards all three lists, so a script may queue while a module calls.
 */
#include "outside/hostobjects/HostLookupWindow.h"

#include <algorithm>

#include "outside/hostobjects/HostLookups.h"
#include "platform/SysUtils.h"

namespace kvt {

namespace {

// Has no range check of its own; F2GetData checks the element count before using it.
const Variant& Item(const Variant& array, int index) {
    return array[array.Bound(1).Low + index];
}

}  // namespace

THostLookupWindow::THostLookupWindow(std::shared_ptr<THostContext> context)
    : THostAutomationObject(std::move(context), "F2Window") {
    DefineMethod<THostLookupWindow>("F2GetData", 1, &THostLookupWindow::F2GetData);
    DefineMethod<THostLookupWindow>("ShowInputDay", 1, &THostLookupWindow::ShowInputDay);
    DefineMethod<THostLookupWindow>("GetPhrase", 3, &THostLookupWindow::GetPhrase);
}

void THostLookupWindow::QueueAnswer(Variant answer) {
    std::lock_guard lock(FLock);
    FAnswers.push_back({TAnswer::akRaw, std::move(answer), {}});
}

void THostLookupWindow::QueuePick(std::vector<std::string> codes) {
    std::lock_guard lock(FLock);
    FAnswers.push_back({TAnswer::akPick, Variant(), std::move(codes)});
}

void THostLookupWindow::QueueCancel() {
    std::lock_guard lock(FLock);
    FAnswers.push_back({TAnswer::akCancel, Variant(), {}});
}

void THostLookupWindow::QueueDate(std::string yyyymmdd) {
    std::lock_guard lock(FLock);
    FDates.push_back(std::move(yyyymmdd));
}

void THostLookupWindow::QueuePhrase(std::string text) {
    std::lock_guard lock(FLock);
    // Number 0 marks a literal text; GetPhrase goes to the phrase table only for numbers above 0.
    FPhrases.push_back({std::move(text), 0});
}

void THostLookupWindow::QueuePhrasePick(int number) {
    std::lock_guard lock(FLock);
    FPhrases.push_back({std::string(), number});
}

std::size_t THostLookupWindow::PendingAnswers() const {
    std::lock_guard lock(FLock);
    return FAnswers.size();
}

TDbResult THostLookupWindow::Offered(std::string_view table, std::string_view key, const Variant& filter,
                                     std::string_view database, std::string_view limits) {
    const THostLookup* lookup = FindWindowLookup(table, key);
    if (!lookup)
        throw EOleError(oleException,
                        "the lookup window has no list for " + std::string(table) + " " + std::string(key));
    return RunHostLookup(Context().Database(database).Db(), *lookup, filter, ParseDataLimits(limits));
}

Variant THostLookupWindow::F2GetData(TOleArgs& args) {
    // The two accepted lengths differ only at the end, positions 17 and 18, so the positions read
    // below, at most 14, mean the same in both. A malformed request throws before an answer is
    // taken from the queue.
    const Variant& request = args[0];
    // The reduced build sends 17 elements (without host object and user).
    if (!request.IsArray() || request.DimCount() != 1 ||
        (request.Bound(1).Count() != 19 && request.Bound(1).Count() != 17))
        throw EOleError(oleTypeMismatch, "F2GetData expects an array of 19 (or 17) elements");
    TAnswer answer;
    {
        // The lock covers only the removal, not the query that follows. The answer is used up even
        // when the pick then finds no row or the lookup throws.
        std::lock_guard lock(FLock);
        if (FAnswers.empty()) return Variant();
        answer = std::move(FAnswers.front());
        FAnswers.pop_front();
    }
    if (answer.Kind == TAnswer::akCancel) return Variant();
    if (answer.Kind == TAnswer::akRaw) return answer.Value;

    std::string table = VarToStr(Item(request, 0)), key = VarToStr(Item(request, 1));
    bool multi = Item(request, 3).IsEmpty() ? false : Item(request, 3).AsBoolean();
    TDbResult offered =
        Offered(table, key, Item(request, 2), VarToStr(Item(request, 6)), VarToStr(Item(request, 14)));
    // Rows come in the order of the codes, not of the list. With A and B on offer, codes {X, B, A}
    // give [B, A] when multi is set and [B] when it is not: the unknown X is skipped, and the
    // break comes only after a match.
    std::vector<Variant> rows;
    for (const std::string& code : answer.Codes) {
        auto it = std::find_if(offered.Rows.begin(), offered.Rows.end(),
                               [&](const TDbRow& row) { return !row.empty() && row[0].AsText() == code; });
        if (it == offered.Rows.end()) continue;
        rows.push_back(DbRowToVariant(*it));
        if (!multi) break;
    }
    // A pick that matched nothing looks to the caller like a cancelled window.
    if (rows.empty()) return Variant();
    return VarArrayOf(std::move(rows));
}

Variant THostLookupWindow::ShowInputDay(TOleArgs& args) {
    std::lock_guard lock(FLock);
    if (FDates.empty()) return Variant("");
    std::string date = std::move(FDates.front());
    FDates.pop_front();
    return Variant(date);
}

Variant THostLookupWindow::GetPhrase(TOleArgs& args) {
    TPhrase phrase;
    {
        std::lock_guard lock(FLock);
        if (FPhrases.empty()) return Variant("");
        phrase = std::move(FPhrases.front());
        FPhrases.pop_front();
    }
    if (phrase.Number <= 0) return Variant(phrase.Text);
    TDbResult r = Context()
                      .Database(VarToStr(args[1]))
                      .Db()
                      .Query("SELECT PH003 FROM KVTPH WHERE PH001 = UPPER(?) AND PH002 = ?",
                             {Trim(VarToStr(args[0])), phrase.Number});
    return Variant(r.Empty() ? std::string() : r.Rows[0][0].AsText());
}

}  // namespace kvt
