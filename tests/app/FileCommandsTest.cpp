/*
 * Runs the commands of the File menu against a real document and looks at the files they leave.
 * The panels are answered by a scripted presenter: an answer is queued first, then the command
 * runs and uses it up, and the questions asked can be read afterwards. Saved files are read back
 * as bytes, decoded as images, run through Ghostscript or opened as graphics, so the checks rest
 * on the content and not only on the command's result. A second fixture adds template folders for
 * making new documents from a template.
 */
#include "MainMenuFixture.h"
#include "app/documents/OpenTemplateAccessory.h"
#include "app/documents/SaveAccessory.h"
#include "canvas/page/GraphicKinds.h"
#include "effects/shapes/MRectangle.h"
#include "graphics/text/TextGraphic.h"
#include "graphics/VDDefaults.h"
#include "platform/appkit/images/BitmapCompression.h"
#include "platform/appkit/text/Font.h"
#include "platform/dps/GhostscriptRunner.h"
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>

namespace {

class FileCommands : public MainMenuFixture {
protected:
    // Adds a black rectangle to the fixture's page and hands it back, so that a test can select it
    // or ask for its best box. Without a fill only its outline is drawn.
    Ref<Graphic> blackBox(NSRect rect, bool filled = true)
    {
        Ref<Rectangle> shape = Graphic::make<Rectangle>();
        shape->setBounds(rect);
        shape->changeColor(Color::black());
        shape->setFill(filled ? 2 : 0);
        page->insertGraphic(shape.get());
        return shape;
    }
    // A file that cannot be opened gives an empty array, the same as an empty file, so a missing
    // file shows up in the checks on the content.
    static QByteArray readFile(const QString& name)
    {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Save To with the accessory set to the format tag and page-or-selection, to the path.
    void saveTo(int typeTag, bool selection, const QString& file)
    {
        // The answer runs while the command waits in its panel, which is when a user would set the
        // accessory. The format tags used here are 0 for a document, 1 for EPS, 2 for TIFF and 3
        // for a graphic list. The accessory is a shared instance, so format and extent are set at
        // each call and nothing is left over from an earlier one.
        presenter.answerSavePanel([this, typeTag, selection, file](const SavePanelRequest& request) {
            SaveAccessory& accessory = SaveAccessory::instance();
            EXPECT_EQ(request.accessory, accessory.accessoryView());
            accessory.spaMatrix().selectCellWithTag(typeTag);
            accessory.docSelectionMatrix().selectCellWithTag(selection ? 1 : 0);
            return PanelAnswer::chose({path(file)});
        });
        document->saveTo(nullptr);
    }
    static QImage decodedTIFF(const QByteArray& data)
    {
        QBuffer buffer;
        buffer.setData(data);
        // The format is named, so the data is not tried as another type. Data that does not decode
        // gives a null image.
        return QImageReader(&buffer, "tiff").read();
    }
};

// Off until the best box of an outlined rectangle takes in the outer half of its outline: the
// marks Ghostscript finds reach half a point past the box on the left and at the bottom.
TEST_F(FileCommands, SaveToEPSOfTheSelectionHoldsItsMarksInItsBoxAndEndsWithShowpage)
{
    if (GhostscriptRunner::executable().isEmpty())
        GTEST_SKIP() << "Ghostscript is not installed";
    // Outlined, as the rectangle tool draws them.
    Ref<Graphic> chosen = blackBox(NSMakeRect(40, 50, 60, 30), false);
    // This rectangle is not selected. If it were written too, its marks would fall far outside the
    // box of the chosen one.
    blackBox(NSMakeRect(300, 400, 100, 100), false);
    page->selectGraphic(chosen.get());
    saveTo(1, true, QStringLiteral("Selection"));
    const QByteArray eps = readFile(path("Selection.eps"));
    ASSERT_FALSE(eps.isEmpty()) << "the name takes the type the accessory chose";
    const QRegularExpressionMatch box = QRegularExpression(QStringLiteral("%%BoundingBox: (\\S+) (\\S+) (\\S+) (\\S+)")).match(QString::fromLatin1(eps));
    ASSERT_TRUE(box.hasMatch());
    const NSRect best = GraphicView::getBestBBoxOfArray({chosen});
    // The upper corner of the box is the size of the best box plus one point, rounded up: a best
    // width of 61.5 would give 63.
    EXPECT_EQ(box.captured(3).toInt(), int(std::ceil(best.size.width + 1)));
    EXPECT_EQ(box.captured(4).toInt(), int(std::ceil(best.size.height + 1)));
    // The page is put out at showpage, so anything drawn after it would be missing from the print.
    EXPECT_GT(eps.lastIndexOf("showpage"), eps.lastIndexOf(" fill")) << "showpage comes after the drawing";
    EXPECT_LT(eps.lastIndexOf("showpage"), eps.indexOf("%%Trailer"));

    GhostscriptRunner::Options options;
    options.device = QStringLiteral("pnggray");
    const int x1 = box.captured(3).toInt(), y1 = box.captured(4).toInt(), margin = 20;
    // The page is larger than the box by 20 points on each side, and the drawing is shifted by 20
    // to match. Marks that go past the box then land in the margin and are seen; on a page of the
    // box's own size they would be cut off unnoticed.
    options.pageSize = QSize(x1 + 2 * margin, y1 + 2 * margin);
    const GhostscriptRunner::Result result = GhostscriptRunner(options).run("20 20 translate\n" + eps);
    ASSERT_TRUE(result.succeeded()) << result.standardError.toStdString();
    const QImage image = result.pages.first();
    // Starts as a null rectangle, which a union ignores, and grows to take in each pixel darker
    // than mid grey. Fainter pixels at a soft edge do not count.
    QRect inked;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                inked |= QRect(x, y, 1, 1);
    // The image counts rows from the top and the page from the bottom. The margin is the same on
    // all sides, so the same rectangle serves for both.
    EXPECT_TRUE(QRect(margin, margin, x1, y1).contains(inked))
        << inked.x() << "," << inked.y() << " " << inked.width() << "x" << inked.height() << " in " << x1 << "x" << y1;
    // The marks must also nearly fill the width, or a drawing much too small would pass the check
    // above.
    EXPECT_GE(inked.width(), x1 - 3);
}

TEST_F(FileCommands, SaveToTIFFOfAZoomedPageIsItsGraphicsBoxAtOnePixelAPoint)
{
    Ref<Graphic> a = blackBox(NSMakeRect(10, 10, 20, 10));
    Ref<Graphic> b = blackBox(NSMakeRect(50, 40, 30, 20));
    // The zoom must not reach the file: the size below is the one in points, not twice that, and
    // the page keeps its zoom afterwards.
    ASSERT_TRUE(page->setZoom(2));
    saveTo(2, false, QStringLiteral("Page.tiff"));
    const QImage tiff = decodedTIFF(readFile(path("Page.tiff")));
    // The bounds of the two together span 70 by 50 points, from 10 to 80 across and from 10 to 60
    // up; the best box is what the image has to match.
    const NSRect best = GraphicView::getBestBBoxOfArray({a, b});
    EXPECT_EQ(tiff.size(), QSize(int(std::ceil(best.size.width)), int(std::ceil(best.size.height))));
    // The resolution is kept in whole dots a metre. 72 an inch is stored as 2835, which gives
    // 72.009 back, so the result is rounded.
    EXPECT_EQ(qRound(tiff.dotsPerMeterX() * 0.0254), 72) << "one pixel a point is 72 pixels an inch";
    EXPECT_EQ(qRound(tiff.dotsPerMeterY() * 0.0254), 72);
    EXPECT_EQ(page->zoom(), 2);
}

// Each method the TIFF Export preference offers is the one the file is written with, and every one
// reads back as the page drew it (JPEG within the loss its factor allows).
TEST_F(FileCommands, SaveToTIFFWritesWithTheCompressionThePreferenceChose)
{
    blackBox(NSMakeRect(10, 10, 40, 20));
    blackBox(NSMakeRect(60, 40, 30, 30), false);
    // Each pair is the value of the preference and the code found in the written file. They are
    // the same except for JPEG, which is chosen as 6 and written as 7.
    const struct { int chosen, written; } methods[] = {{1, 1}, {5, 5}, {32773, 32773}, {6, 7}};
    QImage first;
    for (const auto& method : methods) {
        VDWriteDefaultIntValue(QStringLiteral("TIFFCompressionMethod"), method.chosen);
        const QString name = QStringLiteral("Page%1.tiff").arg(method.chosen);
        saveTo(2, false, name);
        const QByteArray data = readFile(path(name));
        EXPECT_EQ(BitmapCompression::codeOfData(data), method.written) << method.chosen;
        const QImage decoded = decodedTIFF(data);
        ASSERT_FALSE(decoded.isNull()) << method.chosen;
        // On white paper: JPEG holds no transparency.
        QImage read(decoded.size(), QImage::Format_RGB32);
        read.fill(Qt::white);
        // The painter is a temporary, so it has finished with the image by the end of the
        // statement and the pixels can be read.
        QPainter(&read).drawImage(0, 0, decoded);
        // The image of the first method is what the others are compared with.
        if (first.isNull()) {
            first = read;
            continue;
        }
        ASSERT_EQ(read.size(), first.size());
        int far = 0;
        for (int y = 0; y < read.height(); ++y)
            for (int x = 0; x < read.width(); ++x)
                far += std::abs(qGray(read.pixel(x, y)) - qGray(first.pixel(x, y))) > 64;
        // Counts the pixels more than 64 grey levels away from the first image. JPEG may have one
        // in fifty, which is 96 in an image of 80 by 60; the other methods may have none.
        EXPECT_LE(far, method.chosen == 6 ? read.width() * read.height() / 50 : 0) << method.chosen;
    }
}

TEST_F(FileCommands, SaveToAGraphicListWithoutSelectionWritesAllAndLeavesThemSelected)
{
    blackBox(NSMakeRect(10, 10, 20, 10));
    blackBox(NSMakeRect(50, 40, 30, 20));
    // With nothing selected the command has to take all graphics by itself, and it leaves them
    // selected, as the count of two shows.
    page->deselectAll();
    saveTo(3, false, QStringLiteral("All.quilloImage"));
    EXPECT_EQ(page->slist().size(), 2);
    Ref<Graphic> read = GraphicView::graphicFromFile(path("All.quilloImage"));
    ASSERT_TRUE(read);
    EXPECT_EQ(GraphicKinds::components(read.get()).size(), 2) << "both graphics, grouped as one";
}

// Save As takes the accessory out of the shared panel: Save To then shows it alone first.
TEST_F(FileCommands, AfterSaveAsTheSaveToAccessoryComesInAnOptionsPanelOfItsOwn)
{
    blackBox(NSMakeRect(10, 10, 20, 10));
    // This first Save To puts the accessory into the shared save panel, so that Save As has
    // something to take out.
    saveTo(0, false, QStringLiteral("Copy.quillo"));
    presenter.answerSavePanel(path("Mine.quillo"));
    ASSERT_TRUE(document->saveAs(nullptr));
    EXPECT_FALSE(presenter.questions().back().hadAccessory);
    presenter.answerAccessoryPanel(true);
    presenter.answerSavePanel(path("Later.quillo"));
    document->saveTo(nullptr);
    const auto& questions = presenter.questions();
    // Save To now asks two questions: the options panel is the last but one and the save panel,
    // without an accessory, the last.
    EXPECT_EQ(questions[questions.size() - 2].title, QStringLiteral("Save To Options"));
    EXPECT_FALSE(questions.back().hadAccessory);
    EXPECT_TRUE(QFileInfo::exists(path("Later.quillo")));

    presenter.answerAccessoryPanel(false);
    document->saveTo(nullptr);
    EXPECT_EQ(presenter.questions().back().kind, ScriptedPresenter::Kind::AccessoryPanel) << "cancelled there, no save panel";
}

TEST_F(FileCommands, TheTextOfTheSelectionOrElseOfEveryPageExportsAsRTFOrPlainText)
{
    Ref<TextGraphic> first = Graphic::make<TextGraphic>();
    first->setBounds(NSMakeRect(10, 700, 200, 40));
    first->setText(QStringLiteral("Front page"), Font::fontWithName(QStringLiteral("Helvetica"), 14));
    page->insertGraphic(first.get());
    document->addAPage(-1);
    Ref<TextGraphic> second = Graphic::make<TextGraphic>();
    second->setBounds(NSMakeRect(10, 700, 200, 40));
    second->setText(QStringLiteral("Back page"), Font::fontWithName(QStringLiteral("Helvetica"), 14));
    document->pageList().last()->insertGraphic(second.get());
    // The rectangle goes on the first page, since blackBox uses the fixture's page and not the one
    // just added.
    Ref<Graphic> shape = blackBox(NSMakeRect(10, 10, 20, 20));
    // The selection holds a rectangle and no text, so the export falls back to the texts of all
    // pages, in page order.
    page->selectGraphic(shape.get());

    // The first argument chooses the form: false writes plain text, true RTF.
    ASSERT_TRUE(document->saveRTForAscii(false, path("all.txt")));
    const QByteArray plain = readFile(path("all.txt"));
    EXPECT_LT(plain.indexOf("Front page"), plain.indexOf("Back page"));
    EXPECT_GE(plain.indexOf("Front page"), 0);

    page->selectGraphic(first.get());
    ASSERT_TRUE(document->saveRTForAscii(true, path("one.rtf")));
    const QByteArray rich = readFile(path("one.rtf"));
    EXPECT_TRUE(rich.startsWith("{\\rtf"));
    EXPECT_TRUE(rich.contains("Front page"));
    EXPECT_FALSE(rich.contains("Back page"));

    // A document without any text gives false, and no empty file is left behind.
    Ref<DocumentGravix> empty = DocumentGravix::newDocument();
    EXPECT_FALSE(empty->saveRTForAscii(false, path("none.txt")));
    EXPECT_FALSE(QFileInfo::exists(path("none.txt")));
}

// The texts of a selected group, and of a group inside it, are the selection's text.
TEST_F(FileCommands, TheTextsInsideASelectedGroupExportAsItsText)
{
    const char* strings[] = {"Top line", "Lower line", "Apart"};
    QList<Ref<TextGraphic>> texts;
    for (int i = 0; i < 3; ++i) {
        texts.append(Graphic::make<TextGraphic>());
        texts.last()->setBounds(NSMakeRect(10, 700 - 60 * float(i), 200, 40));
        texts.last()->setText(QLatin1String(strings[i]), Font::fontWithName(QStringLiteral("Helvetica"), 14));
        page->insertGraphic(texts.last().get());
    }
    Ref<Graphic> shape = blackBox(NSMakeRect(10, 10, 20, 20));
    page->deselectAll();
    // The inner group is made first, from the second text and the rectangle. The outer one then
    // takes the first text and that group, so "Lower line" lies two levels deep while the third
    // text stays out of both.
    texts[1]->select();
    shape->select();
    page->getSelection();
    page->group();
    page->deselectAll();
    texts[0]->select();
    page->glist().first()->select();
    page->getSelection();
    page->group();
    ASSERT_NE(texts[1]->group(), nullptr);

    // Nothing is selected anew after the second grouping: the new group is the selection that the
    // export reads.
    ASSERT_TRUE(document->saveRTForAscii(false, path("group.txt")));
    const QByteArray plain = readFile(path("group.txt"));
    EXPECT_TRUE(plain.contains("Top line"));
    EXPECT_TRUE(plain.contains("Lower line")) << "from the group inside the group";
    EXPECT_FALSE(plain.contains("Apart")) << "a text outside the selection";
}

// Save Effects into a folder that cannot be written (here a plain file, which no one can write into)
// tells the user, as Save To does.
TEST_F(FileCommands, SaveEffectsIntoAFolderThatCannotBeWrittenShowsTheSaveToAlert)
{
    Ref<Graphic> shape = Graphic::make<MRectangle>();
    shape->setBounds(NSMakeRect(10, 10, 50, 50));
    page->placeGraphic(shape.get());
    QFile plain(path("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    presenter.answerSavePanel(path("plain/glow.quilloFX"));
    presenter.answerAlert(NSAlertDefaultReturn);
    document->saveFX(nullptr);
    ASSERT_FALSE(presenter.questions().empty());
    EXPECT_EQ(presenter.questions().back().title, QStringLiteral("Save To"));
    EXPECT_EQ(presenter.questions().back().message, QStringLiteral("Can't save file."));
}

// ---- Templates

class Templates : public FileCommands {
protected:
    // Saves the fixture's document into one of the two template folders after adding a box, so the
    // first template made in a test holds one graphic. The document itself keeps the box.
    QString makeTemplate(bool local, const QString& name)
    {
        const QString folder = app->templateDirectory(local);
        EXPECT_FALSE(folder.isEmpty());
        blackBox(NSMakeRect(10, 10, 20, 20));
        const QString file = QDir(folder).filePath(name);
        EXPECT_TRUE(document->saveToFile(file));
        return file;
    }
    static DocumentGravix* asDocument(const Ref<Object>& object) { return dynamic_cast<DocumentGravix*>(object.get()); }
};

TEST_F(Templates, ATemplateGivesAnUntitledCopyAndTheAccessoryKeepsItsFolder)
{
    const QString letter = makeTemplate(false, QStringLiteral("Letter.quillo"));
    presenter.answerOpenPanel({letter});
    DocumentGravix* copy = asDocument(app->newOrTemplate());
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, document.get());
    EXPECT_EQ(copy->view()->glist().size(), 1);
    // The copy must not count as saved, or a plain Save would write over the template it came
    // from.
    EXPECT_FALSE(copy->haveSavedDocument());
    EXPECT_TRUE(copy->directory().isEmpty() || copy->directory() != app->templateDirectory(false));
    const ScriptedPresenter::Question& asked = presenter.questions().back();
    EXPECT_EQ(asked.title, QStringLiteral("New From Template"));
    EXPECT_EQ(asked.directory, app->templateDirectory(false));
    EXPECT_TRUE(asked.hadAccessory);

    // Tag 1 switches the panel to the local template folder. Cancelling then gives no document at
    // all.
    OpenTemplateAccessory::shared().pathMatrix().selectCellWithTag(1);
    presenter.cancelPanel(ScriptedPresenter::Kind::OpenPanel);
    EXPECT_FALSE(app->newOrTemplate());
    EXPECT_EQ(presenter.questions().back().directory, app->templateDirectory(true));
    // The accessory is shared by the whole program, so it is put back for the tests that follow.
    OpenTemplateAccessory::shared().pathMatrix().selectCellWithTag(0);
}

TEST_F(Templates, WithoutTemplatesOrWithThePlainButtonANewDocumentIsMade)
{
    DocumentGravix* plain = asDocument(app->newOrTemplate());
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->view()->glist().isEmpty());
    EXPECT_TRUE(presenter.questions().empty()) << "no panel without templates";

    makeTemplate(false, QStringLiteral("Memo.quillo"));
    // The button is pressed while the panel is open, and the panel then ends as cancelled. A new
    // empty document still comes out, unlike after a plain cancel, so the press has to be
    // remembered past the panel.
    presenter.answerOpenPanel([](const OpenPanelRequest&) {
        OpenTemplateAccessory::shared().justOpenANewOne();
        return PanelAnswer::cancelled();
    });
    DocumentGravix* another = asDocument(app->newOrTemplate());
    ASSERT_TRUE(another);
    EXPECT_TRUE(another->view()->glist().isEmpty());
}

TEST_F(Templates, FileCommandsAreInTheFileMenu)
{
    for (const char* action : {"newOrTemplate", "saveTemplate", "saveImage", "saveFX", "autoLoadEffects", "saveTo"})
        EXPECT_TRUE(item(action)) << action;
}

}
