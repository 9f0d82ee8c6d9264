#pragma once
#include "app/documents/DocumentGravix.h"
#include "canvas/page/GraphicViewGravix.h"
#include "canvas/undo/Change.h"
#include "graphics/shapes/Rectangle.h"
#include "inspectors/GravixController.h"
#include "platform/appkit/Workspace.h"
#include "platform/foundation/Resources.h"
#include "tests/app/AppTestSupport.h"
#include <QUrl>

// The application fixture with the inspector controller and one new document on screen whose current
// page the tests fill, over the built-in resources of the source tree. Opened addresses are recorded.
class LinkFixture : public DocumentsAppTest {
protected:
    void SetUp() override
    {
        Resources::setBuiltInDirectory(QStringLiteral(QUILLO_SOURCE_DIR "/resources"));
        DocumentsAppTest::SetUp();
        if (HasFatalFailure())
            return;
        controller = makeRef<GravixController>();
        app->setInspector(controller.get());
        Workspace::setURLOpener([this](const QUrl& url) {
            opened << url.toString();
            return true;
        });
        document = DocumentGravix::newDocument();
        page = document->currentPage();
        controller->setGraphicView(page);
    }

    void TearDown() override
    {
        Workspace::setURLOpener({});
        closeAllDocuments();
        document = nullptr;
        if (controller) {
            controller->flushInspectors();
            app->setInspector(nullptr);
            controller = nullptr;
        }
        DocumentsAppTest::TearDown();
    }

    // A rectangle on the current page, in front of those placed before.
    Ref<Graphic> rectangle(float x, float y, float w = 100, float h = 80)
    {
        Ref<Graphic> graphic = Graphic::make<Rectangle>();
        graphic->setBounds(NSMakeRect(x, y, w, h));
        page->insertGraphic(graphic.get());
        return graphic;
    }
    void select(const QList<Graphic*>& graphics)
    {
        page->deselectAll(nullptr);
        for (Graphic* graphic : graphics) graphic->select();
        page->getSelection();
    }
    QString lastChangeName() const
    {
        Change* change = document->lastChange();
        return change ? change->changeName() : QString();
    }
    int doneChanges() const { return document->numberOfDoneChanges(); }

    Ref<GravixController> controller;
    Ref<DocumentGravix> document;
    GraphicViewGravix* page = nullptr;
    QStringList opened;
};
