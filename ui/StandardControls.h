#pragma once
// The standard controls (memo, masked edit, radio button, combo and list boxes, bitmap and speed
// buttons, splitter, spin edit, timer, animation, menus), registered with the standard classes.

namespace kvt {

void RegisterStandardControlClasses();

}  // namespace kvt
