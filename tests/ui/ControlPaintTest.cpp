// Painting controls into bitmaps, and the system colours every part of the toolkit sees.

#include <gtest/gtest.h>

#include "ui/Application.h"
#include "ui/Bitmap.h"
#include "ui/Canvas.h"
#include "ui/Controls.h"
#include "ui/Forms.h"
#include "ui/SystemColors.h"
#include "ui/WidgetSet.h"

namespace kvt {
namespace {

// A control that fills its client area with its brush and frames it with its font colour.
template <class Base>
class TSwatch : public Base {
  public:
    using Base::Base;
    TCanvas* painted = nullptr;
    void Paint() override {
        painted = this->Canvas();
        TCanvas& c = *this->Canvas();
        c.FillRect(this->ClientRect());
        c.Brush()->SetColor(c.Font()->Color());
        c.FrameRect(this->ClientRect());
    }
};

class ControlPaintTest : public ::testing::Test {
  protected:
    void TearDown() override {
        ResetSysColors();
        ResetApplication();
    }
    TForm form{nullptr};
};

TEST_F(ControlPaintTest, CustomAndGraphicControlsPaintIntoABitmapWithTheirFontAndColour) {
    TSwatch<TCustomControl> custom(&form);
    TSwatch<TGraphicControl> graphic(&form);
    for (TControl* c : {static_cast<TControl*>(&custom), static_cast<TControl*>(&graphic)}) {
        c->SetBounds(0, 0, 6, 4);
        c->SetColor(clBtnFace);
        c->Font()->SetColor(clRed);
    }
    auto check = [](TBitmap& bmp) {
        EXPECT_EQ(bmp.GetPixel(0, 0), clRed);  // the frame
        EXPECT_EQ(bmp.GetPixel(5, 3), clRed);
        EXPECT_EQ(bmp.GetPixel(2, 2), GetSysColor(COLOR_BTNFACE));  // the fill, resolved
        EXPECT_EQ(bmp.GetPixel(6, 0), clNone);                      // outside the bitmap
    };
    TBitmap b1(6, 4), b2(6, 4);
    custom.PaintTo(*b1.Canvas());
    graphic.PaintTo(*b2.Canvas());
    check(b1);
    check(b2);
    // Paint saw the given canvas; afterwards the control has none again.
    EXPECT_EQ(custom.painted, b1.Canvas());
    EXPECT_EQ(custom.Canvas(), nullptr);
    EXPECT_EQ(graphic.Canvas(), nullptr);
}

TEST_F(ControlPaintTest, WidgetSetAnswersTheSharedSystemColourTable) {
    EXPECT_EQ(WidgetSet().SysColor(COLOR_BTNFACE), DefaultSysColor(COLOR_BTNFACE));
    SetSysColor(COLOR_BTNFACE, RGB(212, 208, 200));
    SetSysColor(COLOR_3DLIGHT, RGB(1, 2, 3));
    EXPECT_EQ(WidgetSet().SysColor(COLOR_BTNFACE), RGB(212, 208, 200));
    EXPECT_EQ(WidgetSet().SysColor(COLOR_3DLIGHT), RGB(1, 2, 3));
    EXPECT_EQ(WidgetSet().SysColor(COLOR_BTNFACE), ColorToRGB(clBtnFace));
    EXPECT_EQ(WidgetSet().SysColor(SysColorCount), clBlack);
}

}  // namespace
}  // namespace kvt
