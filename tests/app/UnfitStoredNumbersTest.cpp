/*
 * Checks that documents with impossible stored numbers still open. Most of the code builds a
 * document whose effect counts and sizes are recognisable marks, saves it, and swaps the bytes of
 * the marks in the stream for INT_MIN and NaN. The damaged stream is then opened, drawn and saved
 * again in this process, and opened once more by the built program. The last test reads a stored
 * fixture instead, in which one graphic is far too wide.
 */
#include "effects/text/GXGraphic.h"
#include "effects/shapes/MCircle.h"
#include "effects/shapes/MRectangle.h"
#include "effects/shapes/MRoundBox.h"
#include "graphics/groups/Group.h"
#include "platform/dps/RecordingDrawContext.h"
#include "tests/app/AppTestSupport.h"
#include "tests/app/DocumentTestSupport.h"
#include <initializer_list>
#include <QProcess>
#include <QtEndian>
#include <climits>
#include <cmath>
#include <limits>

namespace {

// Marks no other value of the document holds: the counts and sizes of its effect shapes and text
// effects. The saved stream then gets INT_MIN over every count and NaN over every size.
constexpr int CopiesMark = 977, RingsMark = 251, StepsMark = 983, PetalsMark = 991;
// These are multiples of 1/16, such as 3.0625 = 49/16, so a float holds them exactly and their
// bytes can be searched for. None is whole, as tagged() requires.
constexpr float OutWidthMark = 3.0625f, EndWidthMark = 5.0625f, ShadowOffsetMark = 2.0625f, OffsetMark = 1.0625f,
                RadiusMark = 7.0625f, FontSizeMark = 29.0625f, KernMark = 1.5625f;

// A count as the stream writes one that needs two bytes, and a float that is no whole number.
QByteArray twoByteInt(int value)
{
    // The tag 0x81 comes before a little-endian 16-bit value: 977 is 0x03D1 and gives 81 D1 03.
    // Even the smallest mark, 251, needs this form, since a signed byte ends at 127.
    QByteArray bytes(1, char(0x81));
    const qint16 little = qToLittleEndian(qint16(value));
    return bytes.append(reinterpret_cast<const char*>(&little), 2);
}

QByteArray fourByteInt(int value)
{
    // The same scheme with tag 0x82 and four bytes: INT_MIN gives 82 00 00 00 80.
    QByteArray bytes(1, char(0x82));
    const qint32 little = qToLittleEndian(qint32(value));
    return bytes.append(reinterpret_cast<const char*>(&little), 4);
}

QByteArray tagged(float value)
{
    // Tag 0x83 and the four bytes of the float: 3.0625 is 0x40440000 and gives 83 00 00 44 40.
    QByteArray bytes(1, char(0x83));
    const float little = qToLittleEndian(value);
    return bytes.append(reinterpret_cast<const char*>(&little), 4);
}

void markEffects(MetaGraphic& g)
{
    using Switch = void (Graphic::*)(bool);
    // The switches share one signature, so a list of member pointers turns them all on.
    for (Switch setter : std::initializer_list<Switch>{&Graphic::changeUseMultiple, &Graphic::changeUseShadow,
                                                       &Graphic::changeUseSkew, &Graphic::changeUseOutline,
                                                       &Graphic::changeUseNeon, &Graphic::changeUseFill,
                                                       &Graphic::changeUseShadowOffset})
        (g.*setter)(true);
    g.changeNumber(CopiesMark);
    g.changeOutlineNeonNumber(RingsMark);
    g.changeNumFillSteps(StepsMark);
    g.changeNumberRoseCopies(PetalsMark);
    g.changeOutWidth(&OutWidthMark);
    g.changeOutEndWidth(&EndWidthMark);
    g.changeShadOff(&ShadowOffsetMark);
    g.changeDeltaX(&OffsetMark);
    g.changeRadius(&RadiusMark);
    g.getReadyToDisplay();
}

template <class G>
Ref<G> markedShape(float x, float y)
{
    Ref<G> g = Graphic::make<G>();
    // The geometry is set before markEffects(), whose last call makes the graphic ready for
    // display.
    g->setBounds(NSMakeRect(x, y, 60, 40));
    g->setDrawRect(g->bounds());
    markEffects(*g);
    return g;
}

Ref<GXGraphic> markedText(float x, float y, int effect)
{
    Ref<GXGraphic> g = Graphic::make<GXGraphic>();
    g->setStringValue(QStringLiteral("Marks"));
    g->getNewFontSize(&FontSizeMark);
    // The shift binds tighter than the bitwise or, so this adds the single UseKern bit and keeps
    // the other flags.
    g->setGxFlags(g->gxFlags() | 1 << MetaGraphic::UseKern);
    // One kern value for each of the five letters of "Marks".
    g->setKernArray(std::vector<float>(5, KernMark));
    g->setEffect(effect);
    markEffects(*g);
    // Centring comes last, once the font size that helps decide the extent of the text is set.
    g->centerAt(NSMakePoint(x, y));
    return g;
}

Ref<DocumentGravix> markedDocument()
{
    Ref<Group> group = Graphic::make<Group>();
    // The group holds a shape and a text of its own, so the damage also reaches graphics nested
    // below the page's list.
    group->initList({markedShape<MRectangle>(300, 300), markedText(400, 400, GXGraphic::Rose)}, NSMakeRect(300, 300, 200, 200));
    // The page gets six graphics at the top level. The tests rely on this order: index 3 is the
    // text with effect 0.
    Ref<GraphicViewGravix> page = doctest::page({markedShape<MRectangle>(10, 10), markedShape<MCircle>(100, 10),
                                                 markedShape<MRoundBox>(200, 10), markedText(100, 200, 0),
                                                 markedText(300, 600, GXGraphic::Rose), group});
    Ref<DocumentGravix> document = makeRef<DocumentGravix>();
    document->setPageList({page}, 0);
    return document;
}

// The stream with every mark replaced; the number of marks found.
QByteArray damaged(QByteArray stream, int* marks)
{
    const QByteArray nan = tagged(std::numeric_limits<float>::quiet_NaN());
    *marks = 0;
    // Counts before replacing, because afterwards the mark can no longer be found.
    auto over = [&](const QByteArray& mark, const QByteArray& damage) {
        *marks += int(stream.count(mark));
        stream.replace(mark, damage);
    };
    // Tag and value are replaced together, three bytes by five, so the stream grows but each
    // number still carries the tag that matches its length.
    for (int mark : {CopiesMark, RingsMark, StepsMark, PetalsMark})
        over(twoByteInt(mark), fourByteInt(INT_MIN));
    // Here the replacement is as long as the mark, and only the value changes.
    for (float mark : {OutWidthMark, EndWidthMark, ShadowOffsetMark, OffsetMark, RadiusMark, FontSizeMark, KernMark})
        over(tagged(mark), nan);
    return stream;
}

void drawEvery(const GraphicView::GraphicList& graphics)
{
    for (const Ref<Graphic>& graphic : graphics) {
        RecordingDrawContext printing(false);
        DrawContext::Focus focus(printing);
        graphic->draw(NSRect());
        const NSRect box = graphic->extendedBounds();
        // isfinite rejects NaN and both infinities, so a bad number that gets through to the box
        // fails here, with the class of the graphic named.
        EXPECT_TRUE(std::isfinite(box.size.width) && std::isfinite(box.size.height)) << graphic->className().toStdString();
    }
}

class UnfitStoredNumbers : public ::testing::Test {
protected:
    // Text effects load their faces through the GUI application, which ctest's one-test processes lack.
    void SetUp() override { appTestApplication(); }
    DocumentTestSettings settings;
    QTemporaryDir folder;
};

TEST_F(UnfitStoredNumbers, ADocumentWithMinimalCountsAndNaNSizesOpensDrawsAndSavesAgain)
{
    int marks = 0;
    const QByteArray stream = damaged(doctest::saved(*markedDocument()), &marks);
    // The tally covers counts and sizes together. If the stream wrote numbers in another form, the
    // marks would not be found and the test would damage nothing; this bound catches that.
    EXPECT_GE(marks, 8 * 4) << "every effect graphic's counts carry the damage";
    Ref<DocumentGravix> opened = DocumentGravix::newFromStream(stream);
    ASSERT_TRUE(opened);
    const GraphicView::GraphicList& graphics = opened->pageList().first()->glist();
    // Damaged graphics have to be kept, not dropped, and the size must be known before index 3 is
    // used below.
    ASSERT_EQ(graphics.size(), 6);
    drawEvery(graphics);
    auto* text = dynamic_cast<GXGraphic*>(graphics[3].get());
    ASSERT_TRUE(text);
    // The unusable values have given way to usable ones: a count of 0 for INT_MIN, the default
    // font size and a kern of 0 for NaN.
    EXPECT_EQ(text->number(), 0);
    EXPECT_EQ(text->fontSize(), Font::DefaultUserFontSize);
    EXPECT_EQ(text->kernForWhere(0), 0);
    EXPECT_GT(text->bounds().size.width, 0) << "the text shows and can be hit";
    // The second round shows that what is saved after such an opening can itself be opened and
    // drawn.
    Ref<DocumentGravix> again = DocumentGravix::newFromStream(doctest::saved(*opened));
    ASSERT_TRUE(again);
    drawEvery(again->pageList().first()->glist());
    opened->close();
    again->close();
}

TEST_F(UnfitStoredNumbers, TheProgramOpensAndQuitsOnSuchADocument)
{
    int marks = 0;
    const QString file = folder.filePath(QStringLiteral("Damaged.quillo"));
    ASSERT_TRUE(doctest::writeFile(file, damaged(doctest::saved(*markedDocument()), &marks)));
    // A process of its own turns a crash into an exit status that can be checked, instead of
    // ending the test run.
    QProcess program;
    program.start(QStringLiteral(QUILLO_BINARY_DIR "/quillo"), {QStringLiteral("--open-and-quit"), file});
    // Waits for up to two minutes; the result is also false if the program could not be started.
    ASSERT_TRUE(program.waitForFinished(120000));
    const QByteArray errors = program.readAllStandardError();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << errors.constData();
    EXPECT_EQ(program.exitCode(), 0) << errors.constData();
}

// A document holding a graphic whose stored box lies past the geometry bound (as the program wrote one
// before the fields kept to it, and then could not open again) opens with that graphic left out and an
// alert that names it; the rest of the document is there, and it is not marked as edited. The fixture
// is such a document; QUILLO_UPDATE_GOLDEN=1 writes it again.
TEST_F(UnfitStoredNumbers, AGraphicPastTheBoundIsLeftOutAndNamedWhenTheDocumentOpens)
{
    using namespace doctest;
    const QString fixture = QStringLiteral(QUILLO_SOURCE_DIR "/tests/fixtures/crashes/document_fuzz/graphic-past-the-bound.quillo");
    if (qEnvironmentVariableIntValue("QUILLO_UPDATE_GOLDEN") == 1) {
        Ref<DocumentGravix> document = twoPageDocument();
        // The oversized rectangle goes in at index 0 of the first page, in front of the graphics
        // that must still be there after opening.
        document->pageList().first()->insertIntoGlist(rectangle(47, 716, 8.50394e10f, 80).get(), 0);
        ASSERT_TRUE(doctest::writeFile(fixture, saved(*document)));
    }

    ScriptedAlerts alerts;
    // The answer is set up before the opening, because the alert appears while newFromFile() runs.
    alerts.presenter.answerAlert(1);
    Ref<DocumentGravix> opened = DocumentGravix::newFromFile(fixture);
    ASSERT_TRUE(opened) << "the document opens";
    ASSERT_EQ(opened->pageList().size(), 2);
    EXPECT_EQ(opened->pageList().first()->glist().size(), 2) << "the other graphics of the page are there";
    EXPECT_EQ(opened->pageList().last()->glist().size(), 2);
    ASSERT_EQ(alerts.presenter.questions().size(), 1u);
    const auto& question = alerts.presenter.questions().front();
    EXPECT_EQ(question.title, "Open");
    EXPECT_TRUE(question.message.contains(QLatin1String("a Rectangle at (47, 716) of 8.50394e+10 by 80 points")))
        << qPrintable(question.message);
    EXPECT_FALSE(question.message.contains(QLatin1String("byte"))) << "the person reads no stream offsets";
    EXPECT_FALSE(opened->isDirty());
    opened->close();
}

}
