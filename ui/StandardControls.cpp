/*
 * Describes the second group of controls, from masked edits to menus and animation, and makes two
 * event types known by name. RegisterStandardClasses calls it as its last step.
 */
#include "ui/StandardControls.h"

#include "ui/Animate.h"
#include "ui/BitBtn.h"
#include "ui/ComboBox.h"
#include "ui/ControlStrings.h"
#include "ui/ListBox.h"
#include "ui/MaskEdit.h"
#include "ui/Memo.h"
#include "ui/Menus.h"
#include "ui/RadioButton.h"
#include "ui/SpeedButton.h"
#include "ui/SpinEdit.h"
#include "ui/Splitter.h"
#include "ui/Timer.h"

namespace kvt {

void RegisterStandardControlClasses() {
    // Calling an accessor builds its static class information on the first call; later calls
    // return the same object, so running this again is harmless. TSpeedButton, TSpinEdit and
    // TSplitter also fetch their parent's information while building their own, so a parent is
    // described before them.
    for (const TClassInfo& (*info)() : {
             &TCustomMaskEdit::StaticClassInfo,
             &TMaskEdit::StaticClassInfo,
             &TRadioButton::StaticClassInfo,
             &TControlStrings::StaticClassInfo,
             &TCustomComboBox::StaticClassInfo,
             &TComboBox::StaticClassInfo,
             &TBitBtn::StaticClassInfo,
             &TSpeedButton::StaticClassInfo,
             &TSpinEdit::StaticClassInfo,
             &TCustomListBox::StaticClassInfo,
             &TListBox::StaticClassInfo,
             &TTimer::StaticClassInfo,
             &TMenuItem::StaticClassInfo,
             &TMenu::StaticClassInfo,
             &TMainMenu::StaticClassInfo,
             &TPopupMenu::StaticClassInfo,
             &TImageList::StaticClassInfo,
             &TCustomMemo::StaticClassInfo,
             &TMemo::StaticClassInfo,
             &TSplitter::StaticClassInfo,
             &TAnimate::StaticClassInfo,
         })
        info();
    // Event types of the owner-drawn lists, findable by name.
    EventTypeInfo("TDrawItemEvent");
    // Only the lookup matters here; the result is not used.
    EventTypeInfo("TMeasureItemEvent");
}

}  // namespace kvt
