/*
 * Checks how AttributedString divides its text into runs of equal attributes and joins them again
 * after edits. runsOf() turns the runs into one string, so a single comparison covers boundaries
 * and attributes. Ranges are given as start and length.
 */
#include "platform/appkit/text/AttributedString.h"
#include <gtest/gtest.h>

namespace {

QString runsOf(const AttributedString& text)
{
    QString out;
    // A run knows only its length, so its start is the sum of the lengths before it.
    int at = 0;
    for (const AttributedString::Run& run : text.runs()) {
        out += QLatin1Char('[') + text.string().mid(at, run.length) + QLatin1Char(' ')
            + run.attributes.fontName + QLatin1Char(' ') + QString::number(run.attributes.fontSize)
            + (run.attributes.underline ? QStringLiteral(" u") : QString()) + QLatin1Char(' ')
            + QString::number(run.attributes.alignment) + QLatin1Char(']');
        at += run.length;
    }
    return out;
}

}

TEST(AttributedString, EditsSplitRunsAndMergeEqualNeighbours)
{
    AttributedString text(QStringLiteral("abcdef"));
    text.setUnderline({2, 2}, true);
    EXPECT_EQ(runsOf(text), QStringLiteral("[ab Helvetica 12 0][cd Helvetica 12 u 0][ef Helvetica 12 0]"));
    text.setUnderline({0, 6}, false);
    EXPECT_EQ(runsOf(text), QStringLiteral("[abcdef Helvetica 12 0]"));
    // The range runs far past the six characters and is cut to the last two.
    text.setFont({4, 99}, QStringLiteral("Courier"), 10);
    EXPECT_EQ(runsOf(text), QStringLiteral("[abcd Helvetica 12 0][ef Courier 10 0]"));
    // The replaced "de" straddles two runs; the new text takes the attributes of its first
    // character, Helvetica.
    text.replaceCharacters({3, 2}, QStringLiteral("XY"));
    EXPECT_EQ(runsOf(text), QStringLiteral("[abcXY Helvetica 12 0][f Courier 10 0]"));
    text.replaceCharacters({0, 6}, QString());
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(text.typingAttributes().fontName, QStringLiteral("Helvetica"));
}

TEST(AttributedString, AlignmentCoversWholeParagraphs)
{
    AttributedString text(QStringLiteral("one\ntwo\nthree"));
    // Index 5 is the "w" of "two"; the one-character range widens to the whole paragraph, newline
    // included.
    text.setAlignment({5, 1}, 2);
    EXPECT_EQ(runsOf(text), QStringLiteral("[one\n Helvetica 12 0][two\n Helvetica 12 2][three Helvetica 12 0]"));
    EXPECT_EQ(text.paragraphRangeAt(8), (TextRange{8, 5}));
    // Index 3 is a newline, which belongs to the paragraph it ends.
    EXPECT_EQ(text.paragraphRangeAt(3), (TextRange{0, 4}));
}

TEST(AttributedString, LinkRangesSpanRunsThatDifferOtherwise)
{
    AttributedString text(QStringLiteral("0123456789"));
    text.setLink({2, 6}, QStringLiteral("L"));
    text.setUnderline({4, 1}, true);
    EXPECT_EQ(text.linkRangeAt(5, text.wholeRange()), (TextRange{2, 6}));
    // The second argument limits the answer, though the link extends further both ways.
    EXPECT_EQ(text.linkRangeAt(5, {3, 3}), (TextRange{3, 3}));
    // Without a link at the index, the answer is the unlinked stretch around it.
    EXPECT_EQ(text.linkRangeAt(0, text.wholeRange()), (TextRange{0, 2}));
}
