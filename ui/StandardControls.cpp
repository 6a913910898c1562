#include "ui/StandardControls.h"

#include "ui/BitBtn.h"
#include "ui/ComboBox.h"
#include "ui/ControlStrings.h"
#include "ui/MaskEdit.h"
#include "ui/RadioButton.h"
#include "ui/SpeedButton.h"

namespace kvt {

void RegisterStandardControlClasses() {
    for (const TClassInfo& (*info)() : {
             &TCustomMaskEdit::StaticClassInfo,
             &TMaskEdit::StaticClassInfo,
             &TRadioButton::StaticClassInfo,
             &TControlStrings::StaticClassInfo,
             &TCustomComboBox::StaticClassInfo,
             &TComboBox::StaticClassInfo,
             &TBitBtn::StaticClassInfo,
             &TSpeedButton::StaticClassInfo,
         })
        info();
    // Event types of the owner-drawn lists, findable by name.
    EventTypeInfo("TDrawItemEvent");
    EventTypeInfo("TMeasureItemEvent");
}

}  // namespace kvt
