/*
 * Keeps a list of pictures of one common size, each as an image with its own one-bit mask, and
 * paints them on a canvas. In a mask, white marks a transparent pixel and black a visible one.
 * Add, Insert and Replace all build their entries with MakeEntry, and AddMasked derives a mask and
 * continues through Add. Draw combines image, mask, blend and background colour on working copies,
 * so the stored entries stay unchanged. The editing methods throw on a bad index, whereas Draw,
 * GetBitmap and GetMask just do nothing with it, and changes to the list are announced through
 * OnChange.
 */
#include "ui/ImageList.h"

#include <algorithm>

#include "ui/Canvas.h"
#include "ui/SystemColors.h"

namespace kvt {

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;

// As on a one-bit surface: only white counts as background.
bool IsWhite(TColor rgb) {
    // The top byte is ignored, so clNone passes as white here; callers that may meet it must test
    // for it separately.
    return (static_cast<std::uint32_t>(rgb) & kWhite) == kWhite;
}

// percent is the share of the second colour, from 0 to 100, and fractions are cut off: 0 blended
// with 128 at 25 gives 3200 / 100 = 32. Both colours must be plain RGB values, as a system index
// has no components to mix.
TColor Blend(TColor rgb, TColor with, int percent) {
    auto mix = [&](int a, int b) { return (a * (100 - percent) + b * percent) / 100; };
    return RGB(mix(GetRValue(rgb), GetRValue(with)), mix(GetGValue(rgb), GetGValue(with)),
               mix(GetBValue(rgb), GetBValue(with)));
}

// Canvas settings an image list changes while drawing, put back afterwards.
class TCanvasState {
  public:
    // The canvas must not be null and must outlive this object, because the destructor writes to
    // it.
    explicit TCanvasState(TCanvas* canvas)
        : FCanvas(canvas),
          FMode(canvas->CopyMode()),
          FColor(canvas->Brush()->Color()),
          FStyle(canvas->Brush()->Style()) {}
    ~TCanvasState() {
        FCanvas->SetCopyMode(FMode);
        // The colour goes back before the style: SetColor can turn a clear brush solid, and the
        // style set afterwards corrects that.
        FCanvas->Brush()->SetColor(FColor);
        FCanvas->Brush()->SetStyle(FStyle);
    }

  private:
    TCanvas* FCanvas;
    TCopyMode FMode;
    TColor FColor;
    TBrushStyle FStyle;
};

}  // namespace

const TTypeInfo& DrawingStyleTypeInfo() {
    static const TTypeInfo t{
        "TDrawingStyle", tkEnumeration, {"dsFocus", "dsSelected", "dsNormal", "dsTransparent"}};
    return t;
}

const TTypeInfo& ImageTypeTypeInfo() {
    static const TTypeInfo t{"TImageType", tkEnumeration, {"itImage", "itMask"}};
    return t;
}

const TClassInfo& TImageList::StaticClassInfo() {
    static const TClassInfo info(
        "TImageList", &TComponent::StaticClassInfo(),
        DescribeClass<TImageList>([](TClassBuilder<TImageList>& c) {
            c.Creatable();
            c.Integer("AllocBy", &TImageList::AllocBy, &TImageList::SetAllocBy);
            c.Integer("BkColor", &TImageList::BkColor, &TImageList::SetBkColor, ColorTypeInfo());
            c.Integer("BlendColor", &TImageList::BlendColor, &TImageList::SetBlendColor, ColorTypeInfo());
            c.Enum("DrawingStyle", DrawingStyleTypeInfo(), &TImageList::DrawingStyle,
                   &TImageList::SetDrawingStyle);
            c.Integer("Height", &TImageList::Height, &TImageList::SetHeight);
            c.Enum("ImageType", ImageTypeTypeInfo(), &TImageList::ImageType, &TImageList::SetImageType);
            c.Boolean("Masked", &TImageList::Masked, &TImageList::SetMasked);
            c.Integer("Width", &TImageList::Width, &TImageList::SetWidth);
            c.Event("OnChange", "TNotifyEvent", &TImageList::OnChange);
        }));
    return info;
}

TImageList::TImageList(TComponent* owner) : TComponent(owner) {}

TImageList::~TImageList() = default;

void TImageList::Change() {
    OnChange(this);
}

void TImageList::SetSize(int width, int height) {
    // At least one pixel each way: Add divides by the width, so 0 must never be stored.
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == FWidth && height == FHeight) return;
    FWidth = width;
    FHeight = height;
    // The stored entries have the old size and Draw relies on the current one, so a new size
    // empties the list.
    FImages.clear();
    Change();
}

// The entries keep their masks when this is switched off, so switching it on again restores the
// transparency.
void TImageList::SetMasked(bool masked) {
    if (masked == FMasked) return;
    FMasked = masked;
    Change();
}

void TImageList::SetBkColor(TColor color) {
    if (color == FBkColor) return;
    FBkColor = color;
    Change();
}

// allowEnd also admits the position after the last picture, which only an insertion can use. With
// three pictures 0 to 2 pass, and 3 only with allowEnd; in an empty list no index passes without
// it.
void TImageList::CheckIndex(int index, bool allowEnd) const {
    const int limit = allowEnd ? Count() : Count() - 1;
    if (index < 0 || index > limit)
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

// Cuts one cell out of the bitmap, starting at column cellLeft. Nothing is scaled: what exceeds
// the cell is dropped.
std::unique_ptr<TImageList::TEntry> TImageList::MakeEntry(const TBitmap& image, const TBitmap* mask,
                                                          int cellLeft) const {
    auto entry = std::make_unique<TEntry>();
    entry->Image.SetSize(FWidth, FHeight);
    entry->Mask.SetSize(FWidth, FHeight);
    entry->Image.Fill(clWhite);
    entry->Mask.Fill(clWhite);  // what the bitmap does not cover stays transparent
    for (int y = 0; y < FHeight && y < image.Height(); ++y) {
        for (int x = 0; x < FWidth && cellLeft + x < image.Width(); ++x) {
            entry->Image.ScanLine(y)[x] = static_cast<std::uint32_t>(image.GetPixel(cellLeft + x, y));
            const TColor m = mask ? mask->GetPixel(cellLeft + x, y) : clBlack;
            // Without a mask, pixels inside the bitmap count as visible. clNone needs its own test
            // because IsWhite would accept it; such a pixel becomes visible too.
            entry->Mask.ScanLine(y)[x] = (m != clNone && IsWhite(m)) ? kWhite : 0;
        }
    }
    entry->Mask.SetMonochrome(true);
    return entry;
}

// Returns the index of the first picture added, or -1 when there is no image to add. A strip adds
// several pictures but notifies once.
int TImageList::Add(const TBitmap* image, const TBitmap* mask) {
    if (!image || image->Empty()) return -1;
    const int first = Count();
    // With a width of 16, a strip of 40 pixels gives two pictures and its last 8 columns are
    // dropped. A bitmap of 10 pixels would give none, so the minimum of one keeps it, with the
    // remaining columns transparent.
    const int cells = std::max(1, image->Width() / FWidth);
    for (int k = 0; k < cells; ++k) FImages.push_back(MakeEntry(*image, mask, k * FWidth));
    Change();
    return first;
}

int TImageList::AddMasked(const TBitmap* image, TColor maskColor) {
    if (!image || image->Empty()) return -1;
    // clDefault means the colour of the bottom left pixel is the transparent one. Other values are
    // resolved first, so system colours can be used as well.
    const TColor key =
        maskColor == clDefault ? image->GetPixel(0, image->Height() - 1) : ColorToRGB(maskColor);
    TBitmap mask;
    mask.Assign(image);
    mask.Mask(key);
    return Add(image, &mask);
}

void TImageList::Insert(int index, const TBitmap* image, const TBitmap* mask) {
    // Checked before the image, so a bad index throws even when there is nothing to insert.
    CheckIndex(index, true);
    if (!image || image->Empty()) return;
    // Takes only the leftmost cell; unlike Add, it does not split a wide bitmap into several
    // pictures.
    FImages.insert(FImages.begin() + index, MakeEntry(*image, mask, 0));
    Change();
}

void TImageList::Replace(int index, const TBitmap* image, const TBitmap* mask) {
    CheckIndex(index);
    if (!image || image->Empty()) return;
    FImages[index] = MakeEntry(*image, mask, 0);
    Change();
}

void TImageList::Delete(int index) {
    CheckIndex(index);
    FImages.erase(FImages.begin() + index);
    Change();
}

void TImageList::Move(int curIndex, int newIndex) {
    CheckIndex(curIndex);
    CheckIndex(newIndex);
    if (curIndex == newIndex) return;
    auto entry = std::move(FImages[curIndex]);
    FImages.erase(FImages.begin() + curIndex);
    // newIndex is the final position, counted after the removal: moving 0 to 2 in A B C D leaves B
    // C D and then gives B C A D. The last valid index thus puts the picture at the end.
    FImages.insert(FImages.begin() + newIndex, std::move(entry));
    Change();
}

void TImageList::Clear() {
    if (FImages.empty()) return;
    FImages.clear();
    Change();
}

void TImageList::Draw(TCanvas* canvas, int x, int y, int index, bool enabled) {
    Draw(canvas, x, y, index, FDrawingStyle, FImageType, enabled);
}

void TImageList::Draw(TCanvas* canvas, int x, int y, int index, TDrawingStyle style, TImageType type,
                      bool enabled) {
    // Drawing tolerates a missing picture: an index such as -1 leaves the canvas untouched.
    if (!canvas || index < 0 || index >= Count()) return;
    const TEntry& entry = *FImages[index];
    const TRect dest = Bounds(x, y, FWidth, FHeight);
    const TRect all = Rect(0, 0, FWidth, FHeight);
    // Restores the canvas on each of the return paths below.
    TCanvasState state(canvas);
    // Set outright because SetColor makes a clear brush solid only when the colour differs from
    // the current one.
    canvas->Brush()->SetStyle(bsSolid);

    // This case comes before style and type are looked at, so a disabled picture ignores both.
    if (!enabled) {
        // Every visible pixel that is not white forms the shape, embossed in the button colours.
        TBitmap shape(FWidth, FHeight);
        for (int py = 0; py < FHeight; ++py)
            for (int px = 0; px < FWidth; ++px) {
                const bool hidden = FMasked && entry.Mask.ScanLine(py)[px] != 0;
                const bool dark = !IsWhite(static_cast<TColor>(entry.Image.ScanLine(py)[px]));
                shape.ScanLine(py)[px] = !hidden && dark ? 0 : kWhite;
            }
        shape.SetMonochrome(true);
        // This raster operation paints the brush colour where the source is black and keeps the
        // destination where it is white.
        canvas->SetCopyMode(ROP_PSDPxax);
        canvas->Brush()->SetColor(clBtnHighlight);
        // The highlight goes first, one pixel to the right and down; the shadow then covers it
        // except along the lower right edges. It can touch one column and one row outside the
        // picture's rectangle.
        canvas->CopyRect(Bounds(x + 1, y + 1, FWidth, FHeight), shape.Canvas(), all);
        canvas->Brush()->SetColor(clBtnShadow);
        canvas->CopyRect(dest, shape.Canvas(), all);
        return;
    }

    TBitmap mask;
    mask.Assign(&entry.Mask);
    if (type == itMask) {
        canvas->SetCopyMode(SRCCOPY);
        canvas->CopyRect(dest, mask.Canvas(), all);
        return;
    }
    TBitmap image;
    // A copy, because blending and blanking below overwrite pixels that the list must keep.
    image.Assign(&entry.Image);
    if (style == dsFocus || style == dsSelected) {
        // Both marker values mean that no blend colour was chosen, and the highlight colour takes
        // their place. It is resolved to RGB here because Blend mixes components.
        const TColor with =
            ColorToRGB(FBlendColor == clNone || FBlendColor == clDefault ? clHighlight : FBlendColor);
        const int percent = style == dsFocus ? 25 : 50;
        for (int py = 0; py < FHeight; ++py)
            for (int px = 0; px < FWidth; ++px) {
                std::uint32_t& p = image.ScanLine(py)[px];
                p = static_cast<std::uint32_t>(Blend(static_cast<TColor>(p), with, percent));
            }
    }
    // Without masking the whole rectangle is replaced, so the background colour would not show and
    // is not painted.
    if (!FMasked) {
        canvas->SetCopyMode(SRCCOPY);
        canvas->CopyRect(dest, image.Canvas(), all);
        return;
    }
    // If this fill is skipped, what is already on the canvas shows through the transparent pixels.
    if (FBkColor != clNone && style != dsTransparent) {
        canvas->Brush()->SetColor(FBkColor);
        canvas->FillRect(dest);
    }
    // Cut the shape out of the destination, then add the image with its transparent pixels black.
    for (int py = 0; py < FHeight; ++py)
        for (int px = 0; px < FWidth; ++px)
            if (mask.ScanLine(py)[px] != 0) image.ScanLine(py)[px] = 0;
    // AND with white keeps the destination and AND with black clears it; OR then puts the image
    // into the cleared pixels. Where the mask is white the image is already 0, so a destination of
    // 0x123456 passes both steps unchanged.
    canvas->SetCopyMode(SRCAND);
    canvas->CopyRect(dest, mask.Canvas(), all);
    canvas->SetCopyMode(SRCPAINT);
    canvas->CopyRect(dest, image.Canvas(), all);
}

bool TImageList::GetBitmap(int index, TBitmap* image) {
    if (!image || index < 0 || index >= Count()) return false;
    image->SetSize(FWidth, FHeight);
    // Fixed to the normal style and the image type, so the list's own DrawingStyle and ImageType
    // have no effect on the result.
    Draw(image->Canvas(), 0, 0, index, dsNormal, itImage, true);
    return true;
}

// Hands out the stored mask by assignment, white for transparent, whether or not the list is
// currently masked.
bool TImageList::GetMask(int index, TBitmap* mask) const {
    if (!mask || index < 0 || index >= Count()) return false;
    mask->Assign(&FImages[index]->Mask);
    return true;
}

}  // namespace kvt
