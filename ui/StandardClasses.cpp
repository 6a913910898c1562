/*
 * Describes the toolkit's classes in one pass so that they can be found by name. It calls the
 * class information accessors of the core classes, then the type information functions, and
 * finally hands over to the common and standard control groups.
 */
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/CheckBox.h"
#include "ui/CommonControls.h"
#include "ui/Dialogs.h"
#include "ui/Edit.h"
#include "ui/Forms.h"
#include "ui/GroupBox.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/Screen.h"
#include "ui/StandardControls.h"

namespace kvt {

// Describing a class registers it; the first look-up by name describes the toolkit's own.
void RegisterStandardClasses() {
    // The list holds pointers to the static accessors, and the loop calls each for its side
    // effect, ignoring the returned reference. A new core class has to be added here to be
    // described by this pass.
    for (const TClassInfo& (*info)() : {
             &TObject::StaticClassInfo,         &TPersistent::StaticClassInfo,
             &TComponent::StaticClassInfo,      &TStrings::StaticClassInfo,
             &TStringList::StaticClassInfo,     &TCollection::StaticClassInfo,
             &TCollectionItem::StaticClassInfo, &TGraphicsObject::StaticClassInfo,
             &TFont::StaticClassInfo,           &TPen::StaticClassInfo,
             &TBrush::StaticClassInfo,          &TControl::StaticClassInfo,
             &TWinControl::StaticClassInfo,     &TGraphicControl::StaticClassInfo,
             &TCustomControl::StaticClassInfo,  &TCustomForm::StaticClassInfo,
             &TForm::StaticClassInfo,           &TMessageForm::StaticClassInfo,
             &TApplication::StaticClassInfo,    &TScreen::StaticClassInfo,
             &TLabel::StaticClassInfo,          &TCustomEdit::StaticClassInfo,
             &TEdit::StaticClassInfo,           &TButtonControl::StaticClassInfo,
             &TButton::StaticClassInfo,         &TCheckBox::StaticClassInfo,
             &TCustomPanel::StaticClassInfo,    &TPanel::StaticClassInfo,
             &TGroupBox::StaticClassInfo,
         })
        info();
    // Integer types with identifier maps become findable by type name.
    ColorTypeInfo();
    CursorTypeInfo();
    CharsetTypeInfo();
    // These two groups keep lists of their own, so their controls do not appear above.
    RegisterCommonControlClasses();
    RegisterStandardControlClasses();
}

}  // namespace kvt
