#include "ui/MaskEngine.h"

#include <gtest/gtest.h>

#include "platform/SysUtils.h"

namespace kvt {
namespace {

// Restores the process-wide separators a test changes.
class SeparatorGuard {
  public:
    SeparatorGuard() : FDate(FormatSettings().DateSeparator), FTime(FormatSettings().TimeSeparator) {}
    ~SeparatorGuard() {
        FormatSettings().DateSeparator = FDate;
        FormatSettings().TimeSeparator = FTime;
    }

  private:
    char FDate, FTime;
};

TEST(MaskEngineTest, ParsesTheTrailingFields) {
    struct Case {
        const char* mask;
        bool save;
        char32_t blank;
        int maxChars;
        bool reverse;
    };
    const Case cases[] = {
        {"!9999/99/99;1;_", true, U'_', 10, true},
        {"!99/99/99;1; ", true, U' ', 8, true},
        {"000;0;*", false, U'*', 3, false},
        {"000;0", false, U'_', 3, false},
        {"000", true, U'_', 3, false},
        {"00;0000", true, U'_', 7, false},  // a ";" before the last four characters is a literal
        {"9;0", true, U'_', 3, false},      // too short for fields: all three are positions
        {"000;;#", true, U'#', 3, false},
        {"\\;000", true, U'_', 4, false},
        {">LL<ll", true, U'_', 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        TMaskEngine m(c.mask);
        EXPECT_EQ(m.SaveLiterals(), c.save);
        EXPECT_EQ(m.MaskBlank(), c.blank);
        EXPECT_EQ(m.MaxChars(), c.maxChars);
        EXPECT_EQ(m.ReverseDirection(), c.reverse);
    }
}

TEST(MaskEngineTest, BlankPictureAndEmptyText) {
    SeparatorGuard guard;
    FormatSettings().DateSeparator = '/';
    FormatSettings().TimeSeparator = ':';
    struct Case {
        const char* mask;
        const char* picture;
        const char* text;  // Text after Text := ""
    };
    const Case cases[] = {
        {"!9999/99/99;1;_", "____/__/__", "    /  /  "},
        {"!99/99/99;1; ", "  /  /  ", "  /  /  "},
        {"!99/99/99;0;_", "__/__/__", ""},
        {"(999)000-0000;1;_", "(___)___-____", "(   )   -    "},
        {"(999)000-0000;0;_", "(___)___-____", ""},
        {"90:00;1;_", "__:__", "  :  "},
        {"LL_00;1;*", "** **", "     "},  // "_" is a literal blank
        {"\\A\\\\00;1;_", "A\\__", "A\\  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        TMaskEngine m(c.mask);
        m.SetText("");
        EXPECT_EQ(m.BlankPicture(), c.picture);
        EXPECT_EQ(m.EditText(), c.picture);
        EXPECT_EQ(m.Text(), c.text);
    }
}

TEST(MaskEngineTest, SetTextGivesEditTextTextAndValidity) {
    SeparatorGuard guard;
    FormatSettings().DateSeparator = '/';
    struct Case {
        const char* mask;
        const char* input;
        const char* editText;
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        // The selection panel's date masks.
        {"!9999/99/99;1;_", "2005/03/01", "2005/03/01", "2005/03/01", true},
        {"!9999/99/99;1;_", "2005/3/1", "2005/_3/_1", "2005/ 3/ 1", true},
        {"!9999/99/99;1;_", "2005/03", "2005/03/__", "2005/03/  ", true},
        {"!9999/99/99;1;_", "20050301", "2005/03/01", "2005/03/01", true},  // no separators typed
        {"!99/99/99;1; ", "94/03/01", "94/03/01", "94/03/01", true},
        {"!99/99/99;1; ", "4/3/1", " 4/ 3/ 1", " 4/ 3/ 1", true},
        {"!99/99/99;1; ", "12345/01/02", "45/01/02", "45/01/02", true},  // long field keeps its end
        {"99/99/99;1;_", "12345/01/02", "12/01/02", "12/01/02", true},   // ... or its start
        // Without literals in Text: characters fill the positions in order.
        {"!999;0;_", "12", "_12", "12", true},
        {"999;0;_", "12", "12_", "12", true},
        {"000;0;_", "12", "12_", "12", false},
        {"(999)000-0000;0;_", "5551234567", "(555)123-4567", "5551234567", true},
        {"(999)000-0000;1;_", "(555)123-4567", "(555)123-4567", "(555)123-4567", true},
        {"(999)000-0000;1;_", "()123-4567", "(___)123-4567", "(   )123-4567", true},
        {"(999)000-0000;1;_", "(555)12-4567", "(555)12_-4567", "(555)12 -4567", false},
        {"CCC;0;_", "a c", "a c", "a c", true},
        {"LLL;0;_", "a c", "a c", "a c", false},  // a space does not fill a required letter
        {"999;0;_", "1234", "123", "123", true},
        // A whole picture goes in as it stands, even with literal characters among the typed ones.
        {"CCC-CC;1;_", "a-b-cd", "a-b-cd", "a-b-cd", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mask) + " <- " + c.input);
        TMaskEngine m(c.mask);
        m.SetText(c.input);
        EXPECT_EQ(m.EditText(), c.editText);
        EXPECT_EQ(m.Text(), c.text);
        EXPECT_EQ(m.IsValid(), c.valid);
    }
}

TEST(MaskEngineTest, OptionalBlanksAreTrimmedAtTheEdgeTheDirectionGives) {
    // Edit text "_1_2_" under a mask of five optional digits.
    TMaskEngine forward("99999;0;_");
    forward.SetEditText("_1_2_");
    EXPECT_EQ(forward.Text(), " 1 2");  // trailing blanks go, inner ones become spaces

    TMaskEngine reverse("!99999;0;_");
    reverse.SetEditText("_1_2_");
    EXPECT_EQ(reverse.Text(), "1 2 ");  // leading blanks go
}

TEST(MaskEngineTest, SeparatorsComeFromTheDateSettings) {
    SeparatorGuard guard;
    FormatSettings().DateSeparator = '-';
    FormatSettings().TimeSeparator = '.';
    TMaskEngine date("!9999/99/99;1;_");
    EXPECT_EQ(date.BlankPicture(), "____-__-__");
    date.SetText("2005-03-01");
    EXPECT_EQ(date.Text(), "2005-03-01");

    TMaskEngine time("00:00;1;_");
    EXPECT_EQ(time.BlankPicture(), "__.__");
    // An escaped separator stays the character itself.
    TMaskEngine escaped("00\\/00;1;_");
    EXPECT_EQ(escaped.BlankPicture(), "__/__");
}

TEST(MaskEngineTest, TypingSkipsLiteralsAndRejectsWhatAPositionRefuses) {
    SeparatorGuard guard;
    FormatSettings().DateSeparator = '/';
    TMaskEngine m("!9999/99/99;1;_");
    m.SetText("");
    int cursor = 0;
    EXPECT_TRUE(m.InputText("2005", cursor));
    EXPECT_EQ(cursor, 5);  // past the separator
    EXPECT_FALSE(m.InputChar(U'x', cursor));
    EXPECT_EQ(cursor, 5);
    EXPECT_TRUE(m.InputText("03/01", cursor));
    EXPECT_EQ(m.EditText(), "2005/03/01");
    EXPECT_EQ(cursor, 10);
    EXPECT_FALSE(m.InputChar(U'9', cursor));  // at the end
    EXPECT_EQ(m.EditText(), "2005/03/01");
    EXPECT_TRUE(m.Modified());
}

TEST(MaskEngineTest, TypingTheNextSeparatorJumpsOverTheRestOfTheField) {
    SeparatorGuard guard;
    FormatSettings().DateSeparator = '/';
    TMaskEngine m("9999/99/99;1;_");
    m.SetText("");
    int cursor = 0;
    // The separator right after an automatic skip is taken as already typed.
    EXPECT_TRUE(m.InputText("2005/3/1", cursor));
    EXPECT_EQ(m.EditText(), "2005/3_/1_");
    EXPECT_EQ(m.Text(), "2005/3 /1 ");
    EXPECT_EQ(cursor, 9);

    // With the cursor on a literal, typing goes to the next input position.
    int at = 4;
    EXPECT_TRUE(m.InputChar(U'0', at));
    EXPECT_EQ(m.EditText(), "2005/0_/1_");
    EXPECT_EQ(at, 6);
}

TEST(MaskEngineTest, CharacterClassesAndCaseConversion) {
    struct Case {
        const char* mask;
        const char* typed;
        const char* editText;  // after typing each character from position 0
    };
    const Case cases[] = {
        {"LLLL;0;_", "a1B?", "aB__"},  {"AAAA;0;_", "a1B?", "a1B_"},
        {"CCCC;0;_", "a1B?", "a1B?"},  {"0000;0;_", "1a 2", "12__"},
        {"####;0;_", "1+-a", "1+-_"},  {"# 99;0;_", " 12", "  12"},
        {">LLL;0;_", "abc", "ABC"},    {"<LLL;0;_", "ABC", "abc"},
        {">L<L<>L;0;_", "aBc", "Abc"}, {">CCC;0;_", "a1b", "A1B"},
        {"LL;0;_", "中文", "中文"},    {"AA;0;_", "，1", "1_"},  // full-width punctuation is no letter
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        TMaskEngine m(c.mask);
        int cursor = 0;
        m.InputText(c.typed, cursor);
        EXPECT_EQ(m.EditText(), c.editText);
    }
}

TEST(MaskEngineTest, DeleteAndBackspaceBlankPositionsAndKeepLiterals) {
    SeparatorGuard guard;
    FormatSettings().DateSeparator = '/';
    TMaskEngine m("!9999/99/99;1;_");
    m.SetText("2005/03/01");

    int cursor = 5;
    m.Backspace(cursor);  // over the separator to the last year digit
    EXPECT_EQ(cursor, 3);
    EXPECT_EQ(m.EditText(), "200_/03/01");

    cursor = 5;
    m.DeleteChar(cursor);
    EXPECT_EQ(cursor, 5);
    EXPECT_EQ(m.EditText(), "200_/_3/01");

    cursor = 2;
    m.DeleteChar(cursor, 6);  // a selection across literals
    EXPECT_EQ(m.EditText(), "20__/__/01");

    cursor = 0;
    m.Backspace(cursor);  // nothing before the first position
    EXPECT_EQ(cursor, 0);
    EXPECT_EQ(m.EditText(), "20__/__/01");

    // Typing over a selection blanks it first.
    cursor = 6;
    EXPECT_TRUE(m.InputChar(U'7', cursor, 4));
    EXPECT_EQ(m.EditText(), "20__/_7/__");
    EXPECT_EQ(m.Text(), "20  / 7/  ");
    EXPECT_EQ(cursor, 8);
}

TEST(MaskEngineTest, CursorMovesOverLiterals) {
    TMaskEngine m("(999)000-0000;1;_");
    EXPECT_EQ(m.FirstInputPos(), 1);
    EXPECT_EQ(m.CursorRight(3), 5);  // 3 -> over ")" to 5
    EXPECT_EQ(m.CursorRight(7), 9);  // over "-"
    EXPECT_EQ(m.CursorRight(12), 13);
    EXPECT_EQ(m.CursorRight(13), 13);
    EXPECT_EQ(m.CursorLeft(5), 3);
    EXPECT_EQ(m.CursorLeft(1), 1);  // the first position stays
    EXPECT_EQ(m.CursorLeft(13), 12);
    EXPECT_EQ(m.PrevInputPos(1), -1);
    EXPECT_EQ(m.NextInputPos(13), 13);
}

TEST(MaskEngineTest, ValidationReportsTheFirstUnfilledRequiredPosition) {
    TMaskEngine m("(999)000-0000;1;_");
    m.SetText("(   )12 -4567");
    int pos = -1;
    EXPECT_FALSE(m.Validate(pos));
    EXPECT_EQ(pos, 7);
    try {
        m.ValidateEdit();
        FAIL() << "no error";
    } catch (const EMaskError& e) {
        EXPECT_EQ(e.Position(), 7);
    }
    int cursor = 7;
    m.InputChar(U'3', cursor);
    EXPECT_TRUE(m.Validate(pos));
    EXPECT_NO_THROW(m.ValidateEdit());
}

TEST(MaskEngineTest, NewMaskReformatsTheTypedCharacters) {
    SeparatorGuard guard;
    FormatSettings().DateSeparator = '/';
    TMaskEngine m;
    EXPECT_FALSE(m.IsMasked());
    m.SetText("20050301");
    m.SetEditMask("!9999/99/99;1;_");
    EXPECT_EQ(m.EditText(), "2005/03/01");
    m.SetEditMask("9999-99-99;0;_");
    EXPECT_EQ(m.EditText(), "2005-03-01");
    EXPECT_EQ(m.Text(), "20050301");
    m.SetEditMask("");
    EXPECT_EQ(m.Text(), "20050301");

    // The selection panel's way of learning the blank text of a mask.
    TMaskEngine edit;
    edit.SetText("");
    edit.SetEditMask("!9999/99/99;1;_");
    EXPECT_EQ(edit.Text(), "    /  /  ");
}

TEST(MaskEngineTest, UnmaskedEditingIsPlainInsertion) {
    TMaskEngine m;
    int cursor = 0;
    m.InputText("abd", cursor);
    cursor = 2;
    m.InputChar(U'c', cursor);
    EXPECT_EQ(m.Text(), "abcd");
    m.Backspace(cursor);
    EXPECT_EQ(m.Text(), "abd");
    EXPECT_EQ(cursor, 2);
    m.DeleteChar(cursor);
    EXPECT_EQ(m.Text(), "ab");
    EXPECT_TRUE(m.IsValid());
}

TEST(MaskEngineTest, SetEditTextKeepsLiteralsInPlace) {
    TMaskEngine m("(999)000;1;_");
    m.SetEditText("x12y456zz");
    EXPECT_EQ(m.EditText(), "(12y)56z");  // a program may place any character
    m.SetEditText("(1");
    EXPECT_EQ(m.EditText(), "(1__)___");
    EXPECT_FALSE(m.Modified());
}

}  // namespace
}  // namespace kvt
