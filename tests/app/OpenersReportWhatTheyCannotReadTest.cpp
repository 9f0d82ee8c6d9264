#include "AppTestSupport.h"
#include "app/documents/DocumentGravix.h"
#include "inspectors/patterns/MakePattern.h"
#include <QFile>

namespace {

using OpenersReportWhatTheyCannotRead = DocumentsAppTest;

// Opening a file that does not read says so, whatever its kind, as a launch or Open does it: the alert
// is what makes a launch with --open-and-quit end with status 1.
TEST_F(OpenersReportWhatTheyCannotRead, EveryDamagedFileIsRefusedWithAnAlert)
{
    app->fileOpeners().setOpener(QStringLiteral("pattern"), MakePattern::openPatternFile);
    Ref<DocumentGravix> document = DocumentGravix::newDocument();
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"Garbage.quilloImage", QByteArray("not a graphic list at all")},
        {"LongText.quilloImage", QByteArray((1 << 20) + 1, 'a')},
        {"Garbage.pattern", QByteArray("not a pattern at all")},
        {"Truncated.pattern", QByteArray("\x04\x0bstreamtyped\x81\xe8\x03\x84\x01@\x84", 20)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(path(QLatin1String(c.name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        presenter.reset();
        presenter.answerAlert(NSAlertDefaultReturn);
        EXPECT_FALSE(app->applicationOpenFile(file.fileName()));
        ASSERT_EQ(presenter.questions().size(), 1u);
        EXPECT_EQ(presenter.questions()[0].message, QStringLiteral("Can't open file."));
        EXPECT_TRUE(document->view()->glist().isEmpty());
    }
}

}
