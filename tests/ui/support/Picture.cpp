/*
 * Reads a bitmap from the top row down and builds one string for each row.
 */
#include "tests/ui/support/Picture.h"

#include "ui/SystemColors.h"

namespace kvt::test {

std::vector<std::string> Picture(const TBitmap& b, const std::vector<std::pair<TColor, char>>& legend) {
    std::vector<std::string> rows;
    for (int y = 0; y < b.Height(); ++y) {
        std::string row;
        for (int x = 0; x < b.Width(); ++x) {
            char c = '?';
            // The loop does not stop at a match, so the last of several entries with equal RGB
            // values wins.
            for (const auto& [color, letter] : legend)
                if (b.GetPixel(x, y) == ColorToRGB(color)) c = letter;
            row += c;
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace kvt::test
