/*
 * Tests an image list that cuts bitmaps into images of one size and draws them with transparency.
 * Sources are written as rows of letters and turned into bitmaps, and results are turned back into
 * letters by Picture, so the expected pixels can be read in place. The fixture's list holds images
 * 3 pixels wide and 2 high, which decides how a strip is split. The tests add, draw, fetch,
 * reorder and remove images, and check how the list answers bad indexes and empty bitmaps.
 */
#include "ui/ImageList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/ui/support/Picture.h"
#include "ui/Canvas.h"
#include "ui/SystemColors.h"

namespace kvt {
namespace {

using test::Picture;

// A bitmap from rows of letters: '.' olive (the transparent colour at the bottom left), 'r' red,
// 'b' blue, 'w' white.
std::unique_ptr<TBitmap> FromRows(const std::vector<std::string>& rows) {
    // The first row sets the width, so there must be at least one row and none may be shorter than
    // the first.
    auto b = std::make_unique<TBitmap>(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < b->Height(); ++y)
        for (int x = 0; x < b->Width(); ++x) {
            const char c = rows[y][x];
            // A letter other than 'r', 'b' or 'w' becomes olive, not just the dot.
            b->SetPixel(x, y, c == 'r' ? clRed : c == 'b' ? clBlue : c == 'w' ? clWhite : clOlive);
        }
    return b;
}

class ImageListTest : public ::testing::Test {
  protected:
    ImageListTest() : List(nullptr) { List.SetSize(3, 2); }
    TImageList List;
};

TEST_F(ImageListTest, AStripAddsOneImagePerCell) {
    const auto strip = FromRows({"r..b..w.r", ".r.bb.ww."});
    int changes = 0;
    List.OnChange = [&](TObject*) { ++changes; };
    // With clDefault the transparent colour is taken from the bottom left pixel, olive here. The
    // strip is 9 pixels wide, so it gives 9 / 3 = 3 images, and the result is the index of the
    // first.
    EXPECT_EQ(List.AddMasked(strip.get(), clDefault), 0);
    EXPECT_EQ(List.Count(), 3);
    // The whole strip counts as one change, however many images it adds.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(List.AddMasked(strip.get(), clOlive), 3);
    EXPECT_EQ(List.Count(), 6);

    TBitmap mask;
    ASSERT_TRUE(List.GetMask(1, &mask));
    // Image 1 covers columns 3 to 5 of the strip, "b.." over "bb.". The mask is black where the
    // image is opaque and white where it is transparent.
    EXPECT_EQ(Picture(mask, {{clWhite, '.'}, {clBlack, '#'}}), (std::vector<std::string>{"#..", "##."}));
    EXPECT_FALSE(List.GetMask(6, &mask));
    // A missing or empty bitmap is reported by -1 and not by an exception.
    EXPECT_EQ(List.Add(nullptr, nullptr), -1);
    TBitmap empty;
    EXPECT_EQ(List.Add(&empty, nullptr), -1);
}

TEST_F(ImageListTest, DrawKeepsTheDestinationUnderTransparentPixels) {
    const auto image = FromRows({"r..", "rb."});
    List.AddMasked(image.get(), clOlive);
    TBitmap dst(5, 3);
    dst.Fill(clSilver);
    // Drawn at (1, 1), so the image covers columns 1 to 3 of rows 1 and 2, and row 0 stays silver.
    List.Draw(dst.Canvas(), 1, 1, 0);
    EXPECT_EQ(Picture(dst, {{clSilver, 's'}, {clRed, 'r'}, {clBlue, 'b'}, {clOlive, 'o'}}),
              (std::vector<std::string>{"sssss", "srsss", "srbss"}));

    // Drawing leaves the canvas's own settings as they were.
    EXPECT_EQ(dst.Canvas()->CopyMode(), SRCCOPY);
    EXPECT_EQ(dst.Canvas()->Brush()->Color(), clWhite);

    List.SetBkColor(clYellow);
    // A background colour fills the transparent pixels instead of leaving them. The target was not
    // refilled, so row 2 still shows the first drawing.
    List.Draw(dst.Canvas(), 1, 0, 0);
    EXPECT_EQ(Picture(dst, {{clSilver, 's'}, {clRed, 'r'}, {clBlue, 'b'}, {clYellow, 'y'}}),
              (std::vector<std::string>{"sryys", "srbys", "srbss"}));

    List.SetMasked(false);
    dst.Fill(clSilver);
    List.Draw(dst.Canvas(), 0, 0, 0);
    // With masking off the stored colour is copied as it is, so olive appears although the yellow
    // background is still set.
    EXPECT_EQ(dst.GetPixel(1, 0), clOlive);

    dst.Fill(clSilver);
    List.Draw(dst.Canvas(), 0, 0, 5);  // no such image
    List.Draw(nullptr, 0, 0, 0);
    EXPECT_EQ(Picture(dst, {{clSilver, 's'}}), (std::vector<std::string>{"sssss", "sssss", "sssss"}));
}

TEST_F(ImageListTest, WithoutAMaskEveryPixelIsOpaqueAndSmallImagesArePadded) {
    const auto image = FromRows({"r.", "b."});  // narrower than the list's images
    EXPECT_EQ(List.Add(image.get(), nullptr), 0);
    EXPECT_EQ(List.Count(), 1);
    TBitmap dst(3, 2);
    dst.Fill(clSilver);
    List.Draw(dst.Canvas(), 0, 0, 0);
    // The olive at column 1 belongs to the source and is drawn as an ordinary colour, because no
    // mask was given.
    EXPECT_EQ(Picture(dst, {{clSilver, 's'}, {clRed, 'r'}, {clBlue, 'b'}, {clOlive, 'o'}}),
              (std::vector<std::string>{"ros", "bos"}));  // the padding column is transparent
}

TEST_F(ImageListTest, DisabledImagesAreEmbossed) {
    const auto image = FromRows({"r..", "..."});
    List.AddMasked(image.get(), clOlive);
    TBitmap dst(4, 3);
    dst.Fill(clBtnFace);
    // The last argument draws the image disabled. The single red pixel becomes a shadow pixel in
    // its place and a highlight pixel one step right and down.
    List.Draw(dst.Canvas(), 0, 0, 0, false);
    EXPECT_EQ(Picture(dst, {{clBtnFace, 'F'}, {clBtnHighlight, 'H'}, {clBtnShadow, 'S'}}),
              (std::vector<std::string>{"SFFF", "FHFF", "FFFF"}));
}

TEST_F(ImageListTest, GetBitmapDeleteMoveAndClear) {
    const auto strip = FromRows({"r..b..w..", "rrrbbbwww"});
    List.AddMasked(strip.get(), clOlive);
    TBitmap out;
    ASSERT_TRUE(List.GetBitmap(1, &out));
    EXPECT_EQ(out.Width(), 3);
    EXPECT_EQ(out.Height(), 2);
    // The transparent pixels come out white in the fetched bitmap, not in their former olive.
    EXPECT_EQ(Picture(out, {{clWhite, '.'}, {clBlue, 'b'}}), (std::vector<std::string>{"b..", "bbb"}));
    EXPECT_FALSE(List.GetBitmap(3, &out));

    List.Move(0, 2);  // b w r
    List.Delete(0);   // w r
    ASSERT_EQ(List.Count(), 2);
    List.GetBitmap(1, &out);
    EXPECT_EQ(out.GetPixel(0, 0), clRed);
    // Two images are left, so the valid indexes are 0 and 1. Delete and Move raise on a bad index,
    // where GetBitmap returns false and Draw does nothing.
    EXPECT_THROW(List.Delete(2), EListError);
    EXPECT_THROW(List.Move(0, 5), EListError);

    // Insert adds a single image even from a strip three cells wide, so the count goes from 2 to
    // 3.
    List.Insert(0, strip.get(), nullptr);
    EXPECT_EQ(List.Count(), 3);
    List.Clear();
    EXPECT_EQ(List.Count(), 0);

    // A new image size empties the list.
    List.AddMasked(strip.get(), clOlive);
    List.SetWidth(16);
    EXPECT_EQ(List.Count(), 0);
    EXPECT_EQ(List.Width(), 16);
}

TEST_F(ImageListTest, PublishedPropertiesAndClassRegistry) {
    const TPropInfo* width = TImageList::StaticClassInfo().FindProperty("Width");
    ASSERT_NE(width, nullptr);
    EXPECT_NE(TImageList::StaticClassInfo().FindProperty("DrawingStyle"), nullptr);
    EXPECT_NE(FindClass("TImageList"), nullptr);
    // The list is created by class name with a local component as its owner.
    TComponent owner(nullptr);
    TComponent* created = CreateComponent("TImageList", &owner);
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(created->Is<TImageList>());
    // No size has been set on this list, so this is the default width.
    EXPECT_EQ(static_cast<TImageList*>(created)->Width(), 16);
}

}  // namespace
}  // namespace kvt
