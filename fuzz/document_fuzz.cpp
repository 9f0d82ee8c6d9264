// Feeds arbitrary bytes to the document reader, as if they were a document file opened by the user:
// the stream, the print settings, the pages with their graphics, layers, guides and web settings.
// Damage must end in a refused document, nothing worse. A document that opens is used as the user
// would: its window is made and its page displayed, and it is written again.
#include "app/AppGravix.h"
#include "app/DefaultsQL.h"
#include "app/documents/DocumentGravix.h"
#include "app/QuilloApplication.h"
#include "app/tools/ToolManager.h"
#include "platform/appkit/events/ModalSession.h"
#include "platform/appkit/presenters/Presenter.h"
#include "platform/appkit/views/Window.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/UserDefaults.h"
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QTemporaryDir>
#include <QtGlobal>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// Answers every alert with its default button and cancels every panel, so that nothing waits.
class AnsweringPresenter : public Presenter {
protected:
    int presentAlert(const AlertRequest&) override { return NSAlertDefaultReturn; }
    PanelAnswer presentOpenPanel(const OpenPanelRequest&) override { return PanelAnswer::cancelled(); }
    PanelAnswer presentSavePanel(const SavePanelRequest&) override { return PanelAnswer::cancelled(); }
    int presentModal(Window*) override { return NSRunAbortedResponse; }
};

// The program's application object under the offscreen platform, over folders of its own.
class Program {
public:
    Program()
    {
        qInstallMessageHandler(quiet);
        qputenv("QT_QPA_PLATFORM", "offscreen");
        for (const char* folder : {"config", "data", "runtime", "tmp", "local"})
            QDir(root_.path()).mkdir(QString::fromLatin1(folder));
        qputenv("QUILLO_CONFIG_HOME", path("config"));
        qputenv("XDG_DATA_HOME", path("data"));
        qputenv("XDG_RUNTIME_DIR", path("runtime"));
        qputenv("TMPDIR", path("tmp"));
        qputenv("QUILLO_LOCAL_LIBRARY", path("local"));
        static int argc = 1;
        static char name[] = "document_fuzz";
        static char* argv[] = {name, nullptr};
        qt_ = std::make_unique<QuilloApplication>(argc, argv);
        UserDefaults::resetStandardUserDefaults();
        DefaultsQL::registerDefaults(UserDefaults::standardUserDefaults());
        Presenter::setCurrent(&presenter_);
        app_ = std::make_unique<AppGravix>();
        // The tool bundles load as at launch, so that documents holding their graphics (stars) open.
        ToolManager::sharedInstance();
    }

private:
    QByteArray path(const char* folder) const { return QDir(root_.path()).filePath(QString::fromLatin1(folder)).toUtf8(); }

    QTemporaryDir root_;
    AnsweringPresenter presenter_;
    std::unique_ptr<QuilloApplication> qt_;
    std::unique_ptr<AppGravix> app_;
};

void use(DocumentGravix& document)
{
    if (Window* window = document.window()) {
        window->makeKeyAndOrderFront();
        window->display();
    }
    Archiver coder;
    document.coreSave(coder);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Program* program = new Program();
    (void)program;
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        if (Ref<DocumentGravix> document = DocumentGravix::newFromStream(bytes)) {
            use(*document);
            document->close();
        }
    } catch (const Exception&) {
    }
    DocumentVorlanDesign::releaseClosedDocuments();
    // A closed window's host goes by deleteLater, and no event loop runs here to delete it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
