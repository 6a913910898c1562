/*
 * Drives a composite panel that selects either a range, with a begin and a final edit, or a list
 * of discrete values, with a check box to choose between them in one style. The tests cover
 * defaults, pixel layout, style changes, saved value text, the ordering of the range on leaving,
 * lookups, list buttons, resource reading and drag events. Each test gets a form holding one panel
 * and a second edit outside it, which gives the focus and drags a place to go. Events of the
 * children mostly surface through the panel's own handlers.
 */
#include "controls/SelectPnl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/F2Button.h"
#include "controls/GSpdBtn.h"
#include "controls/ZelCheckBox.h"
#include "controls/ZelMaskEdit.h"
#include "ui/Application.h"
#include "ui/Edit.h"
#include "ui/FormResource.h"
#include "ui/Forms.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/WidgetSet.h"

namespace kvt {

// A form that answers lookup requests the way the program forms do, and passes F2 on to them.
class TPanelTestForm : public TForm {
    KVT_CLASS(TPanelTestForm)
  public:
    explicit TPanelTestForm(TComponent* owner) : TForm(owner) {
        SetKeyPreview(true);
        OnKeyDown = [this](TObject*, int& key, TShiftState) {
            // Without an active control there is nobody to look up for, and the key goes its
            // normal way.
            if (key != VK_F2 || !ActiveControl()) return;
            // Posted, not sent: the request is handled when messages are next processed, so a test
            // that types F2 has to pump the queue.
            Application()->PostMessage(this, WM_F2REQUEST, 0, reinterpret_cast<LPARAM>(ActiveControl()));
            // Zeroing the key marks it as used, so the focused control does not act on F2 as well.
            key = 0;
        };
    }
    void WMF2Request(TMessage& m) {
        auto* target = reinterpret_cast<TWinControl*>(m.LParam);
        Requests.push_back(target);
        // The active control is noted at the moment of the request, which lets a test prove that
        // the focus moved before the message arrived.
        Focused.push_back(ActiveControl());
        // For a list the form answers like a real lookup and adds a row, so the effect can be seen
        // in the panel.
        if (auto* list = dynamic_cast<TZelListView*>(target)) list->AddListItem({"01", "现金"});
    }
    std::vector<TWinControl*> Requests;
    std::vector<TWinControl*> Focused;
};

const TClassInfo& TPanelTestForm::StaticClassInfo() {
    static const TClassInfo info("TPanelTestForm", &TForm::StaticClassInfo(),
                                 DescribeClass<TPanelTestForm>([](TClassBuilder<TPanelTestForm>& c) {
                                     c.Message(WM_F2REQUEST, &TPanelTestForm::WMF2Request);
                                 }));
    return info;
}

namespace {

TRect B(const TControl* c) {
    return c->BoundsRect();
}
// Takes width and height, not right and bottom, so expected layouts can be written as sizes.
TRect R(int left, int top, int width, int height) {
    return Bounds(left, top, width, height);
}

// Separators of the saved value text: S3 stands between fields, S1 between the cells of a row, and
// S4 ends a row.
const char S3 = '\3', S4 = '\4', S1 = '\1';

class SelectPanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        form = CreateForm<TPanelTestForm>(Application());
        sp = new TSelectPanel(form);
        sp->SetName("sp01");
        sp->SetParent(form);
        // This edit lies outside the panel. Focusing it is how the tests make the panel lose the
        // focus.
        other = new TEdit(form);
        other->SetName("edOther");
        other->SetParent(form);
        form->Show();
    }
    void TearDown() override { ResetApplication(); }

    // Calls a setter of the panel with a temporary list. The list dies on return, so the setter
    // must copy the words and not keep the pointer.
    void Words(void (TSelectPanel::*set)(const TStrings*), const std::vector<std::string>& words) {
        TStringList list;
        for (const std::string& w : words) list.Add(w);
        (sp->*set)(&list);
    }
    void Click(TControl* c) {
        TWidgetDelegate::MouseDown(*c, mbLeft, 0, 2, 2);
        TWidgetDelegate::MouseUp(*c, mbLeft, 0, 2, 2);
    }

    TPanelTestForm* form = nullptr;
    TSelectPanel* sp = nullptr;
    TEdit* other = nullptr;
};

TEST_F(SelectPanelTest, PublishesItsPropertiesInDeclarationOrderWithTheirDefaults) {
    std::vector<std::string> names;
    // Own properties leave out the inherited ones, and the filter drops events, so the list below
    // is exactly what the panel itself publishes as data. A new property has to be added here in
    // its place.
    for (const TPropInfo& p : TSelectPanel::StaticClassInfo().OwnProperties())
        if (p.Kind() != tkMethod) names.push_back(p.Name);
    EXPECT_EQ(names, (std::vector<std::string>{"AutoChangeDateSite",
                                               "BeginWords",
                                               "ColumnsAutoSize",
                                               "CanOpenWin",
                                               "CheckDuplicate",
                                               "ChildHints",
                                               "ColumnCaptions",
                                               "Columns",
                                               "DateType",
                                               "DateSign",
                                               "Discard",
                                               "EditMask",
                                               "FinalWords",
                                               "GlyphIndex",
                                               "HintWord",
                                               "HideSelection",
                                               "Items",
                                               "OtherHeight",
                                               "OtherWidth",
                                               "ShowColumnHeader",
                                               "SortListBox",
                                               "Style",
                                               "UseDiscard",
                                               "UserChoice",
                                               "UseVertical",
                                               "ValueType"}));
    auto value = [&](const char* name) {
        const TPropInfo* p = sp->ClassInfo().FindProperty(name);
        // Booleans are enumerations too, but they already give "True" or "False" as text. The
        // other enumerations go through their ordinal to get the name.
        if (p->Kind() == tkEnumeration && p->Type != &BooleanTypeInfo())
            return GetEnumName(*p->Type, int(p->GetOrd(sp)));
        return p->GetValue(sp).AsString();
    };
    EXPECT_EQ(value("AutoChangeDateSite"), "True");
    EXPECT_EQ(value("CheckDuplicate"), "cd_None");
    EXPECT_EQ(value("DateType"), "dt_NoneCare");
    EXPECT_EQ(value("DateSign"), "/");
    EXPECT_EQ(value("GlyphIndex"), "8");
    EXPECT_EQ(value("HintWord"), "区间选择");
    EXPECT_EQ(value("OtherHeight"), "105");
    EXPECT_EQ(value("OtherWidth"), "200");
    EXPECT_EQ(value("Style"), "sp_Range");
    EXPECT_EQ(value("UserChoice"), "True");
    EXPECT_EQ(value("ValueType"), "vt_String");
    EXPECT_EQ(sp->BeginWords()->ToVector(), (std::vector<std::string>{"起", "起"}));
    EXPECT_EQ(sp->FinalWords()->ToVector(), (std::vector<std::string>{"止", "止"}));
    EXPECT_EQ(sp->ChildHints()->Count(), 9);
    EXPECT_EQ(sp->edBegin()->Hint(), "");  // hints are applied when the list is written
    EXPECT_EQ(sp->Width(), 353);
    EXPECT_EQ(sp->Height(), 45);
    EXPECT_TRUE(sp->IsRangeMode());

    // The box is unchecked although UserChoice reads True: in range style the box is hidden and
    // does not decide the mode.
    EXPECT_FALSE(sp->ChoiceBox()->Checked());
    EXPECT_FALSE(sp->ChoiceBox()->Visible());
    EXPECT_TRUE(sp->RangePanel()->Visible());
    EXPECT_FALSE(sp->ListPanel()->Visible());
    TZelListView* lb = sp->ListBox();
    EXPECT_EQ(lb->ViewStyle(), vsReport);
    EXPECT_TRUE(lb->MultiSelect());
    EXPECT_TRUE(lb->RowSelect());
    EXPECT_TRUE(lb->ReadOnly());
    EXPECT_FALSE(lb->ShowColumnHeaders());
    EXPECT_FALSE(lb->HideSelection());
    EXPECT_EQ(lb->Cursor(), crHandPoint);
    EXPECT_EQ(sp->DeleteButton()->GlyphIndex(), 47);
    EXPECT_EQ(sp->ClearButton()->GlyphIndex(), 4);
    EXPECT_EQ(sp->BeginF2Button()->GlyphIndex(), 8);
    // The button is not bound to the edit. The panel handles its click and sends the request
    // itself.
    EXPECT_EQ(sp->BeginF2Button()->F2Control(), nullptr);
}

TEST_F(SelectPanelTest, OneRowRangeLayoutOfANewPanel) {
    // Caption height 12: the pages start at 15 and leave the bevel and 2 px at the right and bottom.
    EXPECT_EQ(B(sp->RangePanel()), R(2, 15, 348, 27));
    EXPECT_EQ(B(sp->ListPanel()), R(2, 15, 348, 27));
    EXPECT_EQ(B(sp->BeginLabel()), R(2, 1, 12, 12));
    EXPECT_EQ(B(sp->edBegin()), R(15, 1, 133, 24));
    EXPECT_EQ(B(sp->BeginF2Button()), R(150, 1, 23, 23));
    EXPECT_EQ(B(sp->FinalLabel()), R(175, 1, 12, 12));
    EXPECT_EQ(B(sp->edFinal()), R(189, 1, 133, 24));
    EXPECT_EQ(B(sp->FinalF2Button()), R(324, 1, 23, 23));

    sp->SetCanOpenWin(false);
    EXPECT_FALSE(sp->BeginF2Button()->Visible());
    EXPECT_FALSE(sp->ListF2Button()->Visible());
    // Without lookup buttons each edit gains the 23 px of a button and its 2 px gap: 133 + 25 =
    // 158.
    EXPECT_EQ(B(sp->edBegin()), R(15, 1, 158, 24));
    EXPECT_EQ(B(sp->FinalLabel()), R(177, 1, 12, 12));
    EXPECT_EQ(B(sp->edFinal()), R(191, 1, 158, 24));
}

TEST_F(SelectPanelTest, VerticalRangeExchangesTheSizeAndUsesTwoRows) {
    sp->SetUseVertical(true);
    // Turning vertical trades Width and Height with OtherWidth and OtherHeight, so 353 by 45 is
    // kept for the way back.
    EXPECT_EQ(sp->Width(), 200);
    EXPECT_EQ(sp->Height(), 105);
    EXPECT_EQ(sp->OtherWidth(), 353);
    EXPECT_EQ(sp->OtherHeight(), 45);
    EXPECT_EQ(B(sp->RangePanel()), R(2, 15, 195, 87));
    // G = (87 - 24 - 24) div 3 = 13
    EXPECT_EQ(B(sp->BeginLabel()), R(2, 13, 12, 12));
    // The width is 195 - 2 - 12 - 23 - 4 = 154, and the second row starts at 13 + 24 + 13 = 50.
    EXPECT_EQ(B(sp->edBegin()), R(16, 13, 154, 24));
    EXPECT_EQ(B(sp->BeginF2Button()), R(171, 13, 23, 23));
    EXPECT_EQ(B(sp->FinalLabel()), R(2, 50, 12, 12));
    EXPECT_EQ(B(sp->edFinal()), R(16, 50, 154, 24));
    EXPECT_EQ(B(sp->FinalF2Button()), R(171, 50, 23, 23));
    sp->SetUseVertical(true);  // same value: nothing
    EXPECT_EQ(sp->Width(), 200);
    sp->SetUseVertical(false);
    EXPECT_EQ(sp->Width(), 353);
    EXPECT_EQ(B(sp->edBegin()), R(15, 1, 133, 24));
}

TEST_F(SelectPanelTest, UserChoiceShapeShowsTheBoxAndLaysOutBothPages) {
    sp->SetStyle(sp_UserChoice);
    EXPECT_EQ(sp->Width(), 200);
    EXPECT_EQ(sp->Height(), 105);
    EXPECT_TRUE(sp->ChoiceBox()->Visible());
    // The box starts unchecked, so the list shows until UserChoice is written.
    EXPECT_FALSE(sp->IsRangeMode());
    EXPECT_TRUE(sp->ListPanel()->Visible());
    EXPECT_FALSE(sp->RangePanel()->Visible());
    EXPECT_EQ(B(sp->ChoiceBox()), R(16, 13, 72, 14));  // "区间选择" is 48 px
    // The pages begin below the box, at 13 + 14 = 27, and leave 105 - 27 - 2 = 76 px of height.
    EXPECT_EQ(B(sp->RangePanel()), R(2, 27, 196, 76));
    EXPECT_EQ(B(sp->ListPanel()), R(2, 27, 196, 76));
    // G = (76 - 48) div 3 = 9
    EXPECT_EQ(B(sp->edBegin()), R(16, 9, 155, 24));
    EXPECT_EQ(B(sp->BeginF2Button()), R(172, 9, 23, 23));
    // The second row starts at 9 + 24 + 9 = 42.
    EXPECT_EQ(B(sp->edFinal()), R(16, 42, 155, 24));
    // Both pages are laid out, the hidden one too. The list takes 196 - 26 = 170 px, and the three
    // buttons stand beside it in steps of 23.
    EXPECT_EQ(B(sp->ListBox()), R(0, 0, 170, 76));
    EXPECT_EQ(B(sp->ListF2Button()), R(172, 0, 23, 23));
    EXPECT_EQ(B(sp->DeleteButton()), R(172, 23, 23, 23));
    EXPECT_EQ(B(sp->ClearButton()), R(172, 46, 23, 23));

    sp->SetUserChoice(true);
    EXPECT_TRUE(sp->ChoiceBox()->Checked());
    EXPECT_TRUE(sp->IsRangeMode());
    EXPECT_TRUE(sp->RangePanel()->Visible());
    EXPECT_FALSE(sp->ListPanel()->Visible());

    sp->SetStyle(sp_Range);
    EXPECT_EQ(sp->Width(), 353);
    EXPECT_FALSE(sp->ChoiceBox()->Visible());
}

TEST_F(SelectPanelTest, DiscreteShapeUsesTheListGeometry) {
    sp->SetStyle(sp_Discrete);
    EXPECT_EQ(B(sp->ListPanel()), R(2, 15, 195, 87));
    // The page is 195 wide here, so the list gets 195 - 26 = 169 and the buttons start 2 px after
    // it.
    EXPECT_EQ(B(sp->ListBox()), R(0, 0, 169, 87));
    EXPECT_EQ(B(sp->ListF2Button()), R(171, 0, 23, 23));
    EXPECT_FALSE(sp->IsRangeMode());
    // Leaving a shape keeps its values, only hidden.
    sp->ListBox()->AddListItem({"A"});
    sp->SetStyle(sp_Range);
    sp->edBegin()->SetText("x");
    sp->SetStyle(sp_Discrete);
    EXPECT_EQ(sp->ListBox()->Items()->Count(), 1);
    EXPECT_EQ(sp->edBegin()->Text(), "x");
}

TEST_F(SelectPanelTest, StyleEventsMayRedirectOrRefuseTheChange) {
    std::vector<std::string> log;
    sp->OnStyleChanging = [&](TObject*, TSelectStyle now, TSelectStyle& next, bool&) {
        // Styles are logged as ordinals: 0 is sp_Range, 1 is sp_Discrete, 2 is sp_UserChoice.
        log.push_back("changing " + std::to_string(now) + "->" + std::to_string(next));
        // The new style arrives by reference, so a handler can put another one in its place.
        if (next == sp_UserChoice) next = sp_Discrete;
    };
    // This runs before the new style is stored, so Style still reads 0 inside the handler. Code
    // that needs the new shape must use the next argument.
    sp->OnStyleChange = [&](TObject*, TSelectStyle old, TSelectStyle next) {
        log.push_back("change " + std::to_string(old) + "->" + std::to_string(next) + " style " +
                      std::to_string(sp->Style()));
    };
    sp->SetStyle(sp_UserChoice);
    EXPECT_EQ(sp->Style(), sp_Discrete);
    EXPECT_FALSE(sp->ChoiceBox()->Visible());
    EXPECT_EQ(log, (std::vector<std::string>{"changing 0->2", "change 0->1 style 0"}));

    log.clear();
    // A refusal stops everything after it: no OnStyleChange, no exchange of size, and the log
    // stays empty.
    sp->OnStyleChanging = [&](TObject*, TSelectStyle, TSelectStyle&, bool& accept) { accept = false; };
    sp->SetStyle(sp_Range);
    EXPECT_EQ(sp->Style(), sp_Discrete);
    EXPECT_EQ(sp->Width(), 200);
    EXPECT_TRUE(log.empty());
}

TEST_F(SelectPanelTest, UserChoiceIsIgnoredOutsideTheChoiceStyle) {
    // In range style the write is dropped, so the property keeps True and the mode does not
    // change.
    sp->SetUserChoice(false);
    EXPECT_TRUE(sp->UserChoice());
    EXPECT_TRUE(sp->IsRangeMode());
    sp->SetStyle(sp_UserChoice);
    EXPECT_FALSE(sp->IsRangeMode());
    int typeClicks = 0;
    sp->OnTypeClick = [&](TObject* s) {
        EXPECT_EQ(s, sp);
        ++typeClicks;
    };
    Click(sp->ChoiceBox());
    EXPECT_TRUE(sp->ChoiceBox()->Checked());
    EXPECT_TRUE(sp->UserChoice());
    EXPECT_TRUE(sp->IsRangeMode());
    EXPECT_TRUE(sp->RangePanel()->Visible());
    EXPECT_EQ(typeClicks, 1);
    // Writing the property raises the same event as a click on the box, which brings the count to
    // 2.
    sp->SetUserChoice(false);
    EXPECT_FALSE(sp->IsRangeMode());
    EXPECT_EQ(typeClicks, 2);
}

TEST_F(SelectPanelTest, FinalLabelWidthOfThePreviousCaptionEntersTheOneRowWidth) {
    sp->SetStyle(sp_UserChoice);
    // The first word belongs to the pure range style, the second to the choice style. That is why
    // "Until" shows now and "To" after the change back.
    Words(&TSelectPanel::SetFinalWords, {"To", "Until"});
    EXPECT_EQ(sp->FinalLabel()->Caption(), "Until");
    sp->SetStyle(sp_Range);
    EXPECT_EQ(sp->FinalLabel()->Caption(), "To");
    // W = (348 - 2 - 12 - 23 - 35 - 23 - 8) div 2 - 1, with the width of "Until"
    EXPECT_EQ(sp->edBegin()->Width(), 121);
    Words(&TSelectPanel::SetBeginWords, {"From", "x", "ignored"});
    // There are two word places, so a third word is dropped.
    EXPECT_EQ(sp->BeginWords()->Count(), 2);
    EXPECT_EQ(sp->BeginLabel()->Caption(), "From");
    // The next layout sees "To" at its own 14 px. The edit starts at 2 + 28 + 1 = 31 and is 250
    // div 2 - 1 = 124 wide.
    EXPECT_EQ(B(sp->edBegin()), R(31, 1, (348 - 2 - 28 - 23 - 14 - 23 - 8) / 2 - 1, 24));
}

TEST_F(SelectPanelTest, ChildHintsGoToTheChildrenByPosition) {
    TStringList hints;
    hints.Add("a");
    hints.Add("b");
    hints.Add("c");
    sp->SetChildHints(&hints);
    EXPECT_EQ(sp->ChoiceBox()->Hint(), "a");
    EXPECT_EQ(sp->edBegin()->Hint(), "b");
    EXPECT_EQ(sp->BeginF2Button()->Hint(), "c");
    // A position past the end of the list leaves that child with an empty hint.
    EXPECT_EQ(sp->edFinal()->Hint(), "");
    // Changing the list in place is enough; the hints are handed out again without writing the
    // property.
    sp->ChildHints()->Add("d");
    EXPECT_EQ(sp->edFinal()->Hint(), "d");
}

TEST_F(SelectPanelTest, ValueTextOfEachShapeAndItsRestore) {
    sp->edBegin()->SetText("A01");
    sp->edFinal()->SetText("B02");
    EXPECT_EQ(sp->ValueText(), std::string("sp_Range") + S3 + "A01" + S3 + "B02");

    // This panel has no owner and no parent, so saving and restoring must work without a form.
    TSelectPanel copy(nullptr);
    copy.RestoreValueText(sp->ValueText());
    EXPECT_EQ(copy.edBegin()->Text(), "A01");
    EXPECT_EQ(copy.edFinal()->Text(), "B02");

    sp->SetStyle(sp_UserChoice);
    sp->SetUserChoice(false);
    sp->ListBox()->AddListItem({"01", "Cash"});
    sp->ListBox()->AddListItem({"02"});
    // The list has two columns, so the short row "02" is saved with an empty second cell, seen as
    // S1 directly before S4.
    const std::string listValue =
        std::string("sp_UserChoice") + S3 + "False" + S3 + "01" + S1 + "Cash" + S4 + "02" + S1 + S4;
    EXPECT_EQ(sp->ValueText(), listValue);
    // The second field tells which half was saved. The edits kept their texts while the list was
    // showing.
    sp->SetUserChoice(true);
    EXPECT_EQ(sp->ValueText(), std::string("sp_UserChoice") + S3 + "True" + S3 + "A01" + S3 + "B02");

    // The style is set first because a restore does not set it.
    copy.SetStyle(sp_UserChoice);
    copy.RestoreValueText(listValue);
    EXPECT_EQ(copy.Style(), sp_UserChoice);
    EXPECT_FALSE(copy.IsRangeMode());
    EXPECT_EQ(copy.ValueText(), listValue);

    sp->SetStyle(sp_Discrete);
    EXPECT_EQ(sp->ValueText(), std::string("sp_Discrete") + S3 + "01" + S1 + "Cash" + S4 + "02" + S1 + S4);
    // A restore never changes Style; a discrete text fills the list whatever the shape.
    copy.RestoreValueText(std::string("sp_Discrete") + S3 + "x" + S1 + "1" + S4 + S4 + "y" + S4);
    EXPECT_EQ(copy.Style(), sp_UserChoice);
    ASSERT_EQ(copy.ListBox()->Items()->Count(), 2);
    EXPECT_EQ(copy.ListBox()->Items()->Item(1)->Caption(), "y");
    EXPECT_EQ(copy.ListBox()->Items()->Item(1)->SubItems()->Strings(0), "");
    // Missing fields read as empty; an unknown shape leaves the panel alone.
    copy.RestoreValueText("sp_Range");
    EXPECT_EQ(copy.edBegin()->Text(), "");
    copy.edBegin()->SetText("keep");
    copy.RestoreValueText(std::string("sp_Other") + S3 + "x");
    EXPECT_EQ(copy.edBegin()->Text(), "keep");
    // A discrete text without rows empties the list, whereas the unknown shape before it changed
    // nothing.
    copy.RestoreValueText(std::string("sp_Discrete") + S3);
    EXPECT_EQ(copy.ListBox()->Items()->Count(), 0);
}

TEST_F(SelectPanelTest, EditMaskRecordsTheBlankTextWithoutChangeEvents) {
    int changes = 0;
    sp->edBegin()->OnChange = [&](TObject*) { ++changes; };
    sp->edBegin()->SetText("20050301");
    // Setting the text above counted as a change, so the counter starts again before the mask is
    // written.
    changes = 0;
    sp->SetEditMask("9999/99/99;0;_");
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(sp->edFinal()->EditMask(), "9999/99/99;0;_");
    // A separate masked edit supplies the expected texts, so the test does not depend on how the
    // mask renders them.
    TZelMaskEdit probe(nullptr);
    probe.SetEditMask("9999/99/99;0;_");
    probe.SetText("");
    EXPECT_EQ(sp->BlankText(), probe.Text());
    probe.SetText("20050301");
    EXPECT_EQ(sp->edBegin()->Text(), probe.Text());
    // The panel silences the edit while it tries out the blank text. If that were left on, the
    // user's later typing would raise no change event.
    EXPECT_FALSE(sp->edBegin()->SuppressChange());
}

TEST_F(SelectPanelTest, LeavingThePanelPutsDatesInOrderBeforeOnExit) {
    sp->SetValueType(vt_Date);
    sp->SetDateType(dt_YYYYMMDD);
    std::vector<std::string> seen;
    sp->OnExit = [&](TObject* s) {
        EXPECT_EQ(s, sp);
        seen.push_back(sp->edBegin()->Text() + "|" + sp->edFinal()->Text());
    };
    // The blanks around the begin date are removed as well, as the text seen in OnExit shows.
    sp->edBegin()->SetText(" 2005/03/01 ");
    sp->edFinal()->SetText("2005/01/31");
    sp->edBegin()->SetFocus();
    sp->edFinal()->SetFocus();  // inside the panel: nothing yet
    EXPECT_TRUE(seen.empty());
    other->SetFocus();
    EXPECT_EQ(seen, (std::vector<std::string>{"2005/01/31|2005/03/01"}));

    // An empty end exempts the pair. Read as a zero date it would otherwise have to go first.
    sp->edFinal()->SetText("");
    sp->edBegin()->SetFocus();
    other->SetFocus();
    EXPECT_EQ(seen.back(), "2005/01/31|");
}

// Texts are given as typed, with the pair expected once the focus has left the panel.
struct ExitCase {
    const char* Name;
    TValueType Value;
    TDateType Date;
    const char* Mask;
    const char* Begin;
    const char* End;
    const char* ExpectBegin;
    const char* ExpectEnd;
};

TEST_F(SelectPanelTest, ExitNormalisationByValueType) {
    // The unreadable "abc" counts as 0 and moves to the front. For floats the texts are rewritten
    // before the exchange, so "010.50" ends as "10.50" in the final edit. The other-mask type is
    // not reordered.
    const ExitCase cases[] = {
        {"numbers", vt_Number, dt_NoneCare, "", "12", "9", "9", "12"},
        {"unreadable number", vt_Number, dt_NoneCare, "", "5", "abc", "abc", "5"},
        {"strings trimmed", vt_String, dt_NoneCare, "", " b ", "a ", "a", "b"},
        {"no-care dates", vt_Date, dt_NoneCare, "", "2005/3/1", "2005/10/1", "2005/10/1", "2005/3/1"},
        {"invalid end date", vt_Date, dt_YYYYMMDD, "", "2005/01/01", "2005/02/30", "2005/02/30",
         "2005/01/01"},
        {"floats rewritten", vt_Float, dt_NoneCare, "", "010.50", "9.7", "9.7", "10.50"},
        {"other mask", vt_OtherMask, dt_NoneCare, "", "z", "a", "z", "a"},
        {"empty end", vt_String, dt_NoneCare, "", "z", " ", "z", ""},
    };
    for (const ExitCase& c : cases) {
        // One panel serves the whole table, so each round writes all the settings. The mask goes
        // in before the texts because a new mask changes how a text is held.
        sp->SetValueType(c.Value);
        sp->SetDateType(c.Date);
        sp->SetEditMask(c.Mask);
        sp->edBegin()->SetText(c.Begin);
        sp->edFinal()->SetText(c.End);
        sp->edBegin()->SetFocus();
        // Moving to the outside edit triggers the ordering, and also leaves the panel ready to be
        // entered again in the next round.
        other->SetFocus();
        EXPECT_EQ(sp->edBegin()->Text(), c.ExpectBegin) << c.Name;
        EXPECT_EQ(sp->edFinal()->Text(), c.ExpectEnd) << c.Name;
    }
}

TEST_F(SelectPanelTest, UntouchedMaskedBeginLeavesThePairAlone) {
    sp->SetValueType(vt_Date);
    sp->SetDateType(dt_YYYYMMDD);
    // The 1 in the second field of the mask keeps the literals in Text, so an untouched edit is
    // not an empty string. It can only be recognised by comparing it with BlankText.
    sp->SetEditMask("!9999/99/99;1;_");
    sp->edFinal()->SetText("20050101");
    const std::string end = sp->edFinal()->Text();
    ASSERT_NE(sp->BlankText(), "");
    sp->edBegin()->SetFocus();
    other->SetFocus();
    EXPECT_EQ(sp->edBegin()->Text(), sp->BlankText());
    EXPECT_EQ(sp->edFinal()->Text(), end);
}

TEST_F(SelectPanelTest, LookupButtonsFocusTheirTargetAndAskTheForm) {
    std::vector<std::pair<TObject*, TObject*>> opened;
    sp->OnOpenWinClick = [&](TObject* parent, TObject* target) { opened.emplace_back(parent, target); };
    Click(sp->BeginF2Button());
    Click(sp->FinalF2Button());
    EXPECT_EQ(form->Requests, (std::vector<TWinControl*>{sp->edBegin(), sp->edFinal()}));
    // Each target already had the focus when its request arrived, so the lookup can rely on the
    // active control.
    EXPECT_EQ(form->Focused, (std::vector<TWinControl*>{sp->edBegin(), sp->edFinal()}));
    ASSERT_EQ(opened.size(), 2u);
    // The handler gets the panel first and then the child that the lookup is for.
    EXPECT_EQ(opened[1].first, sp);
    EXPECT_EQ(opened[1].second, sp->edFinal());

    sp->SetStyle(sp_Discrete);
    Click(sp->ListF2Button());
    EXPECT_EQ(form->Requests.back(), sp->ListBox());
    EXPECT_EQ(sp->ListBox()->Items()->Count(), 1);  // the form's lookup appended its row

    // F2 typed in the edit reaches the form through its key preview as the same request.
    sp->SetStyle(sp_Range);
    sp->edBegin()->SetFocus();
    TWidgetDelegate::KeyDown(*sp->edBegin(), VK_F2, 0);
    // The form posts its F2 request, so it is not recorded until the queue is processed. It is the
    // fourth, after two edits and the list.
    Application()->ProcessMessages();
    EXPECT_EQ(form->Requests.back(), sp->edBegin());
    EXPECT_EQ(form->Requests.size(), 4u);
}

TEST_F(SelectPanelTest, DeleteRemovesSelectedRowsUnlessRefusedAndClearEmptiesTheList) {
    sp->SetStyle(sp_Discrete);
    for (const char* c : {"a", "b", "c", "d"}) sp->ListBox()->AddListItem({c});
    sp->ListBox()->Items()->Item(1)->SetSelected(true);
    sp->ListBox()->Items()->Item(2)->SetSelected(true);
    bool refuse = true;
    TObject* deleteSender = nullptr;
    // The handler answers through accept, and the first round proves that a false leaves the
    // selected rows in place.
    sp->OnDeleteClick = [&](TObject* s, bool& accept) {
        deleteSender = s;
        accept = !refuse;
    };
    Click(sp->DeleteButton());
    EXPECT_EQ(deleteSender, sp->DeleteButton());
    EXPECT_EQ(sp->ListBox()->Items()->Count(), 4);
    refuse = false;
    Click(sp->DeleteButton());
    // Two neighbouring rows go in one click. Removing "b" must not make the loop miss "c", and "a"
    // and "d" remain.
    ASSERT_EQ(sp->ListBox()->Items()->Count(), 2);
    EXPECT_EQ(sp->ListBox()->Items()->Item(1)->Caption(), "d");

    TObject* clearSender = nullptr;
    sp->OnClearClick = [&](TObject* s) {
        clearSender = s;
        // The list has the focus by the time the handler runs.
        EXPECT_EQ(form->ActiveControl(), sp->ListBox());
    };
    Click(sp->ClearButton());
    EXPECT_EQ(clearSender, sp->ClearButton());
    EXPECT_EQ(sp->ListBox()->Items()->Count(), 0);
    // Clearing removes rows but keeps the columns.
    EXPECT_EQ(sp->ListBox()->Columns()->Count(), 1);
}

TEST_F(SelectPanelTest, ListEventsAndKeysReportTheChild) {
    sp->SetStyle(sp_Discrete);
    sp->ListBox()->AddListItem({"a"});
    std::vector<std::string> log;
    sp->OnItemSelect = [&](TObject* s, TListItem* item, int index, bool selected) {
        // The sender is the list, not the panel, so a handler can tell which child the event came
        // from.
        EXPECT_EQ(s, sp->ListBox());
        log.push_back(item->Caption() + std::to_string(index) + (selected ? "+" : "-"));
    };
    sp->OnKeyDown = [&](TObject* s, int& key, TShiftState) {
        // The key event is shared by the children of the panel, so the handler filters by sender.
        if (s == sp->ListBox()) log.push_back("key" + std::to_string(key));
    };
    sp->ListBox()->Items()->Item(0)->SetSelected(true);
    sp->SetFocus();  // in list mode the focus goes on to the list
    EXPECT_EQ(form->ActiveControl(), sp->ListBox());
    // 'A' is 65, hence "key65" in the log.
    TWidgetDelegate::KeyDown(*sp->ListBox(), 'A', 0);
    EXPECT_EQ(log, (std::vector<std::string>{"a0+", "key65"}));
}

TEST_F(SelectPanelTest, AListPressFirstTakesTheFocus) {
    sp->SetStyle(sp_Discrete);
    sp->ListBox()->AddListItem({"a"});
    other->SetFocus();
    // One pixel below the top of the first row lies inside it, so the press both focuses the list
    // and selects that row.
    TWidgetDelegate::MouseDown(*sp->ListBox(), mbLeft, 0, 5, sp->ListBox()->ItemRect(0).Top + 1);
    EXPECT_EQ(form->ActiveControl(), sp->ListBox());
    EXPECT_TRUE(sp->ListBox()->Items()->Item(0)->Selected());

    sp->SetEnabled(false);
    EXPECT_FALSE(sp->ListBox()->Enabled());
    EXPECT_FALSE(sp->edBegin()->Enabled());
    // The child is disabled a second time by hand, and enabling the panel overrides that. The
    // panel does not remember the states its children had before.
    sp->edBegin()->SetEnabled(false);
    sp->SetEnabled(true);
    EXPECT_TRUE(sp->edBegin()->Enabled());  // individually disabled children come back too
    EXPECT_TRUE(sp->BeginLabel()->Enabled());
}

TEST_F(SelectPanelTest, CheckDuplicateAndColumnCaptionsThroughThePanel) {
    sp->SetStyle(sp_Discrete);
    sp->ListBox()->AddListItem({"b"});
    sp->ListBox()->AddListItem({"B"});
    sp->ListBox()->AddListItem({"a"});
    // The three rows sort to a, b, B, and the last two are equal without regard to case, so one of
    // them goes at once and not at the next add.
    sp->SetCheckDuplicate(cd_CaseInsensitive);  // sorts, then removes at once in list mode
    EXPECT_TRUE(sp->SortListBox());
    EXPECT_EQ(sp->ListBox()->Items()->Count(), 2);

    TStringList captions;
    captions.Add("Code");
    captions.Add("Name");
    // The list has one column at this point; the second caption creates the missing one.
    sp->SetColumnCaptions(&captions);
    ASSERT_EQ(sp->Columns()->Count(), 2);
    EXPECT_EQ(sp->ColumnCaptions()->ToVector(), (std::vector<std::string>{"Code", "Name"}));
    EXPECT_TRUE(sp->Columns()->Items(0)->AutoSize());
}

TEST_F(SelectPanelTest, ReadFromAFormResourceWithoutExchangingTheStoredSize) {
    RegisterSelectPanelClasses();
    // The stored Width and Height already belong to sp_UserChoice. Reading Style must not exchange
    // them with OtherWidth and OtherHeight, or the panel would come up as 353 by 64.
    const char* text = R"(
object frm: TForm
  object sp02: TSelectPanel
    Left = 9
    Top = 76
    Width = 162
    Height = 109
    Caption = 'Bank'
    BeginWords.Strings = ( 'From' 'From' )
    ChildHints.Strings = ( 'h0' 'h1' )
    GlyphIndex = 74
    OtherHeight = 64
    OtherWidth = 353
    Style = sp_UserChoice
    UserChoice = True
  end
end
)";
    TForm host(nullptr);
    ReadComponentResource(host, text, "test");
    auto* panel = dynamic_cast<TSelectPanel*>(host.FindComponent("sp02"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Style(), sp_UserChoice);
    // The size is the stored one, so no exchange took place while reading.
    EXPECT_EQ(panel->BoundsRect(), R(9, 76, 162, 109));
    EXPECT_EQ(panel->OtherWidth(), 353);
    EXPECT_EQ(panel->OtherHeight(), 64);
    EXPECT_TRUE(panel->IsRangeMode());
    EXPECT_TRUE(panel->ChoiceBox()->Visible());
    EXPECT_EQ(panel->BeginF2Button()->GlyphIndex(), 74);
    EXPECT_EQ(panel->edBegin()->Hint(), "h1");
    EXPECT_EQ(panel->BeginLabel()->Caption(), "From");
    // Two-row layout in the stored size: page 158 x 80, G = (80 - 48) div 3 = 10.
    EXPECT_EQ(B(panel->RangePanel()), R(2, 27, 158, 80));
    EXPECT_EQ(B(panel->edBegin()), R(2 + 28 + 2, 10, 158 - 2 - 28 - 23 - 4, 24));
    // After loading, a change of shape exchanges the size again.
    panel->SetStyle(sp_Range);
    EXPECT_EQ(panel->BoundsRect(), R(9, 76, 353, 64));
}

TEST_F(SelectPanelTest, DragAndDockEventsOfTheChildrenReportThePanel) {
    sp->SetBounds(20, 50, 353, 45);
    other->SetBounds(10, 200, 100, 21);
    std::vector<std::string> log;
    auto at = [](int x, int y) { return std::to_string(x) + "," + std::to_string(y); };
    auto name = [](TObject* o) { return o ? static_cast<TComponent*>(o)->Name() : std::string("none"); };
    // Goes through screen coordinates, because child and panel measure points from different
    // origins.
    auto inPanel = [this](TControl& c, int x, int y) { return sp->ScreenToClient(c.ClientToScreen({x, y})); };
    // The mouse, held on from, moves to (x, y) of over and is released there.
    auto drag = [](TControl& from, TControl& over, int x, int y) {
        TWidgetDelegate::MouseDown(from, mbLeft, 0, 2, 2);
        // The events go to the control that was pressed, even over another one, so the target
        // point is converted to its coordinates.
        TPoint p = from.ScreenToClient(over.ClientToScreen({x, y}));
        TWidgetDelegate::MouseMove(from, ssLeft, p.X, p.Y);
        TWidgetDelegate::MouseUp(from, mbLeft, 0, p.X, p.Y);
    };
    // With automatic drag mode the mouse press itself starts the drag, without a call from the
    // test.
    other->SetDragMode(dmAutomatic);
    other->OnEndDrag = [&](TObject*, TObject* target, int, int) { log.push_back("end " + name(target)); };

    // Without a panel handler a child refuses the drop.
    drag(*other, *sp->edBegin(), 3, 4);
    EXPECT_EQ(log, std::vector<std::string>{"end none"});

    log.clear();
    sp->OnDragOver = [&](TObject* s, TObject* source, int x, int y, TDragState state, bool& accept) {
        log.push_back("over " + name(s) + " " + at(x, y) + " " + name(source) + " " + std::to_string(state));
        accept = true;
    };
    sp->OnDragDrop = [&](TObject* s, TObject* source, int x, int y) {
        log.push_back("drop " + name(s) + " " + at(x, y) + " " + name(source));
    };
    TPoint e = inPanel(*sp->edBegin(), 3, 4);
    drag(*other, *sp->edBegin(), 3, 4);
    const std::string enter = "over sp01 " + at(e.X, e.Y) + " edOther " + std::to_string(dsDragEnter);
    const std::string move = "over sp01 " + at(e.X, e.Y) + " edOther " + std::to_string(dsDragMove);
    // Over and drop name the panel and give points in its coordinates, but the target reported to
    // the dragged edit is still the child that was hit.
    EXPECT_EQ(log, (std::vector<std::string>{enter, move, "drop sp01 " + at(e.X, e.Y) + " edOther",
                                             "end edBegin"}));
    // A label child reports the same way.
    log.clear();
    TPoint l = inPanel(*sp->BeginLabel(), 1, 1);
    drag(*other, *sp->BeginLabel(), 1, 1);
    // The same four events come in the same order, so index 2 is the drop.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[2], "drop sp01 " + at(l.X, l.Y) + " edOther");

    // Drags and docks that start in a child report the panel too, the end point in panel coordinates.
    log.clear();
    sp->OnStartDrag = [&](TObject* s, TDragObject*&) { log.push_back("start " + name(s)); };
    sp->OnEndDrag = [&](TObject* s, TObject* target, int x, int y) {
        log.push_back("end " + name(s) + " " + name(target) + " " + at(x, y));
    };
    sp->OnStartDock = [&](TObject* s, TDragDockObject*&) { log.push_back("startdock " + name(s)); };
    sp->OnEndDock = [&](TObject* s, TObject* target, int, int) {
        log.push_back("enddock " + name(s) + " " + name(target));
    };
    // The outside edit has to accept, or the drag would end with "none" as its target.
    other->OnDragOver = [](TObject*, TObject*, int, int, TDragState, bool& accept) { accept = true; };
    sp->edFinal()->SetDragMode(dmAutomatic);
    TPoint o = inPanel(*other, 7, 5);
    drag(*sp->edFinal(), *other, 7, 5);
    EXPECT_EQ(log, (std::vector<std::string>{"start sp01", "end sp01 edOther " + at(o.X, o.Y)}));
    log.clear();
    // The same gesture now docks. Different handlers run, and the drag started in the child ends
    // without a target.
    sp->edFinal()->SetDragKind(dkDock);
    drag(*sp->edFinal(), *other, 7, 5);
    EXPECT_EQ(log, (std::vector<std::string>{"startdock sp01", "enddock sp01 none"}));
}

}  // namespace
}  // namespace kvt
