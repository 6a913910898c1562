#include "controls/KvSpin.h"

#include "platform/SysUtils.h"

namespace kvt {

const TClassInfo& TKvSpinEdit::StaticClassInfo() {
    static const TClassInfo info(
        "TKvSpinEdit", &TSpinEdit::StaticClassInfo(),
        DescribeClass<TKvSpinEdit>([](TClassBuilder<TKvSpinEdit>& c) { c.Creatable(); }));
    return info;
}

TKvSpinEdit::TKvSpinEdit(TComponent* owner) : TSpinEdit(owner) {}

void TKvSpinEdit::Change() {
    // Removing the last character is itself a change, so the rule runs again on the shorter text.
    std::string text = Text();
    if (text.find('+', 1) != std::string::npos && !text.empty()) {
        text.pop_back();
        SetText(text);
    }
    text = Text();
    if (text.find('-', 1) != std::string::npos && !text.empty()) {
        text.pop_back();
        SetText(text);
    }
    if (!Trim(Text()).empty()) TSpinEdit::Change();
}

}  // namespace kvt
