#include "app/documents/DocumentClasses.h"
#include "app/tools/ToolManager.h"
#include "platform/foundation/Class.h"
#include "tests/app/DocumentTestSupport.h"
#include "web/PageHtmlRecord.h"
#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

TEST(QuilloProgram, EveryClassOfTheDocumentFormatIsRegistered)
{
    EXPECT_EQ(DocumentClasses::missing(), QStringList());
}

// The program as it is installed and run, on a document whose pages hold web settings (their class
// lives in a library that no code of the program calls), on a file that is no document and on a
// package whose archive is a link, which is not followed.
TEST(QuilloProgram, OpensADocumentWhosePagesHoldWebSettings)
{
    DocumentTestSettings settings;
    QTemporaryDir folder;
    Ref<DocumentGravix> document = doctest::twoPageDocument();
    for (const Ref<GraphicViewGravix>& page : document->pageList())
        page->setPageHtmlRecord(makeRef<PageHtmlRecord>());
    document->setName(folder.filePath(QStringLiteral("Web.quillo")));
    ASSERT_TRUE(document->saveDocument());
    ASSERT_TRUE(doctest::writeFile(folder.filePath(QStringLiteral("Damaged.quillo")), "not a document"));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Linked.quillo")));
    ASSERT_TRUE(QFile::link(QStringLiteral("../Web.quillo/document.quillo"), folder.filePath(QStringLiteral("Linked.quillo/document.quillo"))));

    const struct {
        const char* file;
        int status;
    } cases[] = {{"Web.quillo", 0}, {"Damaged.quillo", 1}, {"Linked.quillo", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        QProcess program;
        program.start(QStringLiteral(QUILLO_BINARY_DIR "/quillo"),
                      {QStringLiteral("--open-and-quit"), folder.filePath(QLatin1String(c.file))});
        ASSERT_TRUE(program.waitForFinished(-1));
        const QByteArray errors = program.readAllStandardError();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), c.status) << errors.constData();
        EXPECT_EQ(errors.contains("Can't open file."), c.status != 0) << errors.constData();
    }
}


// A document holding a graphic of a tool bundle (a star) opens at launch: the bundles are loaded before
// the file is read.
TEST(QuilloProgram, OpensADocumentWithAStarAtLaunch)
{
    DocumentTestSettings settings;
    QTemporaryDir folder;
    ToolManager::sharedInstance();
    const Class* starClass = Class::named(QStringLiteral("Star"));
    ASSERT_TRUE(starClass) << "the star bundle did not load";
    Ref<Graphic> star = refCast<Graphic>(starClass->make());
    star->init();
    star->setBounds(NSMakeRect(100, 100, 80, 80));
    star->isValid();
    Ref<DocumentGravix> document = makeRef<DocumentGravix>();
    document->setPageList({doctest::page({star})}, 0);
    document->setName(folder.filePath(QStringLiteral("Star.quillo")));
    ASSERT_TRUE(document->saveDocument());

    QProcess program;
    program.start(QStringLiteral(QUILLO_BINARY_DIR "/quillo"),
                  {QStringLiteral("--open-and-quit"), folder.filePath(QStringLiteral("Star.quillo"))});
    ASSERT_TRUE(program.waitForFinished(-1));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().constData();
}

}
