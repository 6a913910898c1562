/*
 * Checks glyph buttons, the lookup button that serves another control, and the real glyph library.
 * The button tests swap in a scripted glyph source, which lets them count loads, force failures
 * and choose picture sizes without the library. Lookup tests read a form that records the requests
 * posted by its buttons, so a click can be followed from OnClick through the focus change to the
 * message. The installed glyph source is shared state: SetUp keeps the previous one and TearDown
 * puts it back. The last tests open the library itself and need no fixture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "controls/ControlClasses.h"
#include "controls/F2Button.h"
#include "controls/GlyphLibrary.h"
#include "ui/Application.h"
#include "ui/Bitmap.h"
#include "ui/Edit.h"
#include "ui/FormResource.h"
#include "ui/Forms.h"

namespace kvt {
namespace {

// A glyph source that counts its calls and serves pictures of chosen sizes.
struct TScriptedGlyphs : IGlyphSource {
    // A button asked for a number above this shows the number without calling LoadBmp.
    int Max = 81;
    int Loads = 0;
    bool Fail = false;
    bool Refuse = false;
    int Width = 16, Height = 16;
    int GetMaxBmpID() override { return Max; }
    bool LoadBmp(TBitmap& bitmap, int id) override {
        // Counted before the two failure switches are looked at, so refused and throwing calls
        // count as well.
        ++Loads;
        if (Fail) throw std::runtime_error("broken");
        if (Refuse) return false;
        bitmap.SetSize(Width, Height);
        // The number doubles as the fill colour, so a test can tell from one pixel which picture
        // was loaded.
        bitmap.Fill(static_cast<TColor>(id));
        return true;
    }
};

// A form that records the lookup requests it gets, as the program form handles them.
class TLookupForm : public TForm {
    KVT_CLASS(TLookupForm)
  public:
    explicit TLookupForm(TComponent* owner) : TForm(owner) {}
    std::vector<TWinControl*> Requests;
    // The message carries 0 in WParam and the control in LParam. The cast back is valid only if
    // the sender stored a TWinControl pointer, since the integer keeps no type.
    void WMF2Request(TMessage& m) {
        EXPECT_EQ(m.WParam, 0u);
        Requests.push_back(reinterpret_cast<TWinControl*>(m.LParam));
    }
};

// The class record is a local static, built at the first call and shared afterwards. Its builder
// ties WM_F2REQUEST to the handler, and without that line the form would receive the request and
// record nothing.
const TClassInfo& TLookupForm::StaticClassInfo() {
    static const TClassInfo info("TLookupForm", &TForm::StaticClassInfo(),
                                 DescribeClass<TLookupForm>([](TClassBuilder<TLookupForm>& c) {
                                     c.Message(WM_F2REQUEST, &TLookupForm::WMF2Request);
                                 }));
    return info;
}

// F2Button1 and btnFree both name ed03, and the one read first wins. btnOff serves a disabled
// edit. Moving the buttons around in this text changes which one ends up unbound.
const char* kForm = R"(object frmLookup: TLookupForm
  object ed03: TEdit
    Left = 100
    Top = 40
    Width = 60
    Height = 21
  end
  object edOff: TEdit
    Left = 10
    Top = 80
    Width = 60
    Height = 21
    Enabled = False
  end
  object F2Button1: TF2Button
    Hint = '币种信息查询'
    GlyphIndex = 44
    F2Control = ed03
  end
  object btnOff: TF2Button
    F2Control = edOff
  end
  object btnFree: TF2Button
    Left = 300
    Top = 5
    AutoAlign = False
    F2Control = ed03
  end
end)";

class GlyphButtonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterControlClasses();
        // The form's own class is registered too, since the resource names it as its root.
        RegisterClass(TLookupForm::StaticClassInfo());
        glyphs = std::make_shared<TScriptedGlyphs>();
        previous = SetGlyphSource(glyphs);
    }
    void TearDown() override {
        // The application is reset while the scripted source is still installed; the earlier
        // source goes back last.
        ResetApplication();
        SetGlyphSource(previous);
    }
    // Reading the resource logs one message for the refused btnFree, so a test that calls this
    // starts with one entry in the modal log, not with an empty one.
    TLookupForm* LoadForm() {
        auto* form = CreateForm<TLookupForm>(Application());
        ReadComponentResource(*form, kForm, "frmLookup");
        form->Show();
        return form;
    }
    static void ClickOn(TControl* b) {
        // Press and release hit the same point inside the button, so the pair counts as a click.
        b->Perform(WM_LBUTTONDOWN, 0, MakeLParam(2, 2));
        b->Perform(WM_LBUTTONUP, 0, MakeLParam(2, 2));
    }
    std::shared_ptr<TScriptedGlyphs> glyphs;
    std::shared_ptr<IGlyphSource> previous;
};

TEST_F(GlyphButtonTest, GlyphIndexLoadsOnceAndSetsTheStrip) {
    TGSpeedButton b(nullptr);
    EXPECT_EQ(b.GlyphIndex(), 0);
    // A strip of 46 by 23 holds 46 / 23 = 2 square pictures, which is where NumGlyphs comes from.
    glyphs->Width = 46;
    glyphs->Height = 23;
    b.SetGlyphIndex(4);
    // Writing the same number again must not load again, so Loads stays at 1.
    b.SetGlyphIndex(4);
    EXPECT_EQ(glyphs->Loads, 1);
    EXPECT_EQ(b.NumGlyphs(), 2);
    EXPECT_EQ(b.Caption(), "");
    EXPECT_EQ(b.Glyph()->GetPixel(0, 0), static_cast<TColor>(4));

    // Zero means no picture: the old glyph is removed and the number appears as the caption.
    b.SetGlyphIndex(0);
    EXPECT_TRUE(b.Glyph()->Empty());
    EXPECT_EQ(b.Caption(), "0");
}

TEST_F(GlyphButtonTest, NumbersOutsideTheLibraryAndRefusalsLeaveTheNumberAsCaption) {
    TGSpeedButton b(nullptr);
    b.SetGlyphIndex(8);
    b.SetGlyphIndex(82);  // beyond GetMaxBmpID: picture removed, no call, no message
    // The one load belongs to number 8; 82 lies above Max, which is 81, and was not asked for.
    EXPECT_EQ(glyphs->Loads, 1);
    EXPECT_TRUE(b.Glyph()->Empty());
    EXPECT_EQ(b.Caption(), "82");
    // A refusal is an ordinary answer: the number becomes the caption and no message appears,
    // unlike an exception from the source.
    glyphs->Refuse = true;
    b.SetGlyphIndex(9);
    EXPECT_EQ(b.Caption(), "9");
    EXPECT_TRUE(Application()->ModalLog().empty());
}

TEST_F(GlyphButtonTest, ALibraryErrorIsShownAndTheNumberKept) {
    TGSpeedButton b(nullptr);
    glyphs->Fail = true;
    // The exception must not leave the setter. It turns into one modal message, and the number is
    // kept so that it is not lost from the property.
    b.SetGlyphIndex(47);
    EXPECT_EQ(b.GlyphIndex(), 47);
    EXPECT_EQ(b.Caption(), "47");
    ASSERT_EQ(Application()->ModalLog().size(), 1u);
    EXPECT_EQ(Application()->ModalLog()[0].Text, SGlyphLoadError);
}

TEST_F(GlyphButtonTest, F2ButtonFromAResourceSitsBesideItsControl) {
    TLookupForm* form = LoadForm();
    auto* f2 = dynamic_cast<TF2Button*>(form->FindComponent("F2Button1"));
    ASSERT_TRUE(f2);
    EXPECT_TRUE(f2->Flat());
    EXPECT_EQ(f2->GlyphIndex(), 44);
    // Left is 100 + 60 + 2 = 162, the top is that of the edit, and the side of 21 is the edit's
    // height.
    EXPECT_EQ(f2->BoundsRect(), Bounds(162, 40, 21, 21));
    f2->SetGap(6);
    // The gap replaces the 2 px: 100 + 60 + 6 = 166.
    EXPECT_EQ(f2->Left(), 166);
    // A later move of the control is not followed.
    static_cast<TEdit*>(form->FindComponent("ed03"))->SetLeft(10);
    EXPECT_EQ(f2->Left(), 166);
}

TEST_F(GlyphButtonTest, ClickFocusesTheControlAndAsksTheFormForItsLookup) {
    TLookupForm* form = LoadForm();
    auto* f2 = static_cast<TF2Button*>(form->FindComponent("F2Button1"));
    auto* ed = static_cast<TWinControl*>(form->FindComponent("ed03"));
    int clicks = 0;
    f2->OnClick = [&](TObject*) {
        ++clicks;
        EXPECT_TRUE(form->Requests.empty());  // the button's own click comes first
    };
    ClickOn(f2);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(ed->Focused());
    // The request has already been handled when the click returns, so no message loop has to run
    // here.
    EXPECT_EQ(form->Requests, std::vector<TWinControl*>{ed});

    auto* off = static_cast<TF2Button*>(form->FindComponent("btnOff"));
    off->OnClick = [&](TObject*) { ++clicks; };
    // With a disabled control the button's own OnClick still runs, but no request goes out and the
    // focus stays on ed03.
    ClickOn(off);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(form->Requests.size(), 1u);
    EXPECT_TRUE(ed->Focused());
}

TEST_F(GlyphButtonTest, SecondButtonForOneControlIsRefusedWithAMessage) {
    TLookupForm* form = LoadForm();
    auto* second = static_cast<TF2Button*>(form->FindComponent("btnFree"));
    EXPECT_EQ(second->F2Control(), nullptr);
    EXPECT_EQ(second->BoundsRect().Left, 300);  // AutoAlign off keeps its place
    ASSERT_EQ(Application()->ModalLog().size(), 1u);
    EXPECT_EQ(Application()->ModalLog()[0].Text, SDuplicateF2Button);
    // The button that already serves the control may write it again without a message.
    auto* f2 = static_cast<TF2Button*>(form->FindComponent("F2Button1"));
    f2->SetF2Control(f2->F2Control());
    EXPECT_EQ(Application()->ModalLog().size(), 1u);
    // An unbound button behaves as a plain glyph button.
    int clicks = 0;
    second->OnClick = [&](TObject*) { ++clicks; };
    ClickOn(second);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(form->Requests.empty());
}

TEST_F(GlyphButtonTest, FreeingTheControlUnbindsTheButton) {
    TLookupForm* form = LoadForm();
    auto* f2 = static_cast<TF2Button*>(form->FindComponent("F2Button1"));
    form->FindComponent("ed03")->Free();
    EXPECT_EQ(f2->F2Control(), nullptr);
    // The button holds no pointer to the freed edit any more, so the click must not send a request
    // that names it.
    ClickOn(f2);
    EXPECT_TRUE(form->Requests.empty());
}

// The library itself, opened by name as the module does.
TEST(GlyphLibraryTest, HoldsASquareStripForEveryNumberTheFormsUse) {
    TGlyphLibrary library;
    EXPECT_NE(library.Library().FileName().find("GlyResD5.so"), std::string::npos);
    ASSERT_GE(library.GetMaxBmpID(), 98);
    struct TCase {
        int Id, Images, Size;
    };
    // Number, pictures in the strip and side in pixels: {4, 2, 16} stands for a bitmap of 32 by
    // 16.
    const TCase cases[] = {{4, 2, 16},  {8, 1, 16},  {9, 1, 16},  {39, 1, 16}, {44, 1, 16}, {47, 1, 16},
                           {74, 1, 16}, {81, 1, 16}, {90, 1, 18}, {91, 1, 18}, {92, 1, 18}, {93, 1, 18},
                           {94, 1, 18}, {95, 1, 24}, {96, 1, 16}, {97, 1, 16}, {98, 1, 16}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Id);
        TBitmap b;
        ASSERT_TRUE(library.LoadBmp(b, c.Id));
        EXPECT_EQ(b.Height(), c.Size);
        EXPECT_EQ(b.Width(), c.Images * c.Size);
        // Transparent by the bottom-left pixel, and a real picture besides it.
        const TColor transparent = b.GetPixel(0, b.Height() - 1);
        int shape = 0;
        for (int y = 0; y < b.Height(); ++y)
            for (int x = 0; x < b.Width(); ++x) shape += b.GetPixel(x, y) != transparent;
        // More than two rows' worth of pixels must differ from the transparent colour, for example
        // over 32 of them at size 16. An empty or nearly empty picture fails here.
        EXPECT_GT(shape, c.Size * 2);
    }
    TBitmap untouched(3, 3);
    // For a number it does not hold, the library returns false and leaves the caller's bitmap as
    // it was.
    EXPECT_FALSE(library.LoadBmp(untouched, 1));
    EXPECT_EQ(untouched.Width(), 3);
}

TEST(GlyphLibraryTest, AMissingLibraryIsAClearError) {
    // The constructor itself throws, so no half-opened library object can exist.
    EXPECT_THROW(TGlyphLibrary("NoSuchGlyphLibrary"), EGlyphLibraryError);
}

}  // namespace
}  // namespace kvt
