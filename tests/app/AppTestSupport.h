#pragma once
#include "app/AppGravix.h"
#include "app/documents/ApplicationDocument.h"
#include "app/DefaultsQL.h"
#include "app/documents/DocumentVorlanDesign.h"
#include "app/QuilloApplication.h"
#include "platform/appkit/events/EventClock.h"
#include "platform/appkit/events/EventQueue.h"
#include "platform/appkit/events/RunLoop.h"
#include "platform/appkit/presenters/ScriptedPresenter.h"
#include "platform/appkit/views/WindowDelegate.h"
#include "platform/foundation/UserDefaults.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

class Window;

// The Qt application of the test program: the program's own, so that its exception reporting is the one
// under test; made once under the offscreen platform.
inline QuilloApplication* appTestApplication()
{
    static QuilloApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "test_app";
        static char* argv[] = {name, nullptr};
        return new QuilloApplication(argc, argv);
    }();
    return app;
}

// A document window for the application's questions: its answers are set by the test, and it counts
// what it is asked.
class FakeDocument : public WindowDelegate, public ApplicationDocument {
public:
    explicit FakeDocument(bool edited = false);
    ~FakeDocument() override;

    bool isEdited() const override { return edited; }
    bool hasFile() const override { return withFile; }
    bool anyPageHasGraphics() const override { return withGraphics; }
    const Class* currentGraphic() const override { return tool; }
    Ref<Object> currentToolCursor() const override { return toolCursor; }
    void selectArrowTool() override { tool = nullptr; }
    void resetCursor() override { ++resetCursorCount; }
    bool isEditingText() const override { return editingText; }
    float viewZoom() const override { return zoom; }
    int currentLayerNumber() const override { return layer; }
    void save() override { ++saveCount; }

    // The document's save question: answers as the test says, and counts that it was asked.
    bool windowShouldClose(Window*) override
    {
        ++askedToClose;
        return mayClose;
    }

    Ref<Window> window;
    bool edited;
    bool withFile = false;
    bool withGraphics = true;
    const Class* tool = nullptr;
    Ref<Object> toolCursor;
    bool editingText = false;
    float zoom = 1;
    int layer = 0;
    bool mayClose = true;
    int askedToClose = 0;
    int resetCursorCount = 0;
    int saveCount = 0;
};

// A test with the product's application object over a fresh settings store, and folders of its own for
// the user's data, the local library and the temporary folder. Alerts go to a scripted presenter.
class AppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        appTestApplication();
        ASSERT_TRUE(root.isValid());
        for (const char* folder : {"config", "data", "runtime", "tmp", "local"}) ASSERT_TRUE(QDir(root.path()).mkdir(folder));
        qputenv("QUILLO_CONFIG_HOME", path("config").toUtf8());
        qputenv("XDG_DATA_HOME", path("data").toUtf8());
        qputenv("XDG_RUNTIME_DIR", path("runtime").toUtf8());
        qputenv("TMPDIR", path("tmp").toUtf8());
        qputenv("QUILLO_LOCAL_LIBRARY", path("local").toUtf8());
        UserDefaults::resetStandardUserDefaults();
        EventClock::shared().useFakeTime(0);
        EventQueue::shared().reset();
        RunLoop::current().reset();
        Presenter::setCurrent(&presenter);
        // As the program does: the settings are registered once the application exists.
        app = std::make_unique<AppGravix>();
        DefaultsQL::registerDefaults(UserDefaults::standardUserDefaults());
    }

    void TearDown() override
    {
        EXPECT_EQ(presenter.unusedAnswers(), 0u) << "scripted answers were never asked for";
        documents.clear();
        app.reset();
        Presenter::setCurrent(nullptr);
        EventQueue::shared().reset();
        RunLoop::current().reset();
        EventClock::shared().useSystemTime();
        UserDefaults::resetStandardUserDefaults();
    }

    QString path(const QString& name) const { return QDir(root.path()).filePath(name); }

    // A document window on screen, made key and main.
    FakeDocument& openDocument(bool edited = false);

    QTemporaryDir root;
    ScriptedPresenter presenter;
    std::unique_ptr<AppGravix> app;
    std::vector<std::unique_ptr<FakeDocument>> documents;
};

// An application test over real documents: every document still open at the end is closed and released
// before the application goes.
class DocumentsAppTest : public AppTest {
protected:
    void TearDown() override
    {
        closeAllDocuments();
        AppTest::TearDown();
    }

    static void closeAllDocuments()
    {
        const QList<Ref<DocumentVorlanDesign>> open = DocumentVorlanDesign::openDocuments();
        for (const Ref<DocumentVorlanDesign>& document : open) document->close();
        DocumentVorlanDesign::releaseClosedDocuments();
    }
};
