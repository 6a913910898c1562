/*
 * Registers a mask edit whose change notification can be switched off, and publishes the switch as
 * a Boolean property so that it can be set by name as well.
 */
#include "controls/ZelMaskEdit.h"

namespace kvt {

const TClassInfo& TZelMaskEdit::StaticClassInfo() {
    static const TClassInfo info("TZelMaskEdit", &TMaskEdit::StaticClassInfo(),
                                 DescribeClass<TZelMaskEdit>([](TClassBuilder<TZelMaskEdit>& c) {
                                     c.Creatable();
                                     c.Boolean("SuppressChange", &TZelMaskEdit::SuppressChange,
                                               &TZelMaskEdit::SetSuppressChange);
                                 }));
    return info;
}

TZelMaskEdit::TZelMaskEdit(TComponent* owner) : TMaskEdit(owner) {}

void TZelMaskEdit::Change() {
    // Returning here skips the inherited Change; text changes made meanwhile are not replayed
    // later.
    if (FSuppressChange) return;
    TMaskEdit::Change();
}

}  // namespace kvt
