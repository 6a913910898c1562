/*
 * Checks a list view that grows its columns, pads its rows, sorts, removes duplicate captions and
 * sizes its columns as rows are added. Most tests add a few rows and compare the whole content
 * through RowsOf or Captions. One longer test feeds the same pseudo-random rows to the control and
 * to a plain model that applies the full rules after each add, which guards the control's
 * incremental shortcuts. Order matters throughout, because duplicates are found between neighbours
 * and so depend on the sort.
 */
#include "controls/ZelListView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/SysUtils.h"
#include "ui/Application.h"
#include "ui/Forms.h"

namespace kvt {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// Puts the caption in front of the subitems, so index c of a row is the cell of column c, and
// padded cells show up as empty strings.
Rows RowsOf(const TZelListView& lv) {
    Rows rows;
    for (int i = 0; i < lv.Items()->Count(); ++i) {
        const TListItem* item = lv.Items()->Item(i);
        std::vector<std::string> row{item->Caption()};
        for (const std::string& s : item->SubItems()->ToVector()) row.push_back(s);
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> Captions(const TZelListView& lv) {
    std::vector<std::string> out;
    for (int i = 0; i < lv.Items()->Count(); ++i) out.push_back(lv.Items()->Item(i)->Caption());
    return out;
}

class ZelListViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The list is owned by the form, a fixture member that is destroyed after TearDown has
        // run.
        lv = new TZelListView(&form);
        lv->SetParent(&form);
        lv->SetViewStyle(vsReport);
    }
    void TearDown() override { ResetApplication(); }
    TForm form{nullptr};
    TZelListView* lv = nullptr;
};

TEST_F(ZelListViewTest, AddingGrowsColumnsAndPadsEveryRow) {
    ASSERT_TRUE(lv->AddListItem({"A"}));
    // Three values bring the list to three columns, and the row added earlier gets two empty
    // cells.
    ASSERT_TRUE(lv->AddListItem({"B", "x", "y"}));
    ASSERT_EQ(lv->Columns()->Count(), 3);
    EXPECT_EQ(lv->Column(0)->Caption(), "Data1");
    EXPECT_EQ(lv->Column(1)->Caption(), "Data2");
    EXPECT_EQ(lv->Column(2)->Caption(), "Data3");
    EXPECT_EQ(RowsOf(*lv), (Rows{{"A", "", ""}, {"B", "x", "y"}}));
    ASSERT_TRUE(lv->AddListItem({"C"}));
    EXPECT_EQ(RowsOf(*lv).back(), (std::vector<std::string>{"C", "", ""}));
    // A row without values has no caption to show, so it is refused and the count stays at 3.
    EXPECT_FALSE(lv->AddListItem({}));
    EXPECT_EQ(lv->Items()->Count(), 3);
}

TEST_F(ZelListViewTest, ColumnsTakeTheirLongestTextInBytesTimesTheWidthOfW) {
    ::setenv("KVT_SYSTEM_CODEPAGE", "936", 1);
    lv->AddListItem({"AB", "x"});
    // 7 px per "W"; the header "Data1" (5 bytes) is longer than "AB".
    EXPECT_EQ(lv->Column(0)->Width(), 5 * 7);
    lv->AddListItem({"ABCDEFG", "现金"});  // two Chinese characters count four bytes
    // The seven letters now beat the five bytes of the header: 7 * 7 = 49.
    EXPECT_EQ(lv->Column(0)->Width(), 7 * 7);
    // Four bytes are fewer than the five of "Data2", so the header decides the width.
    EXPECT_EQ(lv->Column(1)->Width(), 5 * 7);
    // Five Chinese characters are ten bytes in code page 936, which gives 70 px.
    lv->AddListItem({"X", "人民币现金"});
    EXPECT_EQ(lv->Column(1)->Width(), 10 * 7);
    // After the longest row goes, the next add measures again.
    lv->Items()->Delete(2);
    lv->AddListItem({"Y"});
    // Widths shrink as well as grow: with the ten-byte text gone, "Data2" is the longest again.
    EXPECT_EQ(lv->Column(1)->Width(), 5 * 7);

    lv->SetColumnsAutoSize(false);
    lv->Column(0)->SetWidth(20);
    lv->AddListItem({"LONGER CAPTION"});
    EXPECT_EQ(lv->Column(0)->Width(), 20);
}

TEST_F(ZelListViewTest, CaseInsensitiveDuplicatesTurnSortingOnAndStayOneRow) {
    // Duplicates are looked for between neighbours, so the check needs a sorted list and switches
    // sorting on itself.
    lv->SetCheckDuplicate(cd_CaseInsensitive);
    EXPECT_TRUE(lv->SortListBox());
    lv->AddListItem({"AB"});
    lv->AddListItem({"ab"});
    EXPECT_EQ(lv->Items()->Count(), 1);
    lv->AddListItem({"cd"});
    lv->AddListItem({"AA"});
    lv->AddListItem({"Cd", "new"});
    // The walk from the end deletes the later of two equal neighbours.
    EXPECT_EQ(RowsOf(*lv), (Rows{{"AA", ""}, {"AB", ""}, {"cd", ""}}));

    lv->SetSortListBox(false);
    lv->ClearListItems();
    lv->AddListItem({"AB"});
    lv->AddListItem({"CD"});
    lv->AddListItem({"AB"});
    // Without sorting the two "AB" rows are not neighbours, so both stay although the duplicate
    // check is still on.
    EXPECT_EQ(Captions(*lv), (std::vector<std::string>{"AB", "CD", "AB"}));
}

TEST_F(ZelListViewTest, CheckCaseKeepsRowsThatDifferInCaseOnly) {
    lv->SetCheckDuplicate(cd_CheckCase);
    lv->AddListItem({"ab", "3"});
    // Equal captions are ordered by the next column, so "1" lands before "3" and the older row is
    // the one removed.
    lv->AddListItem({"ab", "1"});
    lv->AddListItem({"AB", "2"});
    EXPECT_EQ(lv->Items()->Count(), 2);
    // Only the captions are compared; the row already there goes when the new one sorts before it.
    EXPECT_EQ(RowsOf(*lv), (Rows{{"ab", "1"}, {"AB", "2"}}));
}

TEST_F(ZelListViewTest, IncrementalDuplicateCheckMatchesAFullWalkAfterOutsideChanges) {
    lv->SetCheckDuplicate(cd_CheckCase);
    lv->AddListItem({"B"});
    // Both outside rows equal the "D" already there.
    lv->AddListItem({"D"});
    // Rows placed behind AddListItem's back: the next add walks the whole list.
    lv->SetSortListBox(false);
    lv->Items()->AddRow({"D"});
    lv->Items()->AddRow({"D"});
    // With sorting off "A" goes to the end. A check of its own neighbours alone would miss the
    // three "D" rows further up, so the full walk has to reduce them to one.
    lv->AddListItem({"A"});
    EXPECT_EQ(Captions(*lv), (std::vector<std::string>{"B", "D", "A"}));
}

TEST_F(ZelListViewTest, HeaderClicksSortByColumnWithTiesBrokenByColumnZeroThenOne) {
    lv->AddListItem({"b", "2", "x"});
    lv->AddListItem({"a", "2", "y"});
    lv->AddListItem({"C", "1", "x"});
    lv->AddListItem({"a", "1", "x"});
    lv->ColumnHeaderClick(0);  // column 0 was ascending: now descending
    EXPECT_FALSE(lv->SortAscending());
    // Descending reverses the tie-breakers too: the two "a" rows come as 2, 1 and not as 1, 2.
    EXPECT_EQ(RowsOf(*lv), (Rows{{"C", "1", "x"}, {"b", "2", "x"}, {"a", "2", "y"}, {"a", "1", "x"}}));
    lv->ColumnHeaderClick(1);  // a new column starts ascending
    EXPECT_TRUE(lv->SortAscending());
    EXPECT_EQ(RowsOf(*lv), (Rows{{"a", "1", "x"}, {"C", "1", "x"}, {"a", "2", "y"}, {"b", "2", "x"}}));
    lv->ColumnHeaderClick(2);  // ties by column 0, then 1
    // The "x" rows come first, ordered a, b, C without regard to case; the single "y" row follows.
    EXPECT_EQ(RowsOf(*lv), (Rows{{"a", "1", "x"}, {"b", "2", "x"}, {"C", "1", "x"}, {"a", "2", "y"}}));
    lv->ColumnHeaderClick(2);
    EXPECT_EQ(RowsOf(*lv), (Rows{{"a", "2", "y"}, {"C", "1", "x"}, {"b", "2", "x"}, {"a", "1", "x"}}));
}

TEST_F(ZelListViewTest, SortedListPlacesNewRowsByTheCurrentColumn) {
    lv->SetSortListBox(true);
    lv->AddListItem({"b", "2"});
    lv->AddListItem({"a", "3"});
    lv->AddListItem({"c", "1"});
    EXPECT_EQ(Captions(*lv), (std::vector<std::string>{"a", "b", "c"}));
    lv->ColumnHeaderClick(1);
    // Column 1 is now the sort column, so "0" puts the new row first although "d" is the last
    // caption.
    lv->AddListItem({"d", "0"});
    EXPECT_EQ(Captions(*lv), (std::vector<std::string>{"d", "c", "b", "a"}));
}

// The rules applied literally to plain rows after every add: sort, pad, walk for duplicates,
// measure every column.
struct ReferenceList {
    Rows rows;
    int columns = 0;

    // A cell beyond the end of a short row reads as empty, which lets rows of different lengths be
    // compared and measured.
    static std::string Text(const std::vector<std::string>& row, int c) {
        return c < static_cast<int>(row.size()) ? row[static_cast<std::size_t>(c)] : std::string();
    }
    void Add(const std::vector<std::string>& values) {
        // The column count does not go down, even when the row that raised it is removed as a
        // duplicate.
        columns = std::max(columns, static_cast<int>(values.size()));
        rows.push_back(values);
        // The new row was appended last and the sort is stable, so it ends up behind an existing
        // row that compares equal and is the one removed below.
        std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
            int r = CompareText(a[0], b[0]);
            if (r == 0) r = CompareText(Text(a, 1), Text(b, 1));
            return r < 0;
        });
        std::size_t most = 0;
        for (const auto& row : rows) most = std::max(most, row.size());
        // Padding comes before the duplicate walk, so a wide row that is about to go still widens
        // the others.
        for (auto& row : rows) row.resize(most);
        // Walking down keeps the lower indexes valid after an erase. The list holds at least the
        // row just added, so size() - 1 cannot wrap.
        for (std::size_t i = rows.size() - 1; i >= 1; --i)
            if (SameText(rows[i][0], rows[i - 1][0]))
                rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(i));
    }
    int Width(int c) const {
        // The header text sets the least width: "Data1" gives 5 * 7 = 35 even in a column of empty
        // cells.
        std::size_t longest = ("Data" + std::to_string(c + 1)).size();
        for (const auto& row : rows) longest = std::max(longest, Text(row, c).size());
        return static_cast<int>(longest) * 7;
    }
};

TEST_F(ZelListViewTest, IncrementalRulesGiveWhatTheFullRulesGiveAfterEveryAdd) {
    lv->SetCheckDuplicate(cd_CaseInsensitive);
    ReferenceList reference;
    std::uint32_t seed = 7;
    for (int i = 0; i < 400; ++i) {
        // A fixed seed makes each run produce the same rows, so a failure can be repeated from the
        // add number in its message.
        seed = seed * 1103515245u + 12345u;
        const unsigned r = seed >> 8;
        // Seven letters with 13 numbers make 91 captions once case is ignored, so 400 adds are
        // bound to produce many duplicates.
        std::vector<std::string> row{std::string(1, static_cast<char>((r % 2 ? 'a' : 'A') + r % 7)) +
                                     std::to_string(r % 13)};
        const int subs = static_cast<int>((r >> 4) % 4);
        for (int s = 0; s < subs; ++s)
            row.push_back(std::string(static_cast<std::size_t>((r >> (6 + s)) % 9), 'x'));
        ASSERT_TRUE(lv->AddListItem(row));
        reference.Add(row);
        ASSERT_EQ(RowsOf(*lv), reference.rows) << "after add " << i;
        for (int c = 0; c < reference.columns; ++c)
            ASSERT_EQ(lv->Column(c)->Width(), reference.Width(c)) << i;
        // Both lists were just found equal, so row 0 is the same row in each. The control must
        // notice the outside change and still agree with the model afterwards.
        if (i == 200) {  // a row removed from outside
            lv->Items()->Delete(0);
            reference.rows.erase(reference.rows.begin());
        }
    }
}

TEST_F(ZelListViewTest, ClearingKeepsTheColumns) {
    lv->AddListItem({"a", "b"});
    lv->ClearListItems();
    EXPECT_EQ(lv->Items()->Count(), 0);
    EXPECT_EQ(lv->Columns()->Count(), 2);
    lv->AddListItem({"z"});
    // Padding follows the widest row present, not the column count: two columns remain, yet the
    // new row has no empty second cell.
    EXPECT_EQ(RowsOf(*lv), (Rows{{"z"}}));
}

}  // namespace
}  // namespace kvt
