/*
 * Edits a drawing page through the page inspector and checks the page, the controls and the undo
 * list together. The usual path is to prepare the drawing directly, call load() so that the
 * controls take its values, note entries(), work a control, and then compare the page, the count
 * and the last change's name, often followed by undo and redo. The order matters, because a
 * control shows stale values until load() runs and the count must be taken after the preparations.
 * Sliders are driven in separate begin, move and end steps, so the page can be read in mid-drag.
 */
#include "DrawingPageFixture.h"
#include "app/controls/SliderDualActing.h"
#include "graphics/pictures/BackgroundImage.h"
#include "graphics/VDDefaults.h"
#include "inspectors/ViewInspector.h"
#include "platform/appkit/Color.h"
#include "platform/appkit/controls/Button.h"
#include "platform/appkit/controls/ColorWell.h"
#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QUrl>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <limits>
#include <sys/stat.h>

namespace {

// Gives each test a page with its inspector already showing; the fatal checks in SetUp keep a test
// from running without one.
class PageInspector : public DrawingPageTest {
protected:
    void SetUp() override
    {
        DrawingPageTest::SetUp();
        // The cast gives null for another kind of inspector, which the next line turns into a
        // failure before the pointer is used.
        inspector = dynamic_cast<ViewInspector*>(controller->viewInspector());
        ASSERT_TRUE(inspector && inspector->view());
        controller->loadViewInspectorForView(drawing.get());
        ASSERT_EQ(shown(), "ViewInspector");
    }
    // Reads the drawing into the controls again. Call it after changing the drawing directly, or
    // the controls keep their earlier values.
    void load() { inspector->loadInspector({}, drawing.get()); }
    QString picture()
    {
        // A small blue image. The .png suffix of the file name tells QImage which format to write,
        // and a second call overwrites the same file.
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(Qt::blue);
        const QString file = folder.filePath(QStringLiteral("paper.png"));
        EXPECT_TRUE(image.save(file));
        return file;
    }
    BackgroundImage* backgroundImage() const { return drawing->templateImage(); }
    // The files dragged onto the page button and dropped there; answers the drop's action.
    Qt::DropAction dropOnPageButton(const QStringList& files)
    {
        // Local data is enough here, because sendEvent delivers both events before it returns.
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& file : files) urls << QUrl::fromLocalFile(file);
        data.setUrls(urls);
        QWidget* button = controller->viewButton()->button();
        // Copy and move are both offered, so the action returned shows which one the button chose.
        // The enter event comes first, as in a real drag, and must be accepted whatever the files
        // are.
        QDragEnterEvent enter(QPoint(4, 4), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(button, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(4, 4), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(button, &drop);
        return drop.dropAction();
    }
    // The knob dragged to the level and released.
    static void drag(SliderDualActing* slider, float level)
    {
        // Tracking is left open after the move. The caller ends it with endTracking, which lets a
        // test look at the page between the last movement and the release.
        slider->beginTracking();
        slider->trackMovement(level, 0);
    }

    // Removed with its contents when the fixture is destroyed, so pictures, folders and pipes need
    // no clean-up.
    QTemporaryDir folder;
    ViewInspector* inspector = nullptr;
};

TEST_F(PageInspector, TheGridLadderStepsThroughItsSizesAndPastItByOne)
{
    // A size on the ladder goes to its neighbour: 4 goes down to 1 or up to 6, and 36 up to 72. A
    // size between rungs moves by one, so 10 gives 9 or 11. The ends hold, 1 going down and 255
    // going up. The two int limits must come back unchanged, since one more step would overflow a
    // signed int.
    const struct {
        int current;
        bool up;
        int next;
    } cases[] = {{4, false, 1}, {4, true, 6},      {144, true, 255}, {255, true, 255}, {255, false, 144},
                 {10, false, 9}, {10, true, 11},   {1, false, 1},    {36, true, 72},
                 {std::numeric_limits<int>::max(), true, std::numeric_limits<int>::max()},
                 {std::numeric_limits<int>::min(), false, std::numeric_limits<int>::min()}};
    for (const auto& c : cases)
        EXPECT_EQ(ViewInspector::findNextGridSize(c.current, c.up), c.next) << c.current << (c.up ? " up" : " down");
}

TEST_F(PageInspector, TheSpacingShowsInUnitsAndStepsAsOneGridChange)
{
    // With this setting the field shows 72 points as 1.0, so the next rung, 108, reads 108 / 72 =
    // 1.5.
    settings.set("RulerUnits", 0);
    drawing->setGridSpacing(72);
    document->reset();
    load();
    EXPECT_EQ(inspector->gridSizeField()->stringValue(), "1.0");
    const int before = entries();
    inspector->increaseGrid();
    EXPECT_EQ(drawing->gridSpacingRegardless(), 108);
    EXPECT_EQ(inspector->gridSizeField()->stringValue(), "1.5");
    ASSERT_EQ(entries(), before + 1);
    EXPECT_EQ(lastName(), "Grid Change");
    // One undo must bring back 72, which shows that the step was recorded with the old spacing.
    document->undoChange();
    EXPECT_EQ(drawing->gridSpacingRegardless(), 72);

    // A spacing past the page's shorter side (300 points: the grid would vanish, and snapped graphics
    // with it) or not above 0 is refused with the reason; text that is no number is refused silently.
    // Either way the field shows the spacing again and nothing is recorded.
    const struct {
        // Typed values are in units of 72 points: 4.2 makes 302.4, just past 300. 1e30 still fits
        // a float and is refused as too large, with the reason; 1e39 is beyond a float's range of
        // about 3.4e38 and counts as no number, so it is refused silently.
        const char* text;
        bool told;
    } refused[] = {{"1e30", true}, {"4.2", true}, {"-5", true}, {"0", true}, {"nan", false}, {"1e39", false}, {"abc", false}};
    for (const auto& r : refused) {
        SCOPED_TRACE(r.text);
        // Reloaded for each row, so the field starts from the page's real spacing and not from
        // what the row before left in it.
        load();
        const float spacing = drawing->gridSpacingRegardless();
        const QString shown = inspector->gridSizeField()->stringValue();
        const int recorded = entries();
        const size_t asked = presenter.questions().size();
        // An answer is queued just for the rows that should ask; the question count below then
        // proves that the silent rows put up no alert.
        if (r.told) presenter.answerAlert(1);
        type(inspector->gridSizeField(), QString::fromLatin1(r.text));
        EXPECT_EQ(drawing->gridSpacingRegardless(), spacing);
        EXPECT_EQ(inspector->gridSizeField()->stringValue(), shown);
        EXPECT_EQ(entries(), recorded);
        ASSERT_EQ(presenter.questions().size(), asked + (r.told ? 1 : 0));
        if (r.told) {
            // The limit in the message is the shorter side, 300 / 72 = 4.17, rounded to one
            // decimal. It reads the same whichever value was typed.
            EXPECT_TRUE(presenter.questions().back().message.contains(QLatin1String("4.2 in")))
                << qPrintable(presenter.questions().back().message);
        }
    }
    // 4.1 makes 295.2 points, under the limit of 300, so it goes through without a question.
    type(inspector->gridSizeField(), QStringLiteral("4.1"));
    EXPECT_FLOAT_EQ(drawing->gridSpacingRegardless(), 4.1f * 72) << "the largest that fits is taken";
}

// Dragging the grid grey changes only the well; the release sets the page's grid colour as one record.
TEST_F(PageInspector, TheGridGreyAppliesWhenTheSliderIsReleased)
{
    // Starts at black, so the 0.5 shown by the well can't be mistaken for the page's own value
    // while the knob is held.
    drawing->setGridColor(Color::calibratedWhite(0, 1));
    document->reset();
    load();
    const int before = entries();
    drag(inspector->gridGraySlider(), 0.5f);
    EXPECT_NEAR(inspector->gridColorWell()->color()->whiteComponent(), 0.5, 1e-3);
    EXPECT_NEAR(drawing->gridColor()->whiteComponent(), 0, 1e-3);
    EXPECT_EQ(entries(), before);
    inspector->gridGraySlider()->endTracking();
    EXPECT_NEAR(drawing->gridColor()->whiteComponent(), 0.5, 1e-3);
    ASSERT_EQ(entries(), before + 1);
    EXPECT_EQ(lastName(), "Grid Change");
}

TEST_F(PageInspector, TitleColourSwitchesAndSpacingAreEachOneUndoableChange)
{
    // Each value starts different from what its row will set, so done() can't be true before the
    // edit and must turn false again on undo.
    drawing->setPageTitle(QString());
    drawing->setGridVisible(false);
    drawing->setGridEnabled(false);
    drawing->setGridSpacing(10);
    document->reset();
    load();
    EXPECT_EQ(inspector->pageTitleField()->stringValue(), "");
    // Each row holds the recorded name, the edit and a test of the page. Two rows share the name
    // Page Color, for the well and the grey matrix, and three share Grid Change. The spacing row
    // expects a typed 24 to arrive as 24, not multiplied by 72 as in the ruler test above.
    const struct {
        const char* name;
        std::function<void()> act;
        std::function<bool()> done;
    } rows[] = {
        {"Page Name", [&] { type(inspector->pageTitleField(), QStringLiteral("Cover")); },
         [&] { return drawing->pageTitle() == "Cover"; }},
        {"Page Color",
         [&] {
             inspector->bgColorWell()->setColor(Color::calibratedRGB(1, 1, 0));
             inspector->bgColorWell()->sendAction();
         },
         [&] { return drawing->bgColor()->isEqual(Color::calibratedRGB(1, 1, 0).get()); }},
        {"Page Color",
         [&] {
             // The cell with tag 1 has to give a grey of one third, compared with a small
             // tolerance because the component is a rounded fraction.
             inspector->bgGrayMatrix()->selectCellWithTag(1);
             inspector->bgGrayMatrix()->sendAction();
         },
         [&] { return std::fabs(drawing->bgColor()->whiteComponent() - 1.0 / 3) < 1e-3; }},
        {"Grid Change",
         [&] {
             inspector->gridVisibleSwitch()->setState(1);
             inspector->gridVisibleSwitch()->sendAction();
         },
         [&] { return drawing->gridIsVisible(); }},
        {"Grid Change",
         [&] {
             inspector->gridSnapSwitch()->setState(1);
             inspector->gridSnapSwitch()->sendAction();
         },
         [&] { return drawing->gridIsEnabled(); }},
        {"Grid Change", [&] { type(inspector->gridSizeField(), QStringLiteral("24")); },
         [&] { return drawing->gridSpacingRegardless() == 24; }},
    };
    // Every row undoes its own change, so the next one starts from the same page. load() then
    // brings the controls back in step, since the undo went through the document.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        load();
        const int before = entries();
        row.act();
        EXPECT_TRUE(row.done());
        ASSERT_EQ(entries(), before + 1);
        EXPECT_EQ(lastName(), row.name);
        document->undoChange();
        EXPECT_FALSE(row.done());
    }
}

// The opacity slider works only on a page with a background image, and its record keeps the image's own
// opacity.
TEST_F(PageInspector, OpacityEditsTheBackgroundImageAndUndoGivesItsOwnBack)
{
    load();
    EXPECT_FALSE(inspector->dissolveSlider()->isEnabled());
    int before = entries();
    // The slider is disabled, but the handler is called directly all the same: without a
    // background image it must return without recording anything.
    inspector->dissolveSlider()->setFloatValue(0.3f);
    inspector->changeDissolve(inspector->dissolveSlider());
    EXPECT_EQ(entries(), before);

    ASSERT_TRUE(drawing->initTemplateFromFile(picture()));
    ASSERT_TRUE(backgroundImage());
    // 0.8 is put on the image itself, behind the inspector's back. After load() the slider must
    // show it, and undo must return it.
    backgroundImage()->setDissolve(0.8f);
    load();
    EXPECT_TRUE(inspector->dissolveSlider()->isEnabled());
    EXPECT_NEAR(inspector->dissolveSlider()->floatValue(), 0.8, 1e-6);
    before = entries();
    inspector->dissolveSlider()->setFloatValue(0.3f);
    inspector->changeDissolve(inspector->dissolveSlider());
    EXPECT_FLOAT_EQ(backgroundImage()->dissolve(), 0.3f);
    ASSERT_EQ(entries(), before + 1);
    EXPECT_EQ(lastName(), "Change Opacity");
    document->undoChange();
    EXPECT_FLOAT_EQ(backgroundImage()->dissolve(), 0.8f);
    document->redoChange();
    EXPECT_FLOAT_EQ(backgroundImage()->dissolve(), 0.3f);
}

// The background grey and the opacity follow their sliders while the knob is dragged; the whole drag
// is one undo step, whose undo gives back what the page had before it.
TEST_F(PageInspector, BackgroundGreyAndOpacityApplyWhileDraggedAsOneUndoStep)
{
    // The starting values, white and 0.8, are repeated in the table's last column, where each undo
    // is compared with them.
    drawing->setBgColor(Color::calibratedWhite(1, 1));
    ASSERT_TRUE(drawing->initTemplateFromFile(picture()));
    backgroundImage()->setDissolve(0.8f);
    document->reset();
    load();
    const struct {
        SliderDualActing* slider;
        const char* name;
        // Read through a function because the background colour and the opacity are replaced
        // during the drag; a value stored here would be out of date.
        std::function<float()> value;
        float before;
    } sliders[] = {
        {inspector->bgGraySlider(), "Page Color", [this] { return drawing->bgColor()->whiteComponent(); }, 1},
        {inspector->dissolveSlider(), "Change Opacity", [this] { return backgroundImage()->dissolve(); }, 0.8f},
    };
    for (const auto& s : sliders) {
        SCOPED_TRACE(s.name);
        // The number of entries before the drag, not to be confused with s.before, the page value
        // that undo must restore.
        const int before = entries();
        s.slider->beginTracking();
        // Three movements, each checked at once on the page. Recording one entry per movement
        // would show in the count taken before endTracking.
        for (float level : {0.6f, 0.4f, 0.2f}) {
            s.slider->trackMovement(level, 0);
            EXPECT_NEAR(s.value(), level, 1e-3) << "the page follows the knob";
        }
        EXPECT_EQ(entries(), before);
        s.slider->endTracking();
        EXPECT_NEAR(s.value(), 0.2, 1e-3);
        ASSERT_EQ(entries(), before + 1) << "one step for the whole drag";
        EXPECT_EQ(lastName(), s.name);
        // Undo has to go past 0.4 and 0.6 to the value before the drag, and redo has to land on
        // 0.2, the level at release.
        document->undoChange();
        EXPECT_NEAR(s.value(), s.before, 1e-3);
        document->redoChange();
        EXPECT_NEAR(s.value(), 0.2, 1e-3);
    }
    // The last opacity is also kept as a user default, apart from the document's changes.
    EXPECT_NEAR(VDGetDefaultFloatValue(QStringLiteral("TIFFLockedPercent")), 0.2, 1e-3);
}

// The first regular file dropped on the page button becomes the page's background image and the page
// inspector shows; a folder or a FIFO is passed over. The file is copied, never moved.
TEST_F(PageInspector, AFileDroppedOnThePageButtonBecomesTheBackgroundImage)
{
    ASSERT_TRUE(controller->viewButton() && controller->viewButton()->button());
    const QString pictures = folder.filePath(QStringLiteral("pictures")), pipe = folder.filePath(QStringLiteral("pipe"));
    ASSERT_TRUE(QDir().mkdir(pictures));
    // Opening a FIFO for reading normally waits for a writer, and none exists here, so code that
    // tried to load it as an image would hang the test.
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // Dropped one at a time, each leaves the page without a background image, yet the drop still
    // answers with the copy action.
    for (const QString& file : {pictures, pipe}) {
        EXPECT_EQ(dropOnPageButton({file}), Qt::CopyAction);
        EXPECT_EQ(backgroundImage(), nullptr) << file.toStdString();
    }
    // Another inspector is loaded first, so finding the page inspector afterwards is the work of
    // the drop.
    controller->loadInspector(controller->graphicInspector2());
    const QString file = picture();
    // The usable file comes last, behind the pipe and the folder, which shows that the search goes
    // on past entries it can't use.
    EXPECT_EQ(dropOnPageButton({pipe, pictures, file}), Qt::CopyAction);
    ASSERT_NE(backgroundImage(), nullptr);
    EXPECT_EQ(shown(), "ViewInspector");
    // The drop offered a move as well, so the source file must be seen to survive.
    EXPECT_TRUE(QFile::exists(file));
}

}
