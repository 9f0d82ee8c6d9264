#include "MainMenuFixture.h"
#include <functional>

namespace {

class ArrangeMenu : public MainMenuFixture {
protected:
    void SetUp() override
    {
        MainMenuFixture::SetUp();
        for (float x : {100, 200, 300, 400}) shapes.append(addRectangle(x));
    }
    void TearDown() override
    {
        document->clean();
        MainMenuFixture::TearDown();
    }

    void pressFunctionKey(char16_t key, unsigned flags) { press(QString(QChar(key)), flags | NSFunctionKeyMask); }
    void select(std::initializer_list<int> indices)
    {
        page->deselectAll(page);
        for (int i : indices) shapes[i]->select();
        page->getSelection();
    }
    QString undoTitle() const
    {
        Menu::validateItem(item("undoChange"));
        return item("undoChange")->title();
    }

    QList<Ref<Graphic>> shapes;
};

TEST_F(ArrangeMenu, KeysBringToFrontSendToBackLockAndUnlock)
{
    select({3});  // the last placed, in front
    pressFunctionKey(NSPageDownFunctionKey, NSCommandKeyMask | NSShiftKeyMask);
    EXPECT_EQ(page->indexOfGraphic(shapes[3].get()), 3);
    EXPECT_EQ(undoTitle(), "Undo Send To Back");
    pressFunctionKey(NSPageUpFunctionKey, NSCommandKeyMask | NSShiftKeyMask);
    EXPECT_EQ(page->indexOfGraphic(shapes[3].get()), 0);
    EXPECT_EQ(undoTitle(), "Undo Bring to Front");

    select({1, 2});
    press(QStringLiteral("l"), NSCommandKeyMask);
    EXPECT_TRUE(shapes[1]->isLocked() && shapes[2]->isLocked());
    EXPECT_EQ(undoTitle(), "Undo Lock");
    EXPECT_FALSE(Menu::validateItem(item("lock"))) << "nothing is selected any more";
    press(QStringLiteral("L"), NSCommandKeyMask | NSShiftKeyMask);
    EXPECT_FALSE(shapes[1]->isLocked() || shapes[2]->isLocked());
    EXPECT_EQ(undoTitle(), "Undo Unlock");
    EXPECT_FALSE(Menu::validateItem(item("unlock")));
}

TEST_F(ArrangeMenu, EditsOutsideTheUndoListMarkTheDocumentEdited)
{
    const std::pair<const char*, std::function<void()>> edits[] = {
        {"bring closer", [&] { Menu::performActionForItem(item("bringCloser")); }},
        {"send further", [&] { Menu::performActionForItem(item("sendFurther")); }},
        {"align left edges", [&] { Menu::performActionForItem(item("alignLeftEdges")); }},
        {"align top edges", [&] { Menu::performActionForItem(item("alignTopEdges")); }},
        {"align vertical centres", [&] { Menu::performActionForItem(item("alignVerticalCenters")); }},
        {"natural aspect ratio", [&] { Menu::performActionForItem(item("changeAspectRatio")); }},
        {"radius", [&] { page->takeRadiusValueFrom(12); }},
        {"rotation", [&] { page->takeRotationValueFrom(15); }},
        {"new layer", [&] { page->addLayer(QStringLiteral("Layer"), page->selectedGraphics()); }},
        {"hide layer", [&] { page->hideLayer(0); }},
        {"lock layer", [&] { page->lockLayer(0); }},
        {"rename layer", [&] { page->changeName(QStringLiteral("Base"), 0); }},
    };
    // The middle two of the four, which every command can move.
    for (const auto& [name, edit] : edits) {
        page->showLayer(0);
        page->unlockLayer(0);
        select({1, 2});
        document->clean();
        ASSERT_FALSE(document->window()->isDocumentEdited());
        const int done = document->numberOfDoneChanges();
        edit();
        EXPECT_EQ(document->numberOfDoneChanges(), done) << name << " makes no record";
        EXPECT_TRUE(document->window()->isDocumentEdited()) << name;
    }
}

} // namespace
