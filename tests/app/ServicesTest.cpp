#include "AppTestSupport.h"
#include "app/AppDelegateQuillo.h"
#include "app/documents/DocumentGravix.h"
#include "app/panels/ApplicationPanels.h"
#include "app/services/ServicesAdaptor.h"
#include "app/services/RunningCopy.h"
#include "app/services/ServicesBus.h"
#include "app/services/ServicesDispatcher.h"
#include "app/services/ServicesProvider.h"
#include "canvas/page/GraphicViewGravix.h"
#include "graphics/text/TextGraphic.h"
#include "effects/text/GXGraphic.h"
#include "effects/paths/MPoly.h"
#include "graphics/pictures/Image.h"
#include "inspectors/InspectorPanels.h"
#include "platform/foundation/Resources.h"
#include "trace/TraceInstall.h"
#include <QBuffer>
#include <QImage>
#include "platform/appkit/pasteboard/Pasteboard.h"
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QEventLoop>
#include <QTimer>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Panels that count the launches and make the untitled first document a real one.
class CountingPanels : public ApplicationPanels {
public:
    void fillFolderMenu(FolderMenu menu, const QString&, const QString&) override
    {
        if (menu == FolderMenu::CannedArt)
            ++launches;
    }
    void registerServicesProvider() override {}
    int launches = 0;
};

class Services : public DocumentsAppTest {
protected:
    void SetUp() override
    {
        DocumentsAppTest::SetUp();
        ApplicationPanels::setShared(&panels);
        provider = std::make_unique<ServicesProvider>(*app);
        board = Pasteboard::named(QStringLiteral("ServicesTestPboard"));
    }
    void TearDown() override
    {
        provider.reset();
        ApplicationPanels::setShared(nullptr);
        DocumentsAppTest::TearDown();
    }
    void offer(const QString& type, const QByteArray& data)
    {
        board->declareTypes({type}, nullptr);
        board->setData(data, type);
    }
    static DocumentGravix* onlyDocument()
    {
        const QList<Ref<DocumentVorlanDesign>> open = DocumentVorlanDesign::openDocuments();
        return open.size() == 1 ? dynamic_cast<DocumentGravix*>(open.first().get()) : nullptr;
    }

    CountingPanels panels;
    std::unique_ptr<ServicesProvider> provider;
    Pasteboard* board = nullptr;
};

TEST_F(Services, ATextBlockWithNoDocumentOpenMakesAnUntitledOneHoldingItAsOneUndoStep)
{
    offer(NSStringPboardType, "Hello from another program");
    provider->createTextBlock(board, {}, nullptr);

    DocumentGravix* document = onlyDocument();
    ASSERT_NE(document, nullptr);
    GraphicViewGravix* page = document->currentPage();
    ASSERT_EQ(page->glist().size(), 1);
    auto* text = dynamic_cast<TextGraphic*>(page->glist().first().get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->stringValue().trimmed(), QStringLiteral("Hello from another program"));
    EXPECT_EQ(document->currentGraphic(), nullptr);

    document->undoChange();
    EXPECT_TRUE(page->glist().isEmpty());
    EXPECT_FALSE(document->canUndo());
}

TEST_F(Services, ATextBlockTakesRTFFirstThenTabularTextAndNothingWithoutText)
{
    board->declareTypes({NSTabularTextPboardType}, nullptr);
    board->setString(QStringLiteral("a\tb\n1\t2"), NSTabularTextPboardType);
    EXPECT_EQ(ServicesProvider::newTextType(board), NSTabularTextPboardType);
    board->addTypes({NSRTFPboardType}, nullptr);
    EXPECT_EQ(ServicesProvider::newTextType(board), NSRTFPboardType);

    board->declareTypes({NSTabularTextPboardType}, nullptr);
    board->setString(QStringLiteral("a\tb"), NSTabularTextPboardType);
    provider->createTextBlock(board, {}, nullptr);
    ASSERT_NE(onlyDocument(), nullptr);
    EXPECT_EQ(onlyDocument()->currentPage()->glist().size(), 1);

    offer(NSTIFFPboardType, "not text");
    EXPECT_TRUE(ServicesProvider::newTextType(board).isEmpty());
    provider->createTextBlock(board, {}, nullptr);
    EXPECT_EQ(onlyDocument()->currentPage()->glist().size(), 1);
}

TEST_F(Services, ARequestBeforeLaunchingFinishedRunsTheLaunchOnceThenTheService)
{
    offer(NSStringPboardType, "first");
    provider->createTextBlock(board, {}, nullptr);
    offer(NSStringPboardType, "second");
    provider->createTextBlock(board, {}, nullptr);
    EXPECT_EQ(panels.launches, 1);
    ASSERT_NE(onlyDocument(), nullptr);
    EXPECT_EQ(onlyDocument()->currentPage()->glist().size(), 2);
}

TEST_F(Services, ConvertingWithoutTextReportsTheErrorAndLeavesThePasteboardAsItWas)
{
    offer(NSTIFFPboardType, "pixels");
    QString error;
    provider->convertRTFToHTML(board, {}, &error);
    EXPECT_EQ(error, QStringLiteral("Error: Pasteboard doesn't contain Text or RTF."));
    EXPECT_EQ(board->types(), QStringList{NSTIFFPboardType});
    EXPECT_EQ(board->dataForType(NSTIFFPboardType), QByteArray("pixels"));
    EXPECT_EQ(panels.launches, 0);
}

TEST_F(Services, ConvertingLeavesExactlyOneTypeThePlainString)
{
    offer(NSRTFPboardType, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Helvetica;}}\\f0\\fs24 Bold {\\b words}}");
    board->addTypes({NSTIFFPboardType}, nullptr);
    QString error;
    provider->convertRTFToHTML(board, {}, &error);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(board->types(), QStringList{NSStringPboardType});
}

class ServicesDispatch : public Services {
protected:
    void SetUp() override
    {
        Services::SetUp();
        dispatcher = std::make_unique<ServicesDispatcher>(*provider);
    }
    void TearDown() override
    {
        dispatcher.reset();
        Services::TearDown();
    }
    // Dispatches the call and keeps the answer; whether it came at once.
    bool call(ServicesDispatcher::Service service, const ServicesDispatcher::Contents& pasteboard,
              const QString& userData = {})
    {
        answers = 0;
        return dispatcher->dispatch(service, pasteboard, userData, [this](const ServicesDispatcher::Contents& after, const QString& error) {
            ++answers;
            answered = after;
            problem = error;
        });
    }

    std::unique_ptr<ServicesDispatcher> dispatcher;
    int answers = 0;
    ServicesDispatcher::Contents answered;
    QString problem;
};

TEST_F(ServicesDispatch, ACallDuringATrackingLoopIsAnsweredOnceTheLoopIsOver)
{
    RunLoop::current().enterMode(RunLoop::EventTrackingMode);
    EXPECT_FALSE(call(&ServicesProvider::convertRTFToHTML, {{"text/plain", "late"}}));
    RunLoop::current().fireDueEntries();
    EXPECT_EQ(answers, 0);

    RunLoop::current().leaveMode();
    RunLoop::current().fireDueEntries();
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(answered.keys(), QStringList{"text/plain"});
}

// A call under a modal panel would be answered only once the person closes it, long after the caller
// gave up, and its text would land then: it is refused at once and does nothing.
TEST_F(ServicesDispatch, ACallWhileAPanelRunsModallyIsRefusedAtOnceAsBusy)
{
    RunLoop::current().enterMode(RunLoop::ModalPanelMode);
    EXPECT_TRUE(call(&ServicesProvider::createTextBlock, {{"text/plain", "while a panel is open"}}));
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(problem, QStringLiteral("Quillo is busy"));
    EXPECT_TRUE(answered.isEmpty());
    RunLoop::current().leaveMode();
    RunLoop::current().fireDueEntries();
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(DocumentVorlanDesign::openDocuments().size(), 0) << "nothing was done, then or later";
}

TEST_F(ServicesDispatch, UnknownTypesAreDroppedAndAFailedCallAnswersTheErrorAlone)
{
    EXPECT_TRUE(call(&ServicesProvider::convertRTFToHTML, {{"application/x-unheard-of", "?"}, {"image/tiff", "II*"}}));
    EXPECT_EQ(problem, QStringLiteral("Error: Pasteboard doesn't contain Text or RTF."));
    EXPECT_TRUE(answered.isEmpty()) << "the caller's pasteboard is not echoed back";

    call(&ServicesProvider::convertRTFToHTML, {{"text/rtf", "{\\rtf1\\ansi plain}"}});
    EXPECT_TRUE(problem.isEmpty());
    EXPECT_EQ(answered.keys(), QStringList{"text/plain"});
}

// A call past the size limit is answered with the error alone on the thread that reads the bus: none of
// it is put on a pasteboard or reaches the interface thread. (The bus itself carries at most 64 MiB in
// one array, so the test hands the call to the adaptor directly.)
TEST_F(ServicesDispatch, ACallPastTheSizeLimitIsRefusedBeforeAnyOfItIsDecoded)
{
    QObject exported;
    auto* adaptor = new ServicesAdaptor(&exported, *dispatcher, QDBusConnection(QStringLiteral("none")));
    const ServicesAdaptor::Contents big{{"text/plain", QByteArray(ServicesAdaptor::MaxCallBytes / 2, 'x')},
                                        {"text/rtf", QByteArray(ServicesAdaptor::MaxCallBytes / 2, 'x')}};
    QString error;
    EXPECT_TRUE(adaptor->createTextBlock(big, {}, QDBusMessage(), error).isEmpty());
    EXPECT_EQ(error, ServicesAdaptor::tooLargeMessage());
    QCoreApplication::processEvents();
    RunLoop::current().fireDueEntries();
    EXPECT_TRUE(DocumentVorlanDesign::openDocuments().isEmpty()) << "the refused call did nothing";
    EXPECT_TRUE(Pasteboard::named(ServicesDispatcher::PasteboardName)->types().isEmpty());
}

// A text block reads tabular text as it is and hands the caller's pasteboard back as it came, with no
// plain string added.
TEST_F(ServicesDispatch, ATabularTextBlockWritesNothingToThePasteboard)
{
    call(&ServicesProvider::createTextBlock, {{"text/tab-separated-values", "a\tb\n1\t2"}});
    EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    EXPECT_EQ(answered, (ServicesDispatcher::Contents{{"text/tab-separated-values", "a\tb\n1\t2"}}));
    ASSERT_NE(onlyDocument(), nullptr);
    ASSERT_EQ(onlyDocument()->currentPage()->glist().size(), 1);
    auto* text = dynamic_cast<TextGraphic*>(onlyDocument()->currentPage()->glist().first().get());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->stringValue().trimmed(), QStringLiteral("a\tb\n1\t2"));
}

// A byte string from a command-line caller ends in its C terminator, which is no part of the text.
TEST_F(ServicesDispatch, ATextHandedAsAByteStringLosesItsTerminator)
{
    call(&ServicesProvider::createTextBlock, {{"text/plain", QByteArray("Effect via bus", 15)}});
    ASSERT_NE(onlyDocument(), nullptr);
    ASSERT_EQ(onlyDocument()->currentPage()->glist().size(), 1);
    EXPECT_EQ(onlyDocument()->currentPage()->glist().first()->stringValue().trimmed(), QStringLiteral("Effect via bus"));
}

// Each service without what it needs, or with more text than a service takes, answers a readable error
// and changes nothing; none opens a panel (the scripted presenter would raise on any question).
TEST_F(ServicesDispatch, ARequestWithoutWhatItNeedsOrTooLargeAnswersAnErrorAndOpensNoPanel)
{
    QByteArray deep = "{\\rtf1\\ansi ";
    for (int i = 0; i < 100000; ++i)
        deep += '{';
    deep += "deep";
    for (int i = 0; i < 100000; ++i)
        deep += '}';
    deep += '}';
    const QByteArray tenMegabytes(10 << 20, 'x');
    struct Case {
        const char* what;
        ServicesDispatcher::Service service;
        ServicesDispatcher::Contents pasteboard;
    };
    const Case cases[] = {
        {"autotrace of nothing", &ServicesProvider::autotrace, {}},
        {"autotrace of text", &ServicesProvider::autotrace, {{"text/plain", "no picture"}}},
        {"a picture of nothing", &ServicesProvider::getEPS, {}},
        {"a text effect of nothing", &ServicesProvider::textEffect, {}},
        {"a text block of nothing", &ServicesProvider::createTextBlock, {{"image/tiff", "II*"}}},
        {"a text block of 10 MB", &ServicesProvider::createTextBlock, {{"text/plain", tenMegabytes}}},
        {"a text effect of 10 MB", &ServicesProvider::textEffect, {{"text/plain", tenMegabytes}}},
        {"HTML of 10 MB", &ServicesProvider::convertRTFToHTML, {{"text/plain", tenMegabytes}}},
        {"a text block of RTF nested 100,000 deep", &ServicesProvider::createTextBlock, {{"text/rtf", deep}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        EXPECT_TRUE(call(test.service, test.pasteboard));
        EXPECT_TRUE(problem.startsWith(QStringLiteral("Error: "))) << problem.toStdString();
        EXPECT_TRUE(answered.isEmpty());
        for (const Ref<DocumentVorlanDesign>& document : DocumentVorlanDesign::openDocuments())
            EXPECT_TRUE(document->view()->glist().isEmpty());
    }
    EXPECT_TRUE(presenter.questions().empty());
}

// The services that put something into a document, with the program's inspector and tracer: each
// hands the caller's pasteboard back as it came and leaves its graphic selected on the page.
class FullPanels : public InspectorPanels {
public:
    void registerServicesProvider() override {}
};

class ServicesIntoTheDocument : public DocumentsAppTest {
protected:
    void SetUp() override
    {
        Resources::setBuiltInDirectory(QStringLiteral(QUILLO_SOURCE_DIR "/resources"));
        DocumentsAppTest::SetUp();
        ApplicationPanels::setShared(&panels);
        TraceInstall::install();
        provider = std::make_unique<ServicesProvider>(*app);
        dispatcher = std::make_unique<ServicesDispatcher>(*provider);
    }
    void TearDown() override
    {
        dispatcher.reset();
        provider.reset();
        TraceInstall::uninstall();
        DocumentsAppTest::TearDown();
        ApplicationPanels::setShared(nullptr);
    }
    // The answer of the call; fails the test on an error.
    ServicesDispatcher::Contents call(ServicesDispatcher::Service service, const ServicesDispatcher::Contents& pasteboard,
                                      const QString& userData = {})
    {
        ServicesDispatcher::Contents answered;
        QString problem;
        EXPECT_TRUE(dispatcher->dispatch(service, pasteboard, userData, [&](const ServicesDispatcher::Contents& after, const QString& error) {
            answered = after;
            problem = error;
        }));
        EXPECT_EQ(problem, QString());
        return answered;
    }
    GraphicViewGravix* page() const
    {
        Window* window = app->topDocument();
        auto* document = window ? dynamic_cast<DocumentGravix*>(window->delegate()) : nullptr;
        return document ? document->currentPage() : nullptr;
    }
    template <class Kind>
    QList<Kind*> onPage() const
    {
        QList<Kind*> found;
        for (const Ref<Graphic>& graphic : page()->glist())
            if (auto* kind = dynamic_cast<Kind*>(graphic.get()))
                found << kind;
        return found;
    }

    FullPanels panels;
    std::unique_ptr<ServicesProvider> provider;
    std::unique_ptr<ServicesDispatcher> dispatcher;
};

TEST_F(ServicesIntoTheDocument, ATextEffectIsMadeOfTheHandedTextInTheModeOfTheUserData)
{
    const ServicesDispatcher::Contents sent{{"text/plain", QByteArray("Effect via bus", 15)}};
    EXPECT_EQ(call(&ServicesProvider::textEffect, sent, QStringLiteral("3")),
              (ServicesDispatcher::Contents{{"text/plain", "Effect via bus"}}));
    ASSERT_NE(page(), nullptr);
    const QList<GXGraphic*> effects = onPage<GXGraphic>();
    ASSERT_EQ(effects.size(), 1);
    EXPECT_EQ(effects.first()->stringValue(), QStringLiteral("Effect via bus"));
    EXPECT_EQ(effects.first()->effect(), 3);
    EXPECT_EQ(page()->selectedGraphic(), effects.first());
}

TEST_F(ServicesIntoTheDocument, GetEPSPlacesTheHandedPostScriptAsAPicture)
{
    const QByteArray eps = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 40 20\n0 0 40 20 rectfill\n";
    const ServicesDispatcher::Contents sent{{"application/postscript", eps}};
    EXPECT_EQ(call(&ServicesProvider::getEPS, sent), sent);
    ASSERT_NE(page(), nullptr);
    const QList<Image*> pictures = onPage<Image>();
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_FLOAT_EQ(pictures.first()->bounds().size.width, 40);
    EXPECT_FLOAT_EQ(pictures.first()->bounds().size.height, 20);
    EXPECT_TRUE(pictures.first()->isSelected());
}

TEST_F(ServicesIntoTheDocument, AutoTracePlacesTheHandedPictureAndTracesItIntoPaths)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 5; y < 20; ++y)
        for (int x = 5; x < 30; ++x)
            image.setPixel(x, y, qRgb(0, 0, 0));
    QByteArray png;
    QBuffer buffer(&png);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    ASSERT_TRUE(image.save(&buffer, "PNG"));
    const ServicesDispatcher::Contents sent{{"image/png", png}};
    EXPECT_EQ(call(&ServicesProvider::autotrace, sent), sent);
    ASSERT_NE(page(), nullptr);
    EXPECT_EQ(onPage<Image>().size(), 1);
    EXPECT_FALSE(onPage<MPoly>().isEmpty()) << "the box was traced into a path";
    EXPECT_TRUE(presenter.questions().empty()) << "no panel asked for a picture file";
}

// Runs only on a bus of the test's own (ctest starts these under dbus-run-session and sets
// QUILLO_TEST_OWN_BUS), never on the desktop's. The program's side answers on the session connection;
// the caller is a second connection of this process, as another program would be.
class ServicesOnBus : public Services {
protected:
    void SetUp() override
    {
        Services::SetUp();
        if (qEnvironmentVariableIsEmpty("QUILLO_TEST_OWN_BUS"))
            GTEST_SKIP() << "needs a session bus of its own";
        bus = std::make_unique<ServicesBus>(*app, QDBusConnection::sessionBus());
        ASSERT_TRUE(bus->offer());
        client = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("client")));
    }
    void TearDown() override
    {
        client.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("client"));
        bus.reset();
        Services::TearDown();
    }
    // A plain call: an interface object would first ask this same thread to describe the object. The
    // answer comes through this thread's events: they run until it does, or until the caller gives up.
    QDBusMessage callAndWait(const QDBusMessage& request, int timeoutMs = 300000)
    {
        QDBusPendingCall pending = client->asyncCall(request, timeoutMs);
        QDBusPendingCallWatcher watcher(pending);
        QEventLoop loop;
        QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
        if (!pending.isFinished())
            loop.exec();
        return pending.reply();
    }
    QDBusMessage service(const char* method, const ServicesAdaptor::Contents& pasteboard)
    {
        QDBusMessage request = QDBusMessage::createMethodCall(ServicesBus::serviceName(), QString::fromLatin1(ServicesBus::ObjectPath),
                                                              QStringLiteral(QUILLO_APP_ID ".Services"), QString::fromLatin1(method));
        request << QVariant::fromValue(pasteboard) << QString();
        return callAndWait(request);
    }
    // The program still reads its connection: the bus library answers a ping without the program.
    bool pingAnswered()
    {
        const QDBusMessage ping = QDBusMessage::createMethodCall(ServicesBus::serviceName(), QStringLiteral("/"),
                                                                 QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
        return callAndWait(ping, 120000).type() == QDBusMessage::ReplyMessage;
    }

    std::unique_ptr<ServicesBus> bus;
    std::unique_ptr<QDBusConnection> client;
};

TEST_F(ServicesOnBus, TheServicesAnswerOnTheirOwnNameOnTheBus)
{
    const QDBusMessage reply = service("convertRTFToHTML", {{"text/plain", "called"}});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    ASSERT_EQ(reply.arguments().size(), 2);
    EXPECT_EQ(reply.arguments().at(1).toString(), QString());
}

// A call of 63 MiB passes the bus library's buffer: it stopped reading until the message was given back,
// and a message freed on the interface thread never let it start again, so every later call went
// unanswered.
TEST_F(ServicesOnBus, TheServicesKeepAnsweringAfterACallPastTheBusBuffer)
{
    QDBusMessage reply = service("convertRTFToHTML", {{"application/x-unheard-of", QByteArray(63 << 20, 'x')}});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_TRUE(pingAnswered());

    reply = service("createTextBlock", {{"text/plain", "still answered"}});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    EXPECT_EQ(reply.arguments().at(1).toString(), QString());
    ASSERT_NE(onlyDocument(), nullptr);
    EXPECT_EQ(onlyDocument()->currentPage()->glist().size(), 1);
}

// A second start hands its file to the running copy, which opens it once it is back in its plain loop.
TEST_F(ServicesOnBus, ASecondCopyHandsItsFilesToTheRunningOne)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Handed.quillo"));
    ASSERT_TRUE(QDir().mkpath(file));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLO_SOURCE_DIR "/resources/Tutorials/99_HTMLTemplate.quillo/document.quillo"),
                            file + QStringLiteral("/document.quillo")));
    EXPECT_FALSE(RunningCopy::handOver(QDBusConnection(QStringLiteral("none")), {file})) << "no bus: the copy starts on its own";
    ASSERT_TRUE(RunningCopy::handOver(*client, {file}));
    auto opened = [&] {
        for (const Ref<DocumentVorlanDesign>& document : DocumentVorlanDesign::openDocuments())
            if (document->filename().endsWith(QStringLiteral("Handed.quillo")))
                return true;
        return false;
    };
    EXPECT_TRUE(QTest::qWaitFor([&] {
        RunLoop::current().fireDueEntries();
        return opened();
    }, 20000));
}

}
