#include "ConsoleAppTest.h"
#include "app/panels/TextFinder.h"
#include "platform/appkit/menus/KeyEquivalent.h"
#include "platform/appkit/menus/Menu.h"
#include <QFile>
#include <functional>

namespace {

// Printing the console's output and a code window through the print panel to a file, judged by
// Ghostscript; and the keys a code window takes before the main menu.
class ConsolePrinting : public ConsoleAppTest {
protected:
    // Presses the item of the main menu's Print... on the key window, answered with a file.
    QByteArray printThroughTheMenu(Window* window, const QString& name)
    {
        window->makeKeyAndOrderFront();
        presenter.answerPrintPanel(PrintPanelAnswer::toFileAt(path(name)));
        MenuItem* print = app->mainMenu()->itemWithAction(QStringLiteral("printDocument"));
        EXPECT_TRUE(print && Menu::validateItem(print));
        if (print) Menu::performActionForItem(print);
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static GhostscriptRunner::Result render(const QByteArray& postScript)
    {
        GhostscriptRunner::Options options;
        options.device = QStringLiteral("png16m");
        options.pageSize = QSize(612, 792);
        return GhostscriptRunner(options).run(postScript);
    }
    // The rectangle (top-left origin, pixels at 72 dpi) of the page's pixels that pass the test.
    static QRect extentOf(const QImage& page, const std::function<bool(QRgb)>& test)
    {
        QRect found;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if (test(page.pixel(x, y))) found |= QRect(x, y, 1, 1);
        return found;
    }
};

TEST_F(ConsolePrinting, TheOutputPrintsTheBoxTheCodeDrew)
{
    if (!hasGhostscript()) GTEST_SKIP() << "Ghostscript is not installed";
    ASSERT_TRUE(app->loadMainMenu());
    ZadDocument* code = console->newWindow();
    code->setText(QStringLiteral("0 0 1 setrgbcolor 100 200 150 80 rectfill\n"));
    code->execute();
    const QByteArray printed = printThroughTheMenu(console->outputWindow(), QStringLiteral("output.ps"));
    ASSERT_TRUE(printed.startsWith("%!PS-Adobe")) << printed.left(40).toStdString();
    const GhostscriptRunner::Result result = render(printed);
    ASSERT_TRUE(result.succeeded()) << result.standardOutput.right(600).toStdString() << result.standardError.toStdString();
    ASSERT_GE(result.pages.size(), 1);
    // The box the code drew is on exactly one of the printed pages, whole and in its proportions.
    // (The output view is paper-sized and prints on as many sheets as its frame needs.)
    QRect blue;
    int pagesWithBlue = 0;
    for (const QImage& page : result.pages) {
        const QRect here = extentOf(page, [](QRgb p) { return qBlue(p) > 150 && qRed(p) < 100 && qGreen(p) < 100; });
        if (!here.isEmpty()) { blue = here; ++pagesWithBlue; }
    }
    ASSERT_EQ(pagesWithBlue, 1) << "the drawn box is on one page";
    EXPECT_NEAR(double(blue.width()) / blue.height(), 150.0 / 80.0, 0.1);
    EXPECT_GT(blue.width(), 100);
}

// The code prints as text a printer's interpreter runs (no screen-only smoothing operator), and the
// selection being edited is not printed.
TEST_F(ConsolePrinting, ACodeWindowPrintsItsTextOnOnePage)
{
    if (!hasGhostscript()) GTEST_SKIP() << "Ghostscript is not installed";
    ASSERT_TRUE(app->loadMainMenu());
    ZadDocument* code = console->newWindow();
    code->setText(QStringLiteral("1 2 add\n3 4 mul\n5 6 sub\n"));
    code->makeDocFirstResponder();
    code->textView()->setSelectedRange({0, int(code->text().size())});
    const QByteArray printed = printThroughTheMenu(code->window(), QStringLiteral("code.ps"));
    ASSERT_TRUE(printed.startsWith("%!PS-Adobe")) << printed.left(40).toStdString();
    const GhostscriptRunner::Result result = render(printed);
    ASSERT_TRUE(result.succeeded()) << result.standardOutput.right(600).toStdString() << result.standardError.toStdString();
    ASSERT_EQ(result.pages.size(), 1);
    const QRect ink = extentOf(result.pages.front(), [](QRgb p) { return qGray(p) < 128; });
    ASSERT_FALSE(ink.isEmpty()) << "the text is on the page";
    // Three lines of the code from the top margin down, not what the code itself would draw at 72 72.
    EXPECT_GE(ink.top(), 24 - 1);
    EXPECT_LT(ink.top(), 24 + 20);
    EXPECT_LT(ink.height(), 70);
    EXPECT_LT(ink.bottom(), 792 - 100);
    int selectionGrey = 0;
    for (int y = 0; y < result.pages.front().height(); ++y)
        for (int x = 0; x < result.pages.front().width(); ++x)
            selectionGrey += qAbs(qGray(result.pages.front().pixel(x, y)) - 191) <= 2;
    EXPECT_LT(selectionGrey, 100) << "the selection's grey is not printed";
}

// Code that is itself PostScript (a "%!" comment line, a string in parentheses) prints as its text.
TEST_F(ConsolePrinting, ACodeWindowWithACommentAndAStringPrints)
{
    if (!hasGhostscript()) GTEST_SKIP() << "Ghostscript is not installed";
    ASSERT_TRUE(app->loadMainMenu());
    ZadDocument* code = console->newWindow();
    code->setText(QStringLiteral("%!PS\n/Helvetica findfont 12 scalefont setfont\n72 72 moveto (hello) show\n"));
    const QByteArray printed = printThroughTheMenu(code->window(), QStringLiteral("code-with-string.ps"));
    ASSERT_TRUE(printed.startsWith("%!PS-Adobe")) << printed.left(40).toStdString();
    const GhostscriptRunner::Result result = render(printed);
    ASSERT_TRUE(result.succeeded()) << result.standardOutput.right(600).toStdString() << result.standardError.toStdString();
    ASSERT_EQ(result.pages.size(), 1);
    const QRect ink = extentOf(result.pages.front(), [](QRgb p) { return qGray(p) < 128; });
    ASSERT_FALSE(ink.isEmpty()) << "the text is on the page";
    // Three lines of the code from the top margin down, not what the code itself would draw at 72 72.
    EXPECT_GE(ink.top(), 24 - 1);
    EXPECT_LT(ink.top(), 24 + 20);
    EXPECT_LT(ink.height(), 70);
    EXPECT_LT(ink.bottom(), 792 - 100);
}

// A code window offers its keys to its text first: Ctrl+A selects the code even where the main menu
// gives the key to another command.
TEST_F(ConsolePrinting, ACodeWindowsTextTakesItsKeysBeforeTheMainMenu)
{
    struct Recorder : Responder {
        int heard = 0;
        Recorder() { addAction(QStringLiteral("somethingElse"), [this](Object*) { ++heard; }); }
    };
    Ref<Recorder> recorder = makeRef<Recorder>();
    Ref<Menu> menu = makeRef<Menu>(QStringLiteral("Main"));
    Ref<MenuItem> other = makeRef<MenuItem>(QStringLiteral("Something Else"), QStringLiteral("somethingElse"),
                                            KeyEquivalent::fromText(QStringLiteral("Ctrl+A")));
    other->setTarget(recorder.get());
    Ref<MenuItem> copy = makeRef<MenuItem>(QStringLiteral("Also Else"), QStringLiteral("somethingElse"),
                                           KeyEquivalent::fromText(QStringLiteral("Ctrl+G")));
    copy->setTarget(recorder.get());
    menu->addItem(other);
    menu->addItem(copy);
    app->setMainMenu(menu);

    ZadDocument* code = console->newWindow();
    code->setText(QStringLiteral("1 2 add"));
    code->window()->makeKeyAndOrderFront();
    code->makeDocFirstResponder();
    code->textView()->setSelectedRange({0, 0});
    auto key = [&](const QString& character) {
        app->postEvent(Event::keyEventWithType(NSKeyDown, {}, NSCommandKeyMask, 0, code->window()->windowNumber(), character, character), false);
        app->dispatchQueuedEvents();
    };
    key(QStringLiteral("a"));
    EXPECT_EQ(code->textView()->selectedRange(), (TextRange{0, 7}));
    EXPECT_EQ(recorder->heard, 0);
    key(QStringLiteral("g"));
    EXPECT_EQ(recorder->heard, 1) << "a key the text does not take goes on to the menu";
    app->setMainMenu(nullptr);
}

// Use Selection for Find and Jump to Selection work in a code window from the main menu.
TEST_F(ConsolePrinting, UseSelectionForFindInACodeWindowGivesTheFinderTheSelectedCode)
{
    ASSERT_TRUE(app->loadMainMenu());
    ZadDocument* code = console->newWindow();
    code->setText(QStringLiteral("newpath 10 10 moveto stroke"));
    code->window()->makeKeyAndOrderFront();
    code->makeDocFirstResponder();
    code->textView()->setSelectedRange({8, 5});
    MenuItem* use = app->mainMenu()->itemWithAction(QStringLiteral("enterSelection"));
    ASSERT_TRUE(use);
    EXPECT_EQ(use->keyEquivalent(), KeyEquivalent::fromText(QStringLiteral("Ctrl+E")));
    ASSERT_TRUE(Menu::validateItem(use));
    Menu::performActionForItem(use);
    EXPECT_EQ(TextFinder::sharedInstance().findString(), QStringLiteral("10 10"));
}

}
