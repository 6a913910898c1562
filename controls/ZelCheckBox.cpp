/*
 * Describes TZelCheckBox to the class system as a creatable descendant of TBitCheckBox and adds no
 * behaviour of its own.
 */
#include "controls/ZelCheckBox.h"

namespace kvt {

const TClassInfo& TZelCheckBox::StaticClassInfo() {
    static const TClassInfo info(
        "TZelCheckBox", &TBitCheckBox::StaticClassInfo(),
        DescribeClass<TZelCheckBox>([](TClassBuilder<TZelCheckBox>& c) { c.Creatable(); }));
    return info;
}

TZelCheckBox::TZelCheckBox(TComponent* owner) : TBitCheckBox(owner) {}

}  // namespace kvt
