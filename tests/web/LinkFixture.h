#pragma once
#include "app/AppGravix.h"
#include "app/DefaultsQL.h"
#include "app/documents/DocumentGravix.h"
#include "canvas/GraphicViewGravix.h"
#include "canvas/undo/Change.h"
#include "graphics/Rectangle.h"
#include "inspectors/GravixController.h"
#include "platform/appkit/Workspace.h"
#include "platform/appkit/events/EventClock.h"
#include "platform/appkit/events/EventQueue.h"
#include "platform/appkit/events/RunLoop.h"
#include "platform/appkit/presenters/ScriptedPresenter.h"
#include "platform/foundation/Resources.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/web/WebTestApp.h"
#include <QDir>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

// The program's application with the inspector controller, over private settings and folders, and one
// new document on screen whose current page the tests fill. Opened addresses are recorded; time is fake.
class LinkFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        webTestApp();
        Resources::setBuiltInDirectory(QStringLiteral(QUILLO_SOURCE_DIR "/resources"));
        ASSERT_TRUE(root.isValid());
        for (const char* folder : {"config", "data", "runtime", "tmp"}) ASSERT_TRUE(QDir(root.path()).mkdir(folder));
        qputenv("QUILLO_CONFIG_HOME", path("config").toUtf8());
        qputenv("XDG_DATA_HOME", path("data").toUtf8());
        qputenv("XDG_RUNTIME_DIR", path("runtime").toUtf8());
        qputenv("TMPDIR", path("tmp").toUtf8());
        UserDefaults::resetStandardUserDefaults();
        EventClock::shared().useFakeTime(0);
        EventQueue::shared().reset();
        RunLoop::current().reset();
        Presenter::setCurrent(&presenter);
        app = std::make_unique<AppGravix>();
        DefaultsQL::registerDefaults(UserDefaults::standardUserDefaults());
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
        const QList<Ref<DocumentVorlanDesign>> open = DocumentVorlanDesign::openDocuments();
        for (const Ref<DocumentVorlanDesign>& each : open) each->close();
        DocumentVorlanDesign::releaseClosedDocuments();
        document = nullptr;
        controller->flushInspectors();
        app->setInspector(nullptr);
        controller = nullptr;
        app.reset();
        Presenter::setCurrent(nullptr);
        EventQueue::shared().reset();
        RunLoop::current().reset();
        EventClock::shared().useSystemTime();
        UserDefaults::resetStandardUserDefaults();
    }

    QString path(const char* name) const { return QDir(root.path()).filePath(QString::fromLatin1(name)); }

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

    QTemporaryDir root;
    ScriptedPresenter presenter;
    std::unique_ptr<AppGravix> app;
    Ref<GravixController> controller;
    Ref<DocumentGravix> document;
    GraphicViewGravix* page = nullptr;
    QStringList opened;
};
