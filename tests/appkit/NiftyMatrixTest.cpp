#include "tests/support/WindowTestEnvironment.h"
#include "platform/appkit/views/NiftyMatrix.h"
#include "platform/appkit/views/Window.h"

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

}
