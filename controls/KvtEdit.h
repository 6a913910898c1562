#pragma once
// Single-line edits that carry their own attached label, "EditLabel", placed beside the edit;
// the data-bound kind may also carry a lookup button, "F2Button".

#include "ui/DBEdit.h"
#include "ui/Edit.h"
#include "ui/Label.h"

namespace kvt {

class TGSpeedButton;

enum TLabelPosition { lpAbove, lpBelow, lpLeft, lpRight };
const TTypeInfo& LabelPositionTypeInfo();

// The "EditLabel" of one edit: created with it (owned by it), kept beside it, forgotten when freed.
class TEditLabelLink {
  public:
    explicit TEditLabelLink(TControl& edit);
    ~TEditLabelLink();
    TEditLabelLink(const TEditLabelLink&) = delete;
    TEditLabelLink& operator=(const TEditLabelLink&) = delete;

    TLabel* Label() const { return FLabel; }
    std::string Caption() const;
    void SetCaption(const std::string& value);
    TLabelPosition Position() const { return FPosition; }
    void SetPosition(TLabelPosition value);
    int Spacing() const { return FSpacing; }
    void SetSpacing(int value);

    void Place();
    // The edit's parent, enabled or visible state changed.
    void FollowEdit();
    void Removed(TComponent* component);

  private:
    TControl& FEdit;
    TLabel* FLabel = nullptr;
    TLabelPosition FPosition = lpLeft;
    int FSpacing = 4;
};

class TKvEdit : public TCustomEdit {
    KVT_CLASS(TKvEdit)
  public:
    explicit TKvEdit(TComponent* owner);

    TLabel* EditLabel() const { return FLabelLink.Label(); }
    // The label's text; empty once the label is gone.
    std::string Caption() const { return FLabelLink.Caption(); }
    void SetCaption(const std::string& value) { FLabelLink.SetCaption(value); }
    TLabelPosition LabelPosition() const { return FLabelLink.Position(); }
    void SetLabelPosition(TLabelPosition value) { FLabelLink.SetPosition(value); }
    int LabelSpacing() const { return FLabelLink.Spacing(); }
    // A negative spacing is ignored.
    void SetLabelSpacing(int value) { FLabelLink.SetSpacing(value); }

    void SetBounds(int left, int top, int width, int height) override;
    void SetParent(TWinControl* parent) override;
    void Notification(TComponent* component, TOperation operation) override;
    void PlaceLabel() { FLabelLink.Place(); }

  protected:
    void EnabledChanged() override;
    void VisibleChanged() override;

  private:
    TEditLabelLink FLabelLink;
};

// A data-bound edit (with the field's edit mask) and its attached label.
class TKvDBEdit : public TDBEdit {
    KVT_CLASS(TKvDBEdit)
  public:
    explicit TKvDBEdit(TComponent* owner);

    TLabel* EditLabel() const { return FLabelLink.Label(); }
    std::string Caption() const { return FLabelLink.Caption(); }
    void SetCaption(const std::string& value) { FLabelLink.SetCaption(value); }
    TLabelPosition LabelPosition() const { return FLabelLink.Position(); }
    void SetLabelPosition(TLabelPosition value) { FLabelLink.SetPosition(value); }
    int LabelSpacing() const { return FLabelLink.Spacing(); }
    void SetLabelSpacing(int value) { FLabelLink.SetSpacing(value); }

    void SetBounds(int left, int top, int width, int height) override;
    void SetParent(TWinControl* parent) override;
    void Notification(TComponent* component, TOperation operation) override;
    void PlaceLabel() { FLabelLink.Place(); }

  protected:
    void EnabledChanged() override;
    void VisibleChanged() override;

  private:
    TEditLabelLink FLabelLink;
};

// A data-bound edit with a lookup button, "F2Button", square and to the right of the edit. A click
// raises OnDialog when set, else asks the form for a lookup into the edit as F2 would.
class TKvBtnDBEdit : public TKvDBEdit {
    KVT_CLASS(TKvBtnDBEdit)
  public:
    explicit TKvBtnDBEdit(TComponent* owner);
    ~TKvBtnDBEdit() override;

    TGSpeedButton* F2Button() const { return FButton; }
    int ButtonSpacing() const { return FButtonSpacing; }
    void SetButtonSpacing(int value);
    int GlyphIndex() const { return FGlyphIndex; }
    void SetGlyphIndex(int value);
    // The button's hint; empty once the button is gone.
    std::string ButtonHint() const;
    void SetButtonHint(const std::string& value);

    TNotifyEvent OnDialog;

    // What a click on the button does.
    void LookupRequest();
    void PlaceButton();

    void SetBounds(int left, int top, int width, int height) override;
    void SetParent(TWinControl* parent) override;
    void Notification(TComponent* component, TOperation operation) override;

  protected:
    void EnabledChanged() override;
    void VisibleChanged() override;

  private:
    void ButtonClick(TObject* sender);

    TGSpeedButton* FButton = nullptr;
    int FButtonSpacing = 2;
    int FGlyphIndex = 8;
};

}  // namespace kvt
