#include "tests/support/WindowTestEnvironment.h"
#include "platform/appkit/views/NiftyMatrix.h"
#include "platform/appkit/views/Window.h"
#include "tests/support/ChildTestRun.h"
#include <QLabel>
#include <QWidget>

namespace {

class NiftyMatrixTest : public ScriptedAppTest {
protected:
    void SetUp() override
    {
        ScriptedAppTest::SetUp();
        window = makeKeyWindow(200, 200);
        list = makeRef<NiftyMatrix>(NSMakeRect(10, 10, 60, 120), NSRadioModeMatrix, 6);
        std::vector<int> tags;
        QStringList titles;
        for (int row = 0; row < 6; ++row) {
            tags.push_back(row);
            titles << QString::number(row);
        }
        list->setTags(tags);
        list->setTitles(titles);
        window->contentView()->addSubview(list);
        list->setCellDidMove([this](NiftyMatrix*) { ++notices; });
    }
    std::vector<int> tags()
    {
        std::vector<int> order;
        for (int row = 0; row < list->numberOfRows(); ++row)
            order.push_back(list->cellAt(row, 0)->tag);
        return order;
    }
    NSPoint centreOfRow(int row) const
    {
        const NSRect cell = list->cellFrameAt(row, 0);
        return list->convertPointToView(NSMakePoint(NSMidX(cell), NSMidY(cell)), nullptr);
    }
    void drag(NSPoint from, NSPoint to, unsigned flags)
    {
        script.mouse(NSLeftMouseDragged, window->windowNumber(), to, 1.1, flags);
        script.mouse(NSLeftMouseUp, window->windowNumber(), to, 1.2, flags);
        list->mouseDown(Event::mouseEventWithType(NSLeftMouseDown, from, flags, 1, window->windowNumber()).get());
        script.clear();
    }

    Ref<Window> window;
    Ref<NiftyMatrix> list;
    int notices = 0;
};

TEST_F(NiftyMatrixTest, AControlDragMovesARowAndTheRowsBetweenSlideAlong)
{
    drag(centreOfRow(2), centreOfRow(5), NSControlKeyMask);
    EXPECT_EQ(tags(), std::vector<int>({0, 1, 3, 4, 5, 2}));
    EXPECT_EQ(list->selectedRow(), 5) << "the dragged row stays selected at its new place";
    EXPECT_EQ(list->cellAt(5, 0)->title, QStringLiteral("2"));
    EXPECT_EQ(notices, 1);

    // Let go beside the list and far above it: the row's frame stays inside, at the top.
    drag(centreOfRow(4), NSMakePoint(150, 190), NSControlKeyMask);
    EXPECT_EQ(tags(), std::vector<int>({5, 0, 1, 3, 4, 2}));
    EXPECT_EQ(notices, 2);

    drag(centreOfRow(1), centreOfRow(1), NSControlKeyMask);
    EXPECT_EQ(notices, 2) << "a row let go where it was moves nothing";
}

TEST_F(NiftyMatrixTest, APlainPressSelectsTheRowAndSendsTheActionWithoutMovingIt)
{
    struct Target : Responder {
        int actions = 0;
        Target() { addAction(QStringLiteral("picked"), [this](Object*) { ++actions; }); }
    } target;
    list->setTarget(&target);
    list->setAction(QStringLiteral("picked"));
    drag(centreOfRow(1), centreOfRow(4), 0);
    EXPECT_EQ(tags(), std::vector<int>({0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(list->selectedRow(), 1);
    EXPECT_EQ(target.actions, 1);
    EXPECT_EQ(notices, 0);
}


// While a row is dragged the list shows, over the list as it was, the row's place as an empty slot and
// the row itself under the pointer, at any screen scale: the grab of the list has two pixels a point at
// a factor of 2. The test runs itself again in a process of its own at that factor.
TEST_F(NiftyMatrixTest, TheDraggedRowShowsUnderThePointerAtEveryScreenScale)
{
    QWidget* buttons = list->widget();
    ASSERT_TRUE(buttons);
    // The list as the press leaves it, the pressed row selected.
    list->selectCellAt(2, 0);
    const QImage before = buttons->grab().toImage();
    const double ratio = before.devicePixelRatio();
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
        ASSERT_EQ(ratio, 2) << "the list is drawn at the screen's scale";
    }
    // A row's pixels in an image of the list at the screen's ratio.
    auto rowOf = [&](const QImage& image, int row) {
        const NSRect frame = list->cellFrameAt(row, 0);
        const double top = NSMaxY(list->bounds()) - NSMaxY(frame);
        return image.copy(QRectF(0, top * ratio, frame.size.width * ratio, frame.size.height * ratio).toRect())
            .convertToFormat(QImage::Format_RGB32);
    };
    QImage shown;
    QSize shownSize;
    script.at(1.15, [&] {
        if (auto* feedback = buttons->findChild<QLabel*>(); feedback && feedback->isVisible()) {
            shown = feedback->pixmap().toImage();
            shownSize = feedback->size();
        }
    });
    drag(centreOfRow(2), centreOfRow(4), NSControlKeyMask);
    ASSERT_FALSE(shown.isNull()) << "the drag showed the list";
    EXPECT_EQ(shownSize, buttons->size()) << "over the list, at its size";
    EXPECT_EQ(shown.devicePixelRatio(), ratio);
    EXPECT_TRUE(rowOf(shown, 4) == rowOf(before, 2)) << "the row under the pointer";
    const QImage slot = rowOf(shown, 2);
    EXPECT_NEAR(qGray(slot.pixel(slot.width() / 2, slot.height() / 2)), 43, 3) << "its place an empty slot";
    EXPECT_TRUE(rowOf(shown, 0) == rowOf(before, 0)) << "the rows above it as they were";

    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        return;
    const ChildTestRun child = runTestInChild(QStringLiteral("NiftyMatrixTest.TheDraggedRowShowsUnderThePointerAtEveryScreenScale"),
                                              {{QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2")}});
    EXPECT_TRUE(child.passed()) << child.output.constData() << child.errors.constData();
}

}
