#pragma once
// Conversions between the model's values and Qt's: text, colours, fonts, keys and shift states.

#include <QColor>
#include <QFont>
#include <QString>
#include <Qt>
#include <string>
#include <string_view>

#include "ui/Events.h"
#include "ui/Graphics.h"

namespace kvt {

inline QString ToQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string FromQString(const QString& text) {
    return text.toStdString();
}

// A model colour (system colours resolved through the current table) as a Qt colour.
QColor ToQColor(TColor color);
// A Qt colour as the model's 0x00BBGGRR.
TColor FromQColor(const QColor& color);
QFont ToQFont(const TFont& font);

// The virtual key of a Qt key, or 0 when the model has none for it.
int VirtualKeyOf(int qtKey);
TShiftState ShiftOf(Qt::KeyboardModifiers modifiers);
TShiftState ShiftOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons);

// Model text positions count code points; Qt's count UTF-16 units.
int ToQtPosition(const QString& text, int chars);
int FromQtPosition(const QString& text, int units);

}  // namespace kvt
