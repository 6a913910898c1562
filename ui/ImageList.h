#pragma once
// A list of images of one size with their masks, as list views, tab sheets, tool bars and
// buttons use them (by image index). A mask is white where the image is transparent.

#include <memory>
#include <vector>

#include "ui/Bitmap.h"
#include "ui/Classes.h"
#include "ui/Graphics.h"

namespace kvt {

class TCanvas;

// An image's position in its list; -1 is no image.
using TImageIndex = int;

enum TDrawingStyle { dsFocus, dsSelected, dsNormal, dsTransparent };
enum TImageType { itImage, itMask };
const TTypeInfo& DrawingStyleTypeInfo();
const TTypeInfo& ImageTypeTypeInfo();

class TImageList : public TComponent {
    KVT_CLASS(TImageList)
  public:
    explicit TImageList(TComponent* owner);
    ~TImageList() override;

    // Changing the image size empties the list.
    int Width() const { return FWidth; }
    void SetWidth(int width) { SetSize(width, FHeight); }
    int Height() const { return FHeight; }
    void SetHeight(int height) { SetSize(FWidth, height); }
    void SetSize(int width, int height);
    int Count() const { return static_cast<int>(FImages.size()); }

    // Unmasked lists draw every pixel of an image.
    bool Masked() const { return FMasked; }
    void SetMasked(bool masked);
    // The colour drawn under transparent pixels; clNone keeps the destination.
    TColor BkColor() const { return FBkColor; }
    void SetBkColor(TColor color);
    TColor BlendColor() const { return FBlendColor; }
    void SetBlendColor(TColor color) { FBlendColor = color; }
    TDrawingStyle DrawingStyle() const { return FDrawingStyle; }
    void SetDrawingStyle(TDrawingStyle style) { FDrawingStyle = style; }
    TImageType ImageType() const { return FImageType; }
    void SetImageType(TImageType type) { FImageType = type; }
    int AllocBy() const { return FAllocBy; }
    void SetAllocBy(int allocBy) { FAllocBy = allocBy < 1 ? 1 : allocBy; }

    // A bitmap as wide as several images is a strip and adds one image per cell; a smaller one adds
    // one image, the rest of which is transparent. Without a mask every pixel is opaque. Returns
    // the index of the first image added, -1 for a missing or empty bitmap.
    int Add(const TBitmap* image, const TBitmap* mask);
    // The mask is made of the pixels of maskColor (clDefault: the bitmap's bottom-left pixel).
    int AddMasked(const TBitmap* image, TColor maskColor);
    // Insert and Replace take a single image (the first cell of the bitmap).
    void Insert(int index, const TBitmap* image, const TBitmap* mask);
    void Replace(int index, const TBitmap* image, const TBitmap* mask);
    void Delete(int index);  // an index out of range throws EListError
    void Move(int curIndex, int newIndex);
    void Clear();

    // Draws image index at (x, y); nothing for an index out of range. A disabled image is the
    // embossed shape of its visible pixels that are not white: button highlight one pixel right
    // and down, then button shadow in place.
    void Draw(TCanvas* canvas, int x, int y, int index, bool enabled = true);
    void Draw(TCanvas* canvas, int x, int y, int index, TDrawingStyle style, TImageType type,
              bool enabled = true);
    // The image drawn onto the bitmap, which is sized to the list's images first. False for an index
    // out of range.
    bool GetBitmap(int index, TBitmap* image);
    // A copy of the image's mask.
    bool GetMask(int index, TBitmap* mask) const;

    TNotifyEvent OnChange;

  private:
    struct TEntry {
        TBitmap Image;
        TBitmap Mask;
    };
    std::unique_ptr<TEntry> MakeEntry(const TBitmap& image, const TBitmap* mask, int cellLeft) const;
    void CheckIndex(int index, bool allowEnd = false) const;
    void Change();

    int FWidth = 16;
    int FHeight = 16;
    bool FMasked = true;
    TColor FBkColor = clNone;
    TColor FBlendColor = clNone;
    TDrawingStyle FDrawingStyle = dsNormal;
    TImageType FImageType = itImage;
    int FAllocBy = 4;
    std::vector<std::unique_ptr<TEntry>> FImages;
};

}  // namespace kvt
