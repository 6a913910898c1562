/*
 * Turns arrow keys into a direction; Ctrl and Alt are tested first, and Shift is ignored.
 */
#include "ui/GroupNavigation.h"

#include "ui/Messages.h"

namespace kvt {

int ArrowStep(int key, TShiftState shift) {
    if (shift & (ssCtrl | ssAlt)) return 0;
    if (key == VK_DOWN || key == VK_RIGHT) return 1;
    if (key == VK_UP || key == VK_LEFT) return -1;
    return 0;
}

}  // namespace kvt
