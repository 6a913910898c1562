#include "controls/ControlClasses.h"

#include "controls/BtChkBox.h"
#include "controls/DBLabel.h"
#include "controls/ExtPage.h"
#include "controls/F2Button.h"
#include "controls/GSpdBtn.h"
#include "controls/KvRadioButton.h"
#include "controls/KvRadioGroup.h"
#include "controls/KvSpin.h"
#include "controls/KvtEdit.h"
#include "controls/SelectPnl.h"
#include "controls/ZelCheckBox.h"

namespace kvt {

void RegisterControlClasses() {
    // Describing a class registers it.
    RegisterClass(TGSpeedButton::StaticClassInfo());
    RegisterClass(TF2Button::StaticClassInfo());
    RegisterClass(TBitCheckBox::StaticClassInfo());
    RegisterClass(TZelCheckBox::StaticClassInfo());
    RegisterClass(TKvRadioButton::StaticClassInfo());
    RegisterClass(TKvRadioGroup::StaticClassInfo());
    RegisterClass(TKvGroupButton::StaticClassInfo());
    RegisterClass(TDBLabel::StaticClassInfo());
    RegisterClass(TKvEdit::StaticClassInfo());
    RegisterClass(TKvSpinEdit::StaticClassInfo());
    RegisterClass(TExtPageControl::StaticClassInfo());
    RegisterSelectPanelClasses();
}

}  // namespace kvt
