#include "AppTestSupport.h"
#include "app/AppDelegateQuillo.h"
#include "app/documents/DocumentGravix.h"
#include "app/panels/ApplicationPanels.h"
#include "app/services/ServicesAdaptor.h"
#include "app/services/ServicesBus.h"
#include "app/services/ServicesProvider.h"
#include "canvas/GraphicViewGravix.h"
#include "graphics/TextGraphic.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QEventLoop>
#include <QTimer>
#include <QDBusReply>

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
        exported = std::make_unique<QObject>();
        adaptor = new ServicesAdaptor(exported.get(), *provider, QDBusConnection(QStringLiteral("none")));
    }
    void TearDown() override
    {
        exported.reset();
        Services::TearDown();
    }
    std::unique_ptr<QObject> exported;
    ServicesAdaptor* adaptor = nullptr;
};

TEST_F(ServicesDispatch, ACallDuringATrackingLoopIsAnsweredOnceTheLoopIsOver)
{
    int answers = 0;
    ServicesAdaptor::Contents answered;
    RunLoop::current().enterMode(RunLoop::EventTrackingMode);
    const bool now = adaptor->dispatch(&ServicesProvider::convertRTFToHTML, {{"text/plain", "late"}}, {},
                                       [&](const ServicesAdaptor::Contents& after, const QString&) {
                                           ++answers;
                                           answered = after;
                                       });
    EXPECT_FALSE(now);
    RunLoop::current().fireDueEntries();
    EXPECT_EQ(answers, 0);

    RunLoop::current().leaveMode();
    RunLoop::current().fireDueEntries();
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(answered.keys(), QStringList{"text/plain"});
}

TEST_F(ServicesDispatch, UnknownTypesAreDroppedAndOversizedCallsRefused)
{
    QString problem = QStringLiteral("unset");
    ServicesAdaptor::Contents after;
    auto keep = [&](const ServicesAdaptor::Contents& contents, const QString& error) {
        after = contents;
        problem = error;
    };
    EXPECT_TRUE(adaptor->dispatch(&ServicesProvider::convertRTFToHTML,
                                  {{"application/x-unheard-of", "?"}, {"image/tiff", "II*"}}, {}, keep));
    EXPECT_EQ(problem, QStringLiteral("Error: Pasteboard doesn't contain Text or RTF."));
    EXPECT_EQ(after.keys(), QStringList{"image/tiff"});

    const QByteArray big(ServicesAdaptor::MaxCallBytes + 1, 'x');
    adaptor->dispatch(&ServicesProvider::createTextBlock, {{"text/plain", big}}, {}, keep);
    EXPECT_FALSE(problem.isEmpty());
    EXPECT_EQ(DocumentVorlanDesign::openDocuments().size(), 0);
}

// Runs only on a bus of the test's own (ctest starts it under dbus-run-session and sets
// QUILLO_TEST_OWN_BUS), never on the desktop's.
TEST_F(Services, TheServicesAnswerOnTheirOwnNameOnTheBus)
{
    if (qEnvironmentVariableIsEmpty("QUILLO_TEST_OWN_BUS"))
        GTEST_SKIP() << "needs a session bus of its own";
    ServicesBus bus(*app, QDBusConnection::sessionBus());
    ASSERT_TRUE(bus.offer());

    ServicesAdaptor::Contents sent{{"text/plain", "called"}};
    QDBusConnection client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("client"));
    // A plain call: an interface object would first ask this same thread to describe the object.
    QDBusMessage request = QDBusMessage::createMethodCall(ServicesBus::serviceName(), QString::fromLatin1(ServicesBus::ObjectPath),
                                                          QStringLiteral(QUILLO_APP_ID ".Services"), QStringLiteral("convertRTFToHTML"));
    request << QVariant::fromValue(sent) << QString();
    QDBusPendingCall pending = client.asyncCall(request);
    // The answer comes through this thread's events: they run until it does, or until a deadline.
    QDBusPendingCallWatcher watcher(pending);
    QEventLoop loop;
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    if (!pending.isFinished())
        loop.exec();
    QDBusConnection::disconnectFromBus(QStringLiteral("client"));
    ASSERT_TRUE(pending.isFinished());
    ASSERT_FALSE(pending.isError()) << pending.error().message().toStdString();
    const QDBusMessage reply = pending.reply();
    ASSERT_EQ(reply.arguments().size(), 2);
    EXPECT_EQ(reply.arguments().at(1).toString(), QString());
}

}
