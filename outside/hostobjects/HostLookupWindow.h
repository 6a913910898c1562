#pragma once
// The host's lookup window object (Com_F2Window), headless: what the user would pick is queued
// beforehand by the shell's script or a test. With nothing queued each call answers as a window
// the user cancelled: F2GetData Empty, ShowInputDay and GetPhrase the empty text.

#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "outside/hostobjects/HostContext.h"
#include "outside/storage/DbConnection.h"

namespace kvt {

class THostLookupWindow : public THostAutomationObject {
  public:
    explicit THostLookupWindow(std::shared_ptr<THostContext> context);

    // Next F2GetData answers, in order.
    void QueueAnswer(Variant answer);                // handed back as it is
    void QueuePick(std::vector<std::string> codes);  // the offered rows with these codes (column 0)
    void QueueCancel();
    // Next ShowInputDay and GetPhrase answers.
    void QueueDate(std::string yyyymmdd);
    void QueuePhrase(std::string text);
    // The user's phrase of that number from the phrase list (nothing when there is none).
    void QueuePhrasePick(int number);
    std::size_t PendingAnswers() const;

    // The rows the window offers for a table, key and filter (what a user would choose from).
    TDbResult Offered(std::string_view table, std::string_view key, const Variant& filter,
                      std::string_view database = {}, std::string_view limits = {});

    // ([table, key, filter, multi, text, company, database, window, 1, False, product, "", "", "",
    //   limits, right, right, host, user]) -> array of the chosen rows, or Empty when cancelled.
    Variant F2GetData(TOleArgs& args);
    // ([Minguo style, start 'YYYYMMDD', database]) -> 'YYYYMMDD' or "".
    Variant ShowInputDay(TOleArgs& args);
    // (user, database, window) -> the phrase or "".
    Variant GetPhrase(TOleArgs& args);

  private:
    struct TAnswer {
        enum TKind { akRaw, akPick, akCancel } Kind = akCancel;
        Variant Value;
        std::vector<std::string> Codes;
    };

    mutable std::mutex FLock;
    std::deque<TAnswer> FAnswers;
    std::deque<std::string> FDates;
    struct TPhrase {
        std::string Text;
        int Number = 0;  // > 0: pick from the user's list
    };
    std::deque<TPhrase> FPhrases;
};

}  // namespace kvt
