/*
 * Passes the static descriptions of the input controls to the class registry, one call per class,
 * and leaves the select panel's classes to their own function. It has to run before a form
 * resource naming one of these classes is read.
 */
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

namespace kvt {

void RegisterControlClasses() {
    // Describing a class registers it.
    RegisterClass(TGSpeedButton::StaticClassInfo());
    // StaticClassInfo of this class builds a function static on first use, so later calls pass the
    // same object.
    RegisterClass(TF2Button::StaticClassInfo());
    RegisterClass(TBitCheckBox::StaticClassInfo());
    RegisterClass(TKvRadioButton::StaticClassInfo());
    RegisterClass(TKvRadioGroup::StaticClassInfo());
    RegisterClass(TKvGroupButton::StaticClassInfo());
    RegisterClass(TDBLabel::StaticClassInfo());
    RegisterClass(TKvEdit::StaticClassInfo());
    RegisterClass(TKvDBEdit::StaticClassInfo());
    RegisterClass(TKvBtnDBEdit::StaticClassInfo());
    RegisterClass(TKvSpinEdit::StaticClassInfo());
    RegisterClass(TExtPageControl::StaticClassInfo());
    RegisterSelectPanelClasses();  // the panel and the classes of its children
}

}  // namespace kvt
