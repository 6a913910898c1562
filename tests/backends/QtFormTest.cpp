/*
 * Drives one form through the Qt backend from resource text to closing. The form is read from the
 * text, shown and activated, then typed into, tabbed through and clicked with native Qt events.
 * After a step the test looks at both sides, the model's properties and the Qt widgets, so a
 * change lost in either direction fails. The steps build on each other: each starts from the
 * focus, text and check state that the one before left.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "backends/qt/QtConvert.h"
#include "tests/backends/support/Backends.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/FormResource.h"

namespace kvt {
namespace {

const char* kAccountForm = R"(object frmAccount: TForm
  Left = 120
  Top = 80
  Caption = '银行账户 Bank account'
  ClientWidth = 360
  ClientHeight = 170
  Font.Name = 'WenQuanYi Micro Hei'
  Font.Size = 10
  ActiveControl = edAccount
  object lblAccount: TLabel
    Left = 12
    Top = 16
    Caption = '账号(&A)'
  end
  object edAccount: TEdit
    Left = 96
    Top = 12
    Width = 240
    Height = 24
    TabOrder = 0
  end
  object lblName: TLabel
    Left = 12
    Top = 52
    Caption = '户名(&N)'
  end
  object edName: TEdit
    Left = 96
    Top = 48
    Width = 240
    Height = 24
    TabOrder = 1
  end
  object chkClosed: TCheckBox
    Left = 96
    Top = 84
    Width = 200
    Height = 20
    Caption = '包含已销户(&C)'
    TabOrder = 2
  end
  object btnOk: TButton
    Left = 176
    Top = 128
    Width = 75
    Height = 28
    Caption = '确定'
    ModalResult = 1
    TabOrder = 3
  end
  object btnCancel: TButton
    Left = 260
    Top = 128
    Width = 75
    Height = 28
    Caption = '取消'
    ModalResult = 2
    TabOrder = 4
  end
end
)";

// The cast is unchecked, so T has to match the class the resource text names for that object, such
// as TEdit for edAccount.
template <class T>
T& Find(TComponent& root, const char* name) {
    TComponent* c = root.FindComponent(name);
    EXPECT_NE(c, nullptr) << name;
    return *static_cast<T*>(c);
}

void Type(QWidget* target, const QString& text) {
    // One key event a character, as a keyboard layout without a key code for it sends.
    for (QChar ch : text) {
        // Key code 0 leaves the event's text as the only carrier of the character. The loop runs
        // over UTF-16 units, so the text has to consist of characters that take one unit each.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        // sendEvent delivers before it returns, which is why the event can live on the stack and
        // the text can be checked right after the loop.
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target, &release);
    }
}

// What Qt shows of every control matches what the model says.
void ExpectQtShowsModel(TComponent& form) {
    for (int i = 0; i < form.ComponentCount(); ++i) {
        // Components that are not controls have nothing to show and are passed over.
        auto* c = dynamic_cast<TControl*>(form.Components(i));
        if (!c) continue;
        EXPECT_EQ(TQtBackend::Shown(*c), Expected(*c)) << c->Name();
    }
}

TEST(QtForm, TypingClickingAndTabbingReachTheModelAndShow) {
    TQtBackend::Install();
    TForm* form = CreateForm<TForm>(nullptr);
    // Fills the form that was created empty; the lookups below depend on the object names in the
    // text.
    ReadComponentResource(*form, kAccountForm, "frmAccount");
    auto& edAccount = Find<TEdit>(*form, "edAccount");
    auto& edName = Find<TEdit>(*form, "edName");
    auto& chkClosed = Find<TCheckBox>(*form, "chkClosed");
    auto& btnOk = Find<TButton>(*form, "btnOk");
    auto& lblAccount = Find<TLabel>(*form, "lblAccount");

    form->Show();
    QWidget* window = TQtBackend::Widget(*form);
    ASSERT_NE(window, nullptr);
    // Qt has a focus widget only while one of its windows is active. These waits are ASSERTs
    // because the key events below are sent to QApplication::focusWidget(), which would otherwise
    // be null.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    TQtBackend::Pump();

    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("银行账户 Bank account"));
    // The resource's ClientWidth and ClientHeight: a Qt window's size() leaves out the frame.
    EXPECT_EQ(window->size(), QSize(360, 170));
    auto* qLabel = qobject_cast<QLabel*>(TQtBackend::Widget(lblAccount));
    ASSERT_NE(qLabel, nullptr);
    // The resource says '账号(&A)'; the accelerator mark is dropped and its letter stays.
    EXPECT_EQ(qLabel->text(), QString::fromUtf8("账号(A)"));
    // The label sizes itself with Qt's metrics of its font.
    EXPECT_EQ(lblAccount.Width(), QFontMetrics(qLabel->font()).horizontalAdvance(qLabel->text()));
    ExpectQtShowsModel(*form);

    // The first control in tab order has the focus, in the model and in Qt.
    EXPECT_TRUE(edAccount.Focused());
    // edAccount is both the form's ActiveControl and the control with TabOrder 0.
    EXPECT_EQ(QApplication::focusWidget(), TQtBackend::Widget(edAccount));

    // Nine characters go in and Backspace takes the last 0, which leaves the eight of "6222 021".
    QTest::keyClicks(QApplication::focusWidget(), "6222 0210");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    EXPECT_EQ(edAccount.Text(), "6222 021");
    EXPECT_TRUE(edAccount.Modified());
    EXPECT_EQ(qobject_cast<QLineEdit*>(TQtBackend::Widget(edAccount))->text(), QString("6222 021"));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(edName.Focused());
    EXPECT_EQ(QApplication::focusWidget(), TQtBackend::Widget(edName));

    Type(QApplication::focusWidget(), QString::fromUtf8("张三"));
    // An input method commits in place; the edit reports the edited text.
    QInputMethodEvent commit;
    // The commit goes in at the cursor, which stands after the two typed characters, so 张三 becomes
    // 张三丰.
    commit.setCommitString(QString::fromUtf8("丰"));
    QApplication::sendEvent(QApplication::focusWidget(), &commit);
    EXPECT_EQ(edName.Text(), "张三丰");
    EXPECT_EQ(qobject_cast<QLineEdit*>(TQtBackend::Widget(edName))->text(), QString::fromUtf8("张三丰"));

    // Shift+Tab goes back.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    // The Tab after this check returns the focus to edName, so the click below has to take it from
    // an edit.
    EXPECT_TRUE(edAccount.Focused());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);

    auto* qCheck = qobject_cast<QCheckBox*>(TQtBackend::Widget(chkClosed));
    // A check box reacts only on its indicator and caption. The default target is the widget's
    // centre, x = 100 of 200, which can lie past a short caption; (8, 10) is near the left edge at
    // half the height.
    QTest::mouseClick(qCheck, Qt::LeftButton, {}, QPoint(8, 10));
    EXPECT_TRUE(chkClosed.Checked());
    EXPECT_TRUE(qCheck->isChecked());
    EXPECT_TRUE(chkClosed.Focused());
    EXPECT_EQ(QApplication::focusWidget(), qCheck);
    // Space toggles the focused check box back.
    QTest::keyClick(qCheck, Qt::Key_Space);
    EXPECT_FALSE(chkClosed.Checked());
    EXPECT_FALSE(qCheck->isChecked());
    // The third toggle leaves the box checked, so the full comparison further down meets a state
    // other than the initial one.
    QTest::keyClick(qCheck, Qt::Key_Space);
    EXPECT_TRUE(qCheck->isChecked());

    int clicks = 0;
    // The handler holds clicks by reference, so the form must not fire it after this function's
    // locals are gone; Free() at the end comes before that.
    btnOk.OnClick = TNotifyEvent([&](TObject*) { ++clicks; });
    QTest::mouseClick(TQtBackend::Widget(btnOk), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    // The button's ModalResult of 1 from the resource arrives at the form as mrOk, although the
    // form was opened with Show.
    EXPECT_EQ(form->ModalResult(), mrOk);
    EXPECT_TRUE(btnOk.Focused());
    EXPECT_EQ(QApplication::focusWidget(), TQtBackend::Widget(btnOk));
    EXPECT_FALSE(qobject_cast<QPushButton*>(TQtBackend::Widget(btnOk))->isDown());

    // Repeats the full comparison, now on state that came from user input instead of the resource.
    ExpectQtShowsModel(*form);

    std::filesystem::path png = std::filesystem::path(KVT_BUILD_DIR) / "qt_account_form.png";
    // grab() paints the window with its children into a pixmap; save() takes the PNG format from
    // the file name's suffix.
    EXPECT_TRUE(window->grab().save(QString::fromStdString(png.string())));
    EXPECT_TRUE(std::filesystem::exists(png));

    // The close box asks the model; the form hides itself and the window follows.
    window->close();
    // Delivers what the close left pending before both sides are read.
    TQtBackend::Pump();
    EXPECT_FALSE(form->Visible());
    EXPECT_FALSE(window->isVisible());
    // The form was created without an owner, so the test frees it, after the last read of its
    // properties.
    form->Free();
}

}  // namespace
}  // namespace kvt
