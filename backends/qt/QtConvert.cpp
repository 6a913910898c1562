/*
 * Translates colours, fonts, key codes, shift flags and text positions between Qt's terms and the
 * model's. The functions keep no state of their own. The event bridge calls the key and shift
 * conversions on the way in, while the peers use those for colours, fonts and positions to show
 * what the model holds.
 */
#include "backends/qt/QtConvert.h"

#include "ui/Messages.h"
#include "ui/SystemColors.h"

namespace kvt {

QColor ToQColor(TColor color) {
    // The byte getters need a plain RGB value, so a system colour is resolved first; 0x00FF0000
    // then has 255 in its blue byte and 0 in the others.
    TColor rgb = ColorToRGB(color);
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

TColor FromQColor(const QColor& color) {
    return RGB(color.red(), color.green(), color.blue());
}

QFont ToQFont(const TFont& font) {
    QFont f(ToQString(font.Name()));
    // Only the magnitude counts: -12 and 12 both give 12 points. A size of 0 keeps Qt's default,
    // as setPointSize requires a positive number.
    int size = font.Size() > 0 ? font.Size() : -font.Size();
    if (size > 0) f.setPointSize(size);
    TFontStyles style = font.Style();
    f.setBold(style & FontStyle(fsBold));
    f.setItalic(style & FontStyle(fsItalic));
    f.setUnderline(style & FontStyle(fsUnderline));
    f.setStrikeOut(style & FontStyle(fsStrikeOut));
    if (font.Pitch() == fpFixed) f.setFixedPitch(true);
    return f;
}

int VirtualKeyOf(int qtKey) {
    // Letters and digits share their codes.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey;
    // Both ranges are consecutive, so F5 becomes VK_F1 + 4.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return VK_F1 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
        case Qt::Key_Backspace:
            return VK_BACK;
        case Qt::Key_Tab:
        // Qt reports Shift+Tab as a key of its own; the event bridge adds the shift flag that this
        // mapping loses.
        case Qt::Key_Backtab:
            return VK_TAB;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return VK_RETURN;
        case Qt::Key_Shift:
            return VK_SHIFT;
        case Qt::Key_Control:
            return VK_CONTROL;
        case Qt::Key_Alt:
            return VK_MENU;
        case Qt::Key_Escape:
            return VK_ESCAPE;
        case Qt::Key_Space:
            return VK_SPACE;
        case Qt::Key_PageUp:
            return VK_PRIOR;
        case Qt::Key_PageDown:
            return VK_NEXT;
        case Qt::Key_End:
            return VK_END;
        case Qt::Key_Home:
            return VK_HOME;
        case Qt::Key_Left:
            return VK_LEFT;
        case Qt::Key_Up:
            return VK_UP;
        case Qt::Key_Right:
            return VK_RIGHT;
        case Qt::Key_Down:
            return VK_DOWN;
        case Qt::Key_Insert:
            return VK_INSERT;
        case Qt::Key_Delete:
            return VK_DELETE;
        default:
            return 0;
    }
}

TShiftState ShiftOf(Qt::KeyboardModifiers modifiers) {
    TShiftState s = 0;
    if (modifiers & Qt::ShiftModifier) s |= ssShift;
    if (modifiers & Qt::AltModifier) s |= ssAlt;
    if (modifiers & Qt::ControlModifier) s |= ssCtrl;
    return s;
}

TShiftState ShiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    TShiftState s = ShiftOf(modifiers);
    if (buttons & Qt::LeftButton) s |= ssLeft;
    if (buttons & Qt::RightButton) s |= ssRight;
    if (buttons & Qt::MiddleButton) s |= ssMiddle;
    return s;
}

// A surrogate pair is one character but two units: in an "a", an emoji and a "b", chars 2 gives 1
// + 2 = 3. Counts past the end stop at the text's size, and a negative count gives 0.
int ToQtPosition(const QString& text, int chars) {
    int units = 0;
    for (int c = 0; c < chars && units < text.size(); ++c)
        units += text.at(units).isHighSurrogate() && units + 1 < text.size() ? 2 : 1;
    return units;
}

// A position inside a surrogate pair counts the whole pair: with the same text, units 2 and units
// 3 both give 2.
int FromQtPosition(const QString& text, int units) {
    int chars = 0;
    for (int u = 0; u < units && u < text.size(); ++chars)
        u += text.at(u).isHighSurrogate() && u + 1 < text.size() ? 2 : 1;
    return chars;
}

}  // namespace kvt
