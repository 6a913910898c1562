/*
 * Covers how forms, menus, image lists, tool buttons and focus work together on one form,
 * TfrmGaps, which is filled from kGaps. The form logs what reaches it: menu clicks, focus messages
 * and moves. The fixture installs a pop-up driver that notes every menu shown and answers with the
 * item named in pick, so menus can be opened and chosen from without a user. Most tests call Open
 * first, then act through TWidgetDelegate or the controls and compare the logs. Some clear a log
 * between steps, so the order of the steps within a test matters.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ui/Application.h"
#include "ui/Edit.h"
#include "ui/FocusManager.h"
#include "ui/FormResource.h"
#include "ui/Forms.h"
#include "ui/ImageList.h"
#include "ui/Label.h"
#include "ui/Menus.h"
#include "ui/Panel.h"
#include "ui/ToolBar.h"
#include "ui/WidgetSet.h"

namespace kvt {
namespace {

// A form with an image list, pop-up menus that use it, a drop-down tool button and edits with
// context menus, as the system's forms put them together.
const char* kGaps = R"(object frmGaps: TForm
  Left = 100
  Top = 50
  Width = 400
  Height = 300
  ActiveControl = edName
  Menu = MainMenu1
  object ImageList1: TImageList
    Width = 20
    Height = 18
  end
  object MainMenu1: TMainMenu
    Images = ImageList1
    object miFile: TMenuItem
      Caption = '文件(&F)'
      ImageIndex = 0
    end
  end
  object PopupMenu1: TPopupMenu
    Images = ImageList1
    object miCopy: TMenuItem
      Caption = '复制(&C)'
      ImageIndex = 2
      OnClick = CopyClick
    end
    object miPaste: TMenuItem
      Caption = '粘贴(&P)'
      ImageIndex = 3
    end
  end
  object pmPanel: TPopupMenu
    object miRefresh: TMenuItem
      Caption = '刷新'
    end
  end
  object pmEmpty: TPopupMenu
  end
  object ToolBar1: TToolBar
    Width = 200
    object tbPrint: TToolButton
      Style = tbsDropDown
      DropdownMenu = PopupMenu1
    end
    object tbNothing: TToolButton
      Style = tbsDropDown
      DropdownMenu = pmEmpty
    end
  end
  object edName: TEdit
    Left = 10
    Top = 40
    TabOrder = 0
  end
  object edCode: TEdit
    Left = 10
    Top = 70
    TabOrder = 1
    PopupMenu = PopupMenu1
  end
  object edMemo: TEdit
    Left = 10
    Top = 100
    TabOrder = 2
  end
  object Panel1: TPanel
    Left = 150
    Top = 40
    Width = 200
    Height = 100
    PopupMenu = pmPanel
    object lblHint: TLabel
      Left = 8
      Top = 8
      Caption = '提示'
    end
  end
end)";

class TfrmGaps : public TForm {
    KVT_CLASS(TfrmGaps)
  public:
    explicit TfrmGaps(TComponent* owner) : TForm(owner) {}
    // Called when miCopy is chosen, through the OnClick line of kGaps.
    void CopyClick(TObject*) { Log.push_back("copy"); }
    void CMFocusChanged(TMessage& m) {
        // The message carries the control as a pointer in LParam; a null one is logged as the form
        // itself.
        auto* control = reinterpret_cast<TWinControl*>(m.LParam);
        LastFocused = control;
        Focus.push_back(control ? control->Name() : "(form)");
    }
    // WM_MOVE packs the x and y of the client area's corner into LParam, low word first.
    void WMMove(TMessage& m) { Moves.push_back(Point(LParamX(m.LParam), LParamY(m.LParam))); }

    TImageList* ImageList1 = nullptr;
    TMainMenu* MainMenu1 = nullptr;
    TPopupMenu* PopupMenu1 = nullptr;
    TPopupMenu* pmPanel = nullptr;
    TPopupMenu* pmEmpty = nullptr;
    TToolButton* tbPrint = nullptr;
    TToolButton* tbNothing = nullptr;
    TEdit* edName = nullptr;
    TEdit* edCode = nullptr;
    TEdit* edMemo = nullptr;
    TPanel* Panel1 = nullptr;
    TLabel* lblHint = nullptr;

    std::vector<std::string> Log;
    std::vector<std::string> Focus;
    TWinControl* LastFocused = nullptr;
    std::vector<TPoint> Moves;
};

const TClassInfo& TfrmGaps::StaticClassInfo() {
    static const TClassInfo info("TfrmGaps", &TForm::StaticClassInfo(),
                                 DescribeClass<TfrmGaps>([](TClassBuilder<TfrmGaps>& c) {
                                     c.Method("CopyClick", &TfrmGaps::CopyClick);
                                     c.Message(CM_FOCUSCHANGED, &TfrmGaps::CMFocusChanged);
                                     c.Message(WM_MOVE, &TfrmGaps::WMMove);
                                     // Field names equal the object names in kGaps, so loading can
                                     // set the pointers.
                                     c.Field("ImageList1", &TfrmGaps::ImageList1);
                                     c.Field("MainMenu1", &TfrmGaps::MainMenu1);
                                     c.Field("PopupMenu1", &TfrmGaps::PopupMenu1);
                                     c.Field("pmPanel", &TfrmGaps::pmPanel);
                                     c.Field("pmEmpty", &TfrmGaps::pmEmpty);
                                     c.Field("tbPrint", &TfrmGaps::tbPrint);
                                     c.Field("tbNothing", &TfrmGaps::tbNothing);
                                     c.Field("edName", &TfrmGaps::edName);
                                     c.Field("edCode", &TfrmGaps::edCode);
                                     c.Field("edMemo", &TfrmGaps::edMemo);
                                     c.Field("Panel1", &TfrmGaps::Panel1);
                                     c.Field("lblHint", &TfrmGaps::lblHint);
                                     c.Resource(kGaps);
                                 }));
    return info;
}

// What the pop-up driver saw of each menu shown.
struct TShown {
    TPopupMenu* Menu;
    // Where the menu was asked to open, in screen coordinates.
    TPoint At;
    // The control whose menu it is, which may be a parent of the one clicked.
    TComponent* For;
};

class ToolkitGapsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The driver takes the place of the user: it notes the call and returns the chosen item,
        // or null for a menu closed without a choice. It captures the fixture, so it must not
        // outlive it.
        TPopupMenu::SetPopupDriver([this](TPopupMenu& m) -> TMenuItem* {
            shown.push_back({&m, m.PopupPoint(), m.PopupComponent()});
            // pick holds a caption, with its accelerator mark, as written in kGaps.
            return pick.empty() ? nullptr : m.Items()->Find(pick);
        });
    }
    void TearDown() override {
        // Taken out before the reset, so the driver's captured fixture pointer is not used from
        // then on.
        TPopupMenu::SetPopupDriver(nullptr);
        ResetApplication();
    }
    TfrmGaps* Open() {
        form = CreateForm<TfrmGaps>(Application());
        // Showing the form is what first sets the focus and sends the first focus message.
        form->Show();
        return form;
    }

    TfrmGaps* form = nullptr;
    std::vector<TShown> shown;
    std::string pick;
};

// Runs first, before anything in this program has made an image list: only the registration
// can make the class known by name.
TEST_F(ToolkitGapsTest, ImageListIsCreatableByClassName) {
    const TClassInfo* cls = FindClass("TImageList");
    ASSERT_NE(cls, nullptr);
    TForm owner(nullptr);
    TComponent* made = CreateComponent("TImageList", &owner);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->Is<TImageList>());
    EXPECT_EQ(made->Owner(), &owner);
}

TEST_F(ToolkitGapsTest, MenusReadTheirImageListFromTheResource) {
    Open();
    ASSERT_NE(form->ImageList1, nullptr);
    EXPECT_EQ(form->ImageList1->Width(), 20);
    EXPECT_EQ(form->ImageList1->Height(), 18);
    EXPECT_EQ(form->PopupMenu1->Images(), form->ImageList1);
    EXPECT_EQ(form->MainMenu1->Images(), form->ImageList1);
    EXPECT_EQ(form->pmPanel->Images(), nullptr);
    EXPECT_EQ(form->PopupMenu1->FindItemByName("miPaste")->ImageIndex(), 3);
    EXPECT_EQ(GetClass("TPopupMenu").FindProperty("Images")->GetObject(form->PopupMenu1), form->ImageList1);

    // A menu does not keep a list that is gone.
    form->ImageList1->Free();
    // Both menus shared the freed list, and both references are now null.
    EXPECT_EQ(form->PopupMenu1->Images(), nullptr);
    EXPECT_EQ(form->MainMenu1->Images(), nullptr);
}

TEST_F(ToolkitGapsTest, ImagesRefusesAnotherClass) {
    Open();
    const TPropInfo* images = GetClass("TPopupMenu").FindProperty("Images");
    ASSERT_NE(images, nullptr);
    // An edit is no image list; the class is checked at run time, because the call compiles for
    // either object.
    EXPECT_THROW(images->SetObject(form->pmPanel, form->edName), EPropertyError);
    images->SetObject(form->pmPanel, form->ImageList1);
    EXPECT_EQ(form->pmPanel->Images(), form->ImageList1);
}

TEST_F(ToolkitGapsTest, DropDownArrowPopsTheMenuUpBelowTheButton) {
    Open();
    pick = "复制(&C)";
    TToolButton& b = *form->tbPrint;
    // Three pixels from the right edge lies in the arrow part; the press alone opens the menu.
    TWidgetDelegate::MouseDown(b, mbLeft, 0, b.Width() - 3, 4);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Menu, form->PopupMenu1);
    EXPECT_EQ(shown[0].At, b.ClientToScreen(Point(0, b.Height())));
    // The driver returned miCopy, and choosing it ran its OnClick.
    EXPECT_EQ(form->Log, std::vector<std::string>{"copy"});

    // The menu says whether it opened: an empty one does not.
    pick.clear();
    // With pick empty the driver returns null: nothing is chosen, yet the menu counts as opened.
    EXPECT_TRUE(form->tbPrint->CheckMenuDropdown());
    EXPECT_FALSE(form->tbNothing->CheckMenuDropdown());
    // One from the arrow and one from tbPrint; the empty menu did not get as far as the driver.
    EXPECT_EQ(shown.size(), 2u);
}

TEST_F(ToolkitGapsTest, RightClickPopsTheControlsMenuUpAtTheMousePoint) {
    Open();
    struct Case {
        const char* what;
        TControl* target;
        TMouseButton button;
        TPopupMenu* menu;   // nullptr: nothing pops up
        TComponent* owner;  // the control whose menu it is
    };
    const std::vector<Case> cases = {
        {"right on an edit with a menu", form->edCode, mbRight, form->PopupMenu1, form->edCode},
        {"left on the same edit", form->edCode, mbLeft, nullptr, nullptr},
        {"right on an edit without one", form->edName, mbRight, nullptr, nullptr},
        {"right on a label takes its panel's", form->lblHint, mbRight, form->pmPanel, form->Panel1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shown.clear();
        TWidgetDelegate::MouseDown(*c.target, c.button, 0, 5, 7);
        EXPECT_TRUE(shown.empty());  // the press does not open it
        TWidgetDelegate::MouseUp(*c.target, c.button, 0, 5, 7);
        if (!c.menu) {
            EXPECT_TRUE(shown.empty());
            continue;
        }
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].Menu, c.menu);
        // The point is taken from the clicked control even where the menu belongs to its panel.
        EXPECT_EQ(shown[0].At, c.target->ClientToScreen(Point(5, 7)));
        // For the label this is Panel1: having no menu itself, the label gets the one of its
        // parent.
        EXPECT_EQ(shown[0].For, c.owner);
    }

    // A menu that should not pop up by itself stays closed.
    shown.clear();
    form->PopupMenu1->SetAutoPopup(false);
    TWidgetDelegate::MouseUp(*form->edCode, mbRight, 0, 5, 7);
    EXPECT_TRUE(shown.empty());
}

TEST_F(ToolkitGapsTest, ContextMenuKeysPopTheFocusedControlsMenuUp) {
    Open();
    struct Case {
        int key;
        TShiftState shift;
        bool opens;
    };
    // The menu key alone and Shift+F10 open the menu; with one modifier too many, or F10 without
    // Shift, they do not.
    const std::vector<Case> cases = {
        {VK_APPS, 0, true},      {VK_F10, ssShift, true},
        {VK_F10, 0, false},      {VK_F10, ssShift | ssCtrl, false},
        {VK_APPS, ssAlt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("key " + std::to_string(c.key) + " shift " + std::to_string(c.shift));
        shown.clear();
        bool consumed = TWidgetDelegate::KeyDown(*form->edCode, c.key, c.shift);
        // A key that opened nothing is reported as not consumed, leaving it free for other use.
        EXPECT_EQ(consumed, c.opens);
        ASSERT_EQ(shown.size(), c.opens ? 1u : 0u);
        if (!c.opens) continue;
        EXPECT_EQ(shown[0].Menu, form->PopupMenu1);
        // A key has no mouse point, so the control's upper left corner is used.
        EXPECT_EQ(shown[0].At, form->edCode->ClientToScreen(Point(0, 0)));
        EXPECT_EQ(shown[0].For, form->edCode);
    }
    shown.clear();
    EXPECT_FALSE(TWidgetDelegate::KeyDown(*form->edName, VK_APPS, 0));
    EXPECT_TRUE(shown.empty());
}

TEST_F(ToolkitGapsTest, FormHearsEachFocusMove) {
    Open();
    // The control the resource names is focused when the form is shown.
    EXPECT_EQ(form->Focus, std::vector<std::string>{"edName"});

    form->edCode->SetFocus();
    form->edCode->SetFocus();  // no move, no message
    // Tab follows TabOrder: from edCode with 1 to edMemo with 2.
    TFocusManager::PressKey(*form, VK_TAB);
    // Focus that arrives from the widget side is reported just as SetFocus is.
    TWidgetDelegate::FocusIn(*form->edName);
    // Four entries for five events, counting the one from Show: the repeated SetFocus adds none.
    EXPECT_EQ(form->Focus, (std::vector<std::string>{"edName", "edCode", "edMemo", "edName"}));
    EXPECT_EQ(form->LastFocused, form->edName);
}

TEST_F(ToolkitGapsTest, FocusChangedNamesWhereTheFocusEndsUp) {
    Open();
    form->edCode->SetFocus();
    form->Focus.clear();

    // An exit handler that sends the focus elsewhere: the form hears of that control only.
    bool redirect = true;
    form->edCode->OnExit = [&](TObject*) {
        // exchange returns true once and then false, so if edCode is left again because of the
        // SetFocus below, the handler returns at once instead of redirecting without end.
        if (!std::exchange(redirect, false)) return;
        form->edName->SetFocus();
    };
    form->edMemo->SetFocus();
    // edMemo was asked for, yet it is not in the log, because the focus did not end up there.
    EXPECT_EQ(form->Focus, std::vector<std::string>{"edName"});
    EXPECT_EQ(form->ActiveControl(), form->edName);

    // An enter handler that raises still leaves the focus on its control, and the form knows.
    form->Focus.clear();
    form->edMemo->OnEnter = [](TObject*) { throw std::runtime_error("no"); };
    // The exception still reaches the caller of SetFocus; the focus has moved by then.
    EXPECT_THROW(form->edMemo->SetFocus(), std::runtime_error);
    EXPECT_EQ(form->ActiveControl(), form->edMemo);
    EXPECT_EQ(form->Focus, std::vector<std::string>{"edMemo"});

    // An exit handler that raises keeps the focus where it was: no message.
    form->Focus.clear();
    // edMemo has the focus from the step before, so its exit handler is the one that runs next.
    form->edMemo->OnEnter = nullptr;
    form->edMemo->OnExit = [](TObject*) { throw std::runtime_error("stay"); };
    EXPECT_THROW(form->edName->SetFocus(), std::runtime_error);
    // The exit handler threw before the focus moved.
    EXPECT_EQ(form->ActiveControl(), form->edMemo);
    EXPECT_TRUE(form->Focus.empty());
}

TEST_F(ToolkitGapsTest, FormHearsWhenItMoves) {
    Open();
    // Reading Left and Top from the resource is no move.
    EXPECT_TRUE(form->Moves.empty());

    form->SetLeft(130);
    form->SetWidth(420);  // a resize alone is no move
    // The rectangle is 420 wide and 300 high, the size the form already has, so just the position
    // differs.
    TWidgetDelegate::BoundsChanged(*form, Rect(10, 20, 430, 320));
    ASSERT_EQ(form->Moves.size(), 2u);
    TPoint offset = form->ClientOffset();
    // The message gives the client area's position, so the offset from the form's corner is added.
    EXPECT_EQ(form->Moves[0], Point(130 + offset.X, 50 + offset.Y));
    EXPECT_EQ(form->Moves[1], Point(10 + offset.X, 20 + offset.Y));
}

}  // namespace
}  // namespace kvt
