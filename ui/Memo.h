#pragma once
// Multi-line text entry. The text is the one value; Lines is a view of it split at line breaks
// (CR, LF or CRLF), and changing Lines writes the text back with every line ending in CRLF.
// Positions count characters of the whole text, a CRLF being two.

#include <memory>
#include <string>
#include <vector>

#include "ui/Edit.h"

namespace kvt {

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
const TTypeInfo& ScrollStyleTypeInfo();

class TCustomMemo;

// The lines of a memo; every change goes straight into the memo's text (once per update).
class TMemoStrings : public TStrings {
    KVT_CLASS(TMemoStrings)
  public:
    explicit TMemoStrings(TCustomMemo& memo) : FMemo(memo) {}

    int Count() const override;
    std::string Get(int index) const override;
    void Put(int index, const std::string& s) override;
    void Insert(int index, const std::string& s) override;
    void Delete(int index) override;
    void Clear() override;

  protected:
    void SetUpdateState(bool updating) override;

  private:
    TCustomMemo& FMemo;
};

class TCustomMemo : public TCustomEdit {
    KVT_CLASS(TCustomMemo)
  public:
    explicit TCustomMemo(TComponent* owner);
    ~TCustomMemo() override;

    TStrings* Lines() const { return FLines.get(); }
    void SetLines(TStrings* lines);  // copies the lines
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle value);
    bool WantReturns() const { return FWantReturns; }
    void SetWantReturns(bool value) { FWantReturns = value; }
    bool WantTabs() const { return FWantTabs; }
    void SetWantTabs(bool value) { FWantTabs = value; }
    // The caret as line (Y) and character within the line (X), both from 0.
    TPoint CaretPos() const;
    void SetCaretPos(TPoint pos);

    bool WantsKey(int key, TShiftState shift) const override;

  protected:
    void KeyDown(int& key, TShiftState shift) override;
    void KeyPress(char32_t& key) override;
    void TextChanged() override;

  private:
    friend class TMemoStrings;
    // The character offset where a line starts (index == line count: the end of the text).
    int LineStart(int line) const;
    void SplitText();
    // Writes the line list back into the text (deferred while the lines are being updated).
    void StoreLines();
    void InsertTyped(const std::string& s);

    std::unique_ptr<TMemoStrings> FLines;
    std::vector<std::string> FLineList;
    bool FStoring = false;
    bool FLinesUpdating = false;
    bool FWordWrap = true;
    TScrollStyle FScrollBars = ssNone;
    bool FWantReturns = true;
    bool FWantTabs = false;
};

class TMemo : public TCustomMemo {
    KVT_CLASS(TMemo)
  public:
    explicit TMemo(TComponent* owner);
};

}  // namespace kvt
