/*
 * Paints one list row, background first and text over it.
 */
#include "ui/ListItemPaint.h"

namespace kvt {

void DrawListItemText(TCanvas& canvas, const TFont* font, TColor background, const TRect& rect,
                      const std::string& text, bool selected) {
    // SetFont comes first, so it cannot undo the highlight text colour.
    canvas.SetFont(font);
    canvas.Brush()->SetColor(selected ? clHighlight : background);
    if (selected) canvas.Font()->SetColor(clHighlightText);
    canvas.FillRect(rect);
    canvas.TextOut(rect.Left + 2, rect.Top, text);
}

}  // namespace kvt
