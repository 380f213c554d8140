/*
 * Checks that TTextLines keeps added lines in order, including an empty one and one of 300
 * characters, returns them through both Line and its TLineSource view, and starts again from zero
 * after Clear.
 */
#include "TextLines.h"

#include <gtest/gtest.h>

TEST(TTextLines, AddReadClear)
{
    TTextLines lines;
    EXPECT_EQ(lines.Count(), 0);
    lines.Add("first");
    lines.Add("");
    lines.Add(std::string(300, 'x'));
    lines.Add("last");
    ASSERT_EQ(lines.Count(), 4);
    const TLineSource &source = lines;
    // The string is filled first, so each LineText call must replace it rather than append to it.
    std::string text = "old content";
    const std::pair<int32_t, std::string> cases[] = {{0, "first"}, {1, ""}, {2, std::string(300, 'x')}, {3, "last"}};
    for (const auto &[i, expected] : cases) {
        source.LineText(i, text);
        EXPECT_EQ(text, expected) << i;
        EXPECT_EQ(lines.Line(i), expected) << i;
    }
    lines.Clear();
    EXPECT_EQ(lines.Count(), 0);
    lines.Add("again");
    ASSERT_EQ(lines.Count(), 1);
    EXPECT_EQ(lines.Line(0), "again");
}
