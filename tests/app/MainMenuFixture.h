/*
 * Opens a new document in a key window with the main menu loaded, and lets tests find menu items
 * by action, validate them and send keys through the application's event queue. The base SetUp has
 * to run first because it provides the application that loads the menu.
 */
#pragma once
#include "AppTestSupport.h"
#include "app/documents/DocumentGravix.h"
#include "canvas/page/GraphicViewGravix.h"
#include "graphics/shapes/Rectangle.h"
#include "platform/appkit/menus/Menu.h"
#include "platform/appkit/views/Window.h"

// A document window with the main menu loaded, whose keys and items the tests press.
class MainMenuFixture : public DocumentsAppTest {
protected:
    void SetUp() override
    {
        DocumentsAppTest::SetUp();
        ASSERT_TRUE(app->loadMainMenu());
        document = DocumentGravix::newDocument();
        ASSERT_TRUE(document && document->window());
        document->window()->makeKeyAndOrderFront();
        page = document->view();
    }
    void TearDown() override
    {
        // Lets go of the document before the base class's TearDown runs.
        document = nullptr;
        DocumentsAppTest::TearDown();
    }

    MenuItem* item(const char* action) const { return app->mainMenu()->itemWithAction(QString::fromLatin1(action)); }
    // What a menu shows of the item: validated, then enabled or not.
    bool enabled(const char* action) const
    {
        MenuItem* found = item(action);
        // A missing item counts as disabled, so a wrong action name shows up as false.
        return found && Menu::validateItem(found);
    }
    void press(const QString& key, unsigned flags)
    {
        // Posting only queues the event; the dispatch that follows delivers it, so its effects are
        // in place when press returns.
        app->postEvent(Event::keyEventWithType(NSKeyDown, {}, flags, 0, document->window()->windowNumber(), key, key), false);
        app->dispatchQueuedEvents();
    }
    Ref<Graphic> addRectangle(float x)
    {
        Ref<Graphic> shape = Graphic::make<Rectangle>();
        shape->setBounds(NSMakeRect(x, 100, 50, 40));
        page->placeGraphic(shape.get());
        return shape;
    }

    Ref<DocumentGravix> document;
    // A plain pointer taken from the document in SetUp, so it is good only while the document
    // keeps that view.
    GraphicViewVorlanDesign* page = nullptr;
};
