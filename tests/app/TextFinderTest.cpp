/*
 * Tests text search and replacement at two levels. A table drives the bare string search, which
 * takes the text, target, selection, options and wrap flag and returns a range. The fixture drives
 * the finder through its panel fields, and the finder works on whichever text is first responder
 * of the main window, so the text view, window and panel must be set up before a command runs.
 * Results are then read back from the text, its selection, the status field and the application's
 * beep count.
 */
#include "AppTestSupport.h"
#include "app/panels/StringTextFinding.h"
#include "app/panels/TextFinder.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/controls/Button.h"
#include "platform/appkit/views/Matrix.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include "platform/appkit/controls/TextField.h"
#include "platform/appkit/text/TextView.h"
#include "platform/appkit/views/Window.h"

namespace {

// A main window whose first responder is an editable text, and a finder with its panel loaded.
class TextFinderTest : public AppTest {
protected:
    // The finder itself already exists here, since it is a member initializer. What is added is
    // the text it will act on, installed as first responder of the main window, and the loaded
    // panel, without which the tests have no fields to fill.
    void SetUp() override
    {
        AppTest::SetUp();
        window = makeRef<Window>(NSMakeRect(0, 0, 300, 200));
        text = makeRef<TextView>(NSMakeRect(10, 10, 280, 180));
        window->contentView()->addSubview(text);
        window->makeFirstResponder(text.get());
        NSApp->setMainWindow(window.get());
        ASSERT_TRUE(finder->loadUI());
    }
    // The window reference lives until the fixture is destroyed, which is after TearDown, so the
    // application is told to forget the window while it still exists.
    void TearDown() override
    {
        NSApp->setMainWindow(nullptr);
        window->makeFirstResponder(nullptr);
        AppTest::TearDown();
    }
    void use(const QString& string, TextRange selection)
    {
        text->setString(string);
        text->setSelectedRange(selection);
    }
    void setFields(const QString& find, const QString& replacement)
    {
        finder->findTextField()->setStringValue(find);
        finder->replaceTextField()->setStringValue(replacement);
    }

    Ref<Window> window;
    Ref<TextView> text;
    Ref<TextFinder> finder = makeRef<TextFinder>();
};

// A match that is the selection itself does not count: "abc" with all of it selected finds nothing
// even with wrapping on. Without that rule, repeated Find Next would stay on the same match.
TEST(StringTextFindingTest, SearchesAroundTheSelectionAndNeverInIt)
{
    using F = StringTextFinding;
    const struct {
        const char* text;
        const char* target;
        TextRange selection;
        unsigned options;
        bool wrap;
        // A zero length means no match, and then the location is zero too.
        TextRange found;
    } cases[] = {
        {"abcabc", "abc", {0, 3}, 0, true, {3, 3}},
        {"abcabc", "abc", {3, 3}, 0, true, {0, 3}},
        {"abcabc", "abc", {3, 3}, 0, false, {0, 0}},
        {"abcabc", "abc", {0, 3}, F::Backwards, true, {3, 3}},
        {"abcabc", "abc", {3, 3}, F::Backwards, true, {0, 3}},
        {"abc", "abc", {0, 3}, 0, true, {0, 0}},
        {"xABCx", "abc", {0, 0}, 0, true, {0, 0}},
        {"xABCx", "abc", {0, 0}, F::CaseInsensitive, true, {1, 3}},
        {"abc", "", {0, 0}, 0, true, {0, 0}},
        {"ab", "abc", {0, 0}, 0, true, {0, 0}},
    };
    // For "abcabc" with {3, 3} selected, a forward search has nothing left after index 6; with
    // wrapping it starts again and returns {0, 3}, without wrapping it returns {0, 0}. An empty
    // target and a target longer than the text also give {0, 0}.
    for (const auto& c : cases) {
        const TextRange found = F::findString(QLatin1String(c.text), QLatin1String(c.target), c.selection, c.options, c.wrap);
        EXPECT_EQ(found.location, c.found.location) << c.text << " " << c.target;
        EXPECT_EQ(found.length, c.found.length) << c.text << " " << c.target;
    }
}

TEST_F(TextFinderTest, NextWrapsRoundAndPreviousWrapsBack)
{
    use(QStringLiteral("abcabc"), {0, 3});
    setFields(QStringLiteral("abc"), {});
    // The search starts after the selected {0, 3} and finds the second "abc" at 3.
    finder->findNext();
    EXPECT_EQ(text->selectedRange(), (TextRange{3, 3}));
    // Nothing follows index 6, so this call wraps to the start of the text.
    finder->findNext();
    EXPECT_EQ(text->selectedRange(), (TextRange{0, 3}));
    // Nothing precedes index 0, so searching backwards wraps to the last match.
    finder->findPrevious();
    EXPECT_EQ(text->selectedRange(), (TextRange{3, 3}));
    EXPECT_TRUE(finder->lastFindWasSuccessful());
    EXPECT_EQ(finder->statusField()->stringValue(), QString());
}

TEST_F(TextFinderTest, AMissingStringBeepsAndSaysNotFound)
{
    use(QStringLiteral("abcabc"), {0, 0});
    setFields(QStringLiteral("xyz"), {});
    // The count belongs to the application and not to this test, so only the difference from here
    // on is meaningful.
    const int beeps = Application::beepCount();
    EXPECT_FALSE(finder->find(true));
    EXPECT_EQ(Application::beepCount(), beeps + 1);
    EXPECT_EQ(finder->statusField()->stringValue(), QStringLiteral("Not found"));
    // A failed search leaves the selection where it was.
    EXPECT_EQ(text->selectedRange(), (TextRange{0, 0}));
}

TEST_F(TextFinderTest, ReplaceAllWorksFromTheEndAndCountsEachReplacement)
{
    use(QStringLiteral("aaa"), {0, 0});
    // The replacement contains the target, so inserted text must not be searched again. Three
    // matches each grow from one character to two, giving six characters and a count of 3; working
    // from the end also keeps the locations of earlier matches valid.
    setFields(QStringLiteral("a"), QStringLiteral("aa"));
    finder->replaceAll();
    EXPECT_EQ(text->string(), QStringLiteral("aaaaaa"));
    EXPECT_EQ(finder->statusField()->stringValue(), QStringLiteral("3 replaced"));
}

TEST_F(TextFinderTest, ReplaceAllInTheSelectionChangesOnlyWhatLiesWhollyInside)
{
    // The range {0, 4} covers "ab a". The first match, 0 to 2, lies inside it; the second, 3 to 5,
    // crosses its end at 4 and must stay.
    use(QStringLiteral("ab ab ab"), {0, 4});
    setFields(QStringLiteral("ab"), QStringLiteral("X"));
    // Limits the replacement to the selection. An assertion is used because with another scope the
    // results below would mean nothing.
    ASSERT_TRUE(finder->replaceAllScopeMatrix()->selectCellWithTag(43));
    finder->replaceAll();
    EXPECT_EQ(text->string(), QStringLiteral("X ab ab"));
    EXPECT_EQ(finder->statusField()->stringValue(), QStringLiteral("1 replaced"));
    // The selection shrinks with its text: "ab" became "X", one character less, so length 4
    // becomes 3.
    EXPECT_EQ(text->selectedRange(), (TextRange{0, 3}));
}

TEST_F(TextFinderTest, ReplaceAndFindReplacesTheSelectionThenMovesOn)
{
    use(QStringLiteral("cat cat"), {0, 3});
    setFields(QStringLiteral("cat"), QStringLiteral("dog"));
    // The selected "cat" is replaced first, and the search then goes on behind the new text,
    // finding the other "cat" at 4.
    finder->replaceAndFind();
    EXPECT_EQ(text->string(), QStringLiteral("dog cat"));
    EXPECT_EQ(text->selectedRange(), (TextRange{4, 3}));
}

TEST_F(TextFinderTest, WithoutATextEveryCommandBeeps)
{
    // With no first responder the finder has no text to act on, although the window is still the
    // main window.
    window->makeFirstResponder(nullptr);
    setFields(QStringLiteral("a"), QStringLiteral("b"));
    const int beeps = Application::beepCount();
    finder->findNext();
    finder->replace();
    finder->replaceAll();
    EXPECT_EQ(Application::beepCount(), beeps + 3);
}

TEST_F(TextFinderTest, TheSearchStringTravelsThroughTheFindPasteboard)
{
    Pasteboard* pasteboard = Pasteboard::named(TextFinder::FindPasteboardName);
    // Declaring the types clears the pasteboard and must come before a string is set for one of
    // them.
    pasteboard->declareTypes({NSStringPboardType}, nullptr);
    pasteboard->setString(QStringLiteral("from elsewhere"), NSStringPboardType);
    finder->loadFindStringFromPasteboard();
    EXPECT_EQ(finder->findString(), QStringLiteral("from elsewhere"));

    // The opposite direction: the finder's string is written out and replaces what the pasteboard
    // held.
    finder->setFindString(QStringLiteral("typed here"));
    finder->loadFindStringToPasteboard();
    EXPECT_EQ(pasteboard->stringForType(NSStringPboardType), QStringLiteral("typed here"));

    // The pasteboard now offers the string type with nothing in it, which is the case where
    // loading must keep the finder's current string.
    pasteboard->declareTypes({NSStringPboardType}, nullptr);
    pasteboard->setString(QString(), NSStringPboardType);
    finder->loadFindStringFromPasteboard();
    EXPECT_EQ(finder->findString(), QStringLiteral("typed here")) << "an empty string does not replace it";
}

}
