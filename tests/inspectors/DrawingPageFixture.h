/*
 * Sets up a drawing page under the inspector panel and offers helpers to add graphics, select
 * them, type into fields and read the document's changes. SetUp stores the ruler unit, makes the
 * page, puts it in the window and gives it to the controller. TearDown undoes the link before the
 * base class cleans up.
 */
#pragma once
#include "InspectorPanelFixture.h"
#include "canvas/page/GraphicViewVorlanDesign.h"
#include "canvas/undo/Change.h"
#include "platform/appkit/controls/TextField.h"
#include "platform/appkit/text/TextEditingEnd.h"
#include "tests/support/FakeServices.h"

// The inspector panel over a drawing page (400 x 300, lengths in points) in the panel test's window.
class DrawingPageTest : public InspectorPanelTest {
protected:
    void SetUp() override
    {
        InspectorPanelTest::SetUp();
        settings.set("RulerUnits", 2);
        drawing = makeRef<GraphicViewVorlanDesign>(NSMakeRect(0, 0, 400, 300));
        window->contentView()->addSubview(drawing);
        controller->setGraphicView(drawing.get());
    }
    void TearDown() override
    {
        // The controller was given a plain pointer to the page, so it is cleared while the page
        // still exists.
        controller->setGraphicView(nullptr);
        InspectorPanelTest::TearDown();
    }
    // A graphic of the class on the drawing page.
    template <class T>
    Ref<T> addTo(NSRect bounds)
    {
        Ref<T> graphic = Graphic::make<T>();
        graphic->setBounds(bounds);
        drawing->insertIntoGlist(graphic.get(), 0);
        return graphic;
    }
    void selectOnDrawing(const QList<Graphic*>& graphics)
    {
        // Old selections are cleared first, and getSelection comes last so that the page gathers
        // the graphics just selected.
        for (const Ref<Graphic>& graphic : drawing->glist()) graphic->deselect();
        for (Graphic* graphic : graphics) graphic->select();
        drawing->getSelection();
    }
    static void type(TextField* field, const QString& text)
    {
        field->setStringValue(text);
        field->textDidEndEditing(NSReturnTextMovement);
    }
    int entries() const { return document->numberOfDoneChanges(); }
    // With no change to name, the result is a null string.
    QString lastName() const { return document->lastChange() ? document->lastChange()->changeName() : QString(); }

    TestSettings settings;
    Ref<GraphicViewVorlanDesign> drawing;
};
