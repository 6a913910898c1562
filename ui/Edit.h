#pragma once
// Single-line text entry. Positions (SelStart, SelLength) count characters; MaxLength counts
// bytes in the system code page, as the native edit of a double-byte system does.

#include "ui/Controls.h"

namespace kvt {

enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
const TTypeInfo& EditCharCaseTypeInfo();
enum TBorderStyle { bsNoneBorder, bsSingleBorder };

class TCustomEdit : public TWinControl {
    KVT_CLASS(TCustomEdit)
  public:
    explicit TCustomEdit(TComponent* owner);
    ~TCustomEdit() override;

    void SetText(const std::string& text) override;
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int value);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value) { FReadOnly = value; }
    char32_t PasswordChar() const { return FPasswordChar; }
    void SetPasswordChar(char32_t c);
    TEditCharCase CharCase() const { return FCharCase; }
    void SetCharCase(TEditCharCase c);
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool value) { FAutoSelect = value; }
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value) { FAutoSize = value; }
    bool Modified() const { return FModified; }
    void SetModified(bool value) { FModified = value; }

    int SelStart() const { return FSelStart; }
    void SetSelStart(int pos);
    int SelLength() const { return FSelLength; }
    void SetSelLength(int length);
    std::string SelText() const;
    // Replaces the selection as typing would (MaxLength and CharCase apply; ReadOnly does not).
    void SetSelText(const std::string& text);
    void SelectAll();
    void ClearSelection();
    void Clear() { SetText(""); }
    // The text as shown: PasswordChar for every character when set.
    std::string DisplayText() const;
    int CharCount() const;

    TNotifyEvent OnChange;

    bool WantsChars() const override { return true; }

  protected:
    void KeyDown(int& key, TShiftState shift) override;
    void KeyPress(char32_t& key) override;
    void TextChanged() override;
    void FocusGained() override;
    virtual void Change();
    // Whether text may replace the selection (a masked edit refuses characters its mask does not take).
    virtual bool AcceptInsert(const std::string& text) const { return true; }

  private:
    std::string ApplyCase(const std::string& s) const;
    void ReplaceSelection(const std::string& text, bool typed);

    int FMaxLength = 0;
    bool FReadOnly = false;
    char32_t FPasswordChar = 0;
    TEditCharCase FCharCase = ecNormal;
    bool FAutoSelect = true;
    bool FAutoSize = true;
    bool FModified = false;
    int FSelStart = 0;
    int FSelLength = 0;
};

class TEdit : public TCustomEdit {
    KVT_CLASS(TEdit)
  public:
    explicit TEdit(TComponent* owner);
};

}  // namespace kvt
