/*
 * Pins down two exact text lookups: the Chinese captions of standard dialog buttons and the check
 * for a local address. The tables mix hits with near misses, because case, blanks and spelling all
 * count.
 */
#include "config/UiText.h"

#include <gtest/gtest.h>

namespace kvt {
namespace {

TEST(ButtonCaption, CaptionsTheStandardButtonsByExactName) {
    struct TCase {
        const char* Name;
        const char* Caption;
    };
    const TCase cases[] = {
        {"Yes", "是(&Y)"},
        {"No", "否(&N)"},
        {"OK", "确定"},
        {"Cancel", "取消"},
        {"Abort", "中断(&A)"},
        {"Retry", "重试(&R)"},
        {"Ignore", "忽略(&I)"},
        {"All", "全部(&A)"},
        {"NoToAll", "全否(&o)"},
        {"YesToAll", "全是(&A)"},
        {"Help", "帮助(&H)"},
        {"yes", "yes"},
        {"Ok", "Ok"},
        {"", ""},
        {"Close", "Close"},
    };
    // A name without a caption comes back unchanged, so "yes" stays "yes" although "Yes" gives
    // "是(&Y)".
    for (const TCase& c : cases) EXPECT_EQ(ButtonCaption(c.Name), c.Caption) << c.Name;
}

TEST(IsLocalAddress, OnlyTheLoopbackAddressText) {
    EXPECT_TRUE(IsLocalAddress("127.0.0.1"));
    EXPECT_FALSE(IsLocalAddress("localhost"));
    EXPECT_FALSE(IsLocalAddress("127.0.0.2"));
    EXPECT_FALSE(IsLocalAddress(" 127.0.0.1"));
    EXPECT_FALSE(IsLocalAddress(""));
}

}  // namespace
}  // namespace kvt
