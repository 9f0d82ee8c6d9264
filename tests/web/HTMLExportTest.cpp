#include "app/documents/DocumentGravix.h"
#include "canvas/GraphicViewGravix.h"
#include "graphics/Circle.h"
#include "graphics/TextGraphic.h"
#include "platform/appkit/Workspace.h"
#include "platform/appkit/presenters/ScriptedPresenter.h"
#include "platform/appkit/text/RTFWriter.h"
#include "platform/foundation/Resources.h"
#include "tests/web/WebTestApp.h"
#include "tests/web/WebSettings.h"
#include "web/HTMLExport.h"
#include "web/HTMLExportAccessory.h"
#include "web/PageHTMLOptions.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class HTMLExportTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        webTestApp();
        Resources::setBuiltInDirectory(QStringLiteral(QUILLO_SOURCE_DIR "/resources"));
        previous = Presenter::current();
        Presenter::setCurrent(&presenter);
        Workspace::setFileOpener([this](const QString& path) {
            opened.append(path);
            return true;
        });
    }
    void TearDown() override
    {
        Workspace::setFileOpener({});
        Presenter::setCurrent(previous);
    }

    static Ref<Graphic> oval(float x, float y, float w, float h)
    {
        Ref<Graphic> graphic = Graphic::make<Circle>();
        graphic->setBounds(NSMakeRect(x, y, w, h));
        graphic->setFill(2);
        graphic->changeColor(Color::red());
        return graphic;
    }

    static Ref<Graphic> text(const char* characters, float x, float y)
    {
        Ref<TextGraphic> graphic = Graphic::make<TextGraphic>();
        TextAttributes attributes;
        attributes.color = Color::black();
        graphic->setRichTextData(RTFWriter::write(AttributedString(QString::fromUtf8(characters), attributes)));
        graphic->setBounds(NSMakeRect(x, y, 150, 30));
        return graphic;
    }

    static Ref<DocumentGravix> document(int pages, const char* name = "Report.quillo")
    {
        DocumentGravix::PageList list;
        for (int i = 0; i < pages; ++i) {
            Ref<GraphicViewGravix> view = makeRef<GraphicViewGravix>(NSMakeRect(0, 0, 612, 792));
            view->insertGraphic(oval(100 + 10 * i, 500, 120, 80).get());
            view->insertGraphic(text("Caf\u00e9 <b>", 300, 700).get());
            list.append(view);
        }
        Ref<DocumentGravix> doc = makeRef<DocumentGravix>();
        doc->setPageList(list, 0);
        doc->setNameAndDirectory(QString::fromLatin1(name), QStringLiteral("/tmp"));
        return doc;
    }

    QString path(const QString& name) const { return QDir(folder.path()).filePath(name); }

    // Every SRC of the page names a file of the export.
    void expectImagesExist(const QString& page)
    {
        const QString html = QString::fromLatin1(bytesOf(page));
        QRegularExpressionMatchIterator src = QRegularExpression(QStringLiteral("SRC=\"([^\"]+)\"")).globalMatch(html);
        int count = 0;
        while (src.hasNext()) {
            const QString name = src.next().captured(1);
            EXPECT_TRUE(QFileInfo(path(name)).isFile()) << name.toStdString() << " in " << page.toStdString();
            ++count;
        }
        EXPECT_GT(count, 0);
    }

    static int tidyErrors(const QString& page)
    {
        if (QStandardPaths::findExecutable(QStringLiteral("tidy")).isEmpty())
            return 0;
        QProcess tidy;
        tidy.start(QStringLiteral("tidy"), {QStringLiteral("-e"), QStringLiteral("-q"), page});
        tidy.waitForFinished(30000);
        return tidy.exitCode() >= 2 ? 1 : 0;
    }

    ScriptedPresenter presenter;
    Presenter* previous = nullptr;
    QStringList opened;
    QTemporaryDir folder;
};

}

TEST_F(HTMLExportTest, FivePagesGiveAFileEachATableOfContentsAndAnIndexLink)
{
    WebSettings settings({{"HTMLEncoding", "2"}, {"HTMLCenterTable", "no"}, {"useGifs", "no"}});
    Ref<DocumentGravix> doc = document(5);
    ASSERT_TRUE(HTMLExport().exportTo(*doc, folder.path(), 2, true, false));
    EXPECT_TRUE(presenter.questions().empty());
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        const QString page = path(QStringLiteral("Report_%1.html").arg(i));
        ASSERT_TRUE(QFileInfo(page).isFile());
        expectImagesExist(page);
        EXPECT_EQ(tidyErrors(page), 0);
        const QByteArray html = bytesOf(page);
        EXPECT_TRUE(html.contains("<HEAD>\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1252\">"));
        EXPECT_TRUE(html.contains("Caf&#233; &lt;b&gt;"));
    }
    expectImagesExist(path(QStringLiteral("TOC.html")));
    EXPECT_EQ(tidyErrors(path(QStringLiteral("TOC.html"))), 0);
    EXPECT_EQ(QFileInfo(path(QStringLiteral("index.html"))).symLinkTarget(), path(QStringLiteral("Report_1.html")));
    const QImage mini = QImageReader(path(QStringLiteral("images/Mini_1.jpg"))).read();
    EXPECT_LE(std::max(mini.width(), mini.height()), 160);
    EXPECT_EQ(opened, QStringList{path(QStringLiteral("TOC.html"))});
    EXPECT_EQ(QFileInfo(path(QStringLiteral("images"))).permissions() & QFileDevice::WriteOther, 0);
}

TEST_F(HTMLExportTest, OnePageIsOneFileNamedFromItsTitleWithTheLogo)
{
    WebSettings settings({{"HTMLEncoding", "4"}});
    Ref<DocumentGravix> doc = document(1, "A <&\">.quillo");
    ASSERT_TRUE(HTMLExport().exportTo(*doc, folder.path(), 2, false, false));
    const QString page = path(QStringLiteral("A______1.html"));
    ASSERT_TRUE(QFileInfo(page).isFile()) << QDir(folder.path()).entryList().join(' ').toStdString();
    const QByteArray html = bytesOf(page);
    EXPECT_TRUE(html.contains("<TITLE>A &lt;&amp;&quot;&gt;_1</TITLE>"));
    EXPECT_TRUE(html.contains("charset=utf-8"));
    EXPECT_TRUE(html.contains("Caf\xC3\xA9"));
    EXPECT_TRUE(html.contains("images/Created_With_Quillo.jpg"));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("TOC.html"))));
    expectImagesExist(page);
}

TEST_F(HTMLExportTest, AFolderThatCannotBeMadeIsReportedAndNothingOpens)
{
    WebSettings settings({});
    QFile plain(path(QStringLiteral("taken")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    Ref<DocumentGravix> doc = document(2);
    presenter.answerAlert(NSAlertDefaultReturn);
    EXPECT_FALSE(HTMLExport().exportTo(*doc, path(QStringLiteral("taken")), 2, true, false));
    ASSERT_EQ(presenter.questions().size(), 1u);
    EXPECT_EQ(presenter.questions().front().title, QStringLiteral("Export as HTML"));
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(HTMLExportTest, OverlapsOfMoreThanOnePointRaiseTheAlert)
{
    WebSettings settings({{"HTMLStyle", "2"}, {"HTMLTableCoalesce", "0"}});
    for (int overlap : {1, 2}) {
        SCOPED_TRACE(overlap);
        presenter.reset();
        Ref<DocumentGravix> doc = document(1);
        GraphicViewGravix& page = *doc->pageList().first();
        const NSRect first = GraphicView::getBestBBoxOfArray({page.glist().last()});
        Ref<Graphic> second = oval(0, 0, 50, 50);
        page.insertGraphic(second.get());
        const NSRect box = GraphicView::getBestBBoxOfArray({second});
        const NSPoint move = NSMakePoint(first.origin.x + first.size.width - overlap - box.origin.x,
                                         first.origin.y - box.origin.y);
        second->moveBy(&move);
        if (overlap == 2)
            presenter.answerAlert(NSAlertAlternateReturn);
        EXPECT_TRUE(HTMLExport().noCollisionDetected(*doc));
        EXPECT_EQ(presenter.questions().size(), overlap == 2 ? 1u : 0u);
        if (!presenter.questions().empty()) {
            EXPECT_EQ(presenter.questions().front().title, QStringLiteral("Graphics Overlap!"));
        }
    }
}

TEST_F(HTMLExportTest, TheDocumentsCommandExportsIntoTheFolderTypedInTheSavePanel)
{
    WebSettings settings({{"HTMLStyle", "2"}, {"HTMLSaveBeforeOutput", "no"}, {"tavo", "yes"}});
    Ref<DocumentGravix> doc = document(2);
    const QString site = path(QStringLiteral("site"));
    presenter.answerSavePanel(site);
    presenter.answerAlert(NSAlertDefaultReturn);  // "HTML Created": OK opens nothing
    doc->saveHTML();
    ASSERT_GE(presenter.questions().size(), 2u);
    EXPECT_EQ(presenter.questions()[0].title, QStringLiteral("Export as HTML"));
    EXPECT_EQ(presenter.questions()[1].title, QStringLiteral("HTML Created"));
    EXPECT_TRUE(QFileInfo(QDir(site).filePath(QStringLiteral("Report_2.html"))).isFile());
    EXPECT_TRUE(QFileInfo(QDir(site).filePath(QStringLiteral("TOC.html"))).isFile());
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(HTMLExportTest, TheOptionsButtonOpensThePageOptionsOfTheExportedDocumentOnceTheyAreSet)
{
    WebSettings settings({{"HTMLStyle", "2"}, {"HTMLSaveBeforeOutput", "no"}});
    Ref<DocumentGravix> doc = document(2);
    QList<DocumentGravix*> optionsOf;
    auto pressOptions = [&](const SavePanelRequest& request) {
        auto* button = request.accessory ? request.accessory->findChild<QPushButton*>(QStringLiteral("optionsButton")) : nullptr;
        EXPECT_TRUE(button);
        if (button && button->isEnabled())
            button->click();
        return PanelAnswer{};
    };
    for (const bool panelSet : {false, true}) {
        if (panelSet)
            HTMLExportAccessory::setOptionsPanel([&](DocumentGravix& d) { optionsOf.append(&d); });
        else
            HTMLExportAccessory::setOptionsPanel({});
        presenter.answerSavePanel(pressOptions);
        doc->saveHTML();
    }
    HTMLExportAccessory::setOptionsPanel(&PageHTMLOptions::runForDocument);
    EXPECT_EQ(optionsOf, QList<DocumentGravix*>{doc.get()}) << "disabled without a panel, the document's with one";
    EXPECT_TRUE(opened.isEmpty());
}
