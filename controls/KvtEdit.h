#pragma once
// Single-line edits that carry their own attached label, "EditLabel", placed beside the edit.

#include "ui/Edit.h"
#include "ui/Label.h"

namespace kvt {

enum TLabelPosition { lpAbove, lpBelow, lpLeft, lpRight };
const TTypeInfo& LabelPositionTypeInfo();

class TKvEdit : public TCustomEdit {
    KVT_CLASS(TKvEdit)
  public:
    explicit TKvEdit(TComponent* owner);
    ~TKvEdit() override;

    TLabel* EditLabel() const { return FEditLabel; }
    // The label's text; empty once the label is gone.
    std::string Caption() const;
    void SetCaption(const std::string& value);
    TLabelPosition LabelPosition() const { return FLabelPosition; }
    void SetLabelPosition(TLabelPosition value);
    int LabelSpacing() const { return FLabelSpacing; }
    // A negative spacing is ignored.
    void SetLabelSpacing(int value);

    void SetBounds(int left, int top, int width, int height) override;
    void SetParent(TWinControl* parent) override;
    void Notification(TComponent* component, TOperation operation) override;
    void PlaceLabel();

  protected:
    void EnabledChanged() override;
    void VisibleChanged() override;

  private:
    TLabel* FEditLabel = nullptr;
    TLabelPosition FLabelPosition = lpLeft;
    int FLabelSpacing = 4;
};

}  // namespace kvt
