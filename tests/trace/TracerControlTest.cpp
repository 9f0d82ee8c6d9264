#include "app/TracerServices.h"
#include "effects/paths/MPolyBez.h"
#include "effects/paths/MPolyLine.h"
#include "graphics/pictures/Image.h"
#include "graphics/VDDefaults.h"
#include "platform/appkit/controls/Button.h"
#include "platform/appkit/controls/Slider.h"
#include "platform/appkit/images/BitmapImageRep.h"
#include "platform/appkit/images/PlatformImage.h"
#include "platform/appkit/views/Panel.h"
#include "platform/foundation/Resources.h"
#include "tests/app/MainMenuFixture.h"
#include "tests/trace/RecordingTracerOwner.h"
#include "app/TimeMonitor.h"
#include "platform/dps/RasterDrawContext.h"
#include "tests/support/ImageComparison.h"
#include "trace/MyView.h"
#include "trace/TraceBitmap.h"
#include "trace/TracerControl.h"
#include "trace/TracerGuts.h"
#include <QFont>
#include <QPainter>

namespace {

// A controller whose progress panel hears Stop at the first outline.
class StoppedTracerControl : public TracerControl {
public:
    bool percentageDone(float fraction) override
    {
        if (fraction > 0 && fraction < 1 && timeMonitor())
            timeMonitor()->stop();
        return TracerControl::percentageDone(fraction);
    }
};

class TracerControlTest : public MainMenuFixture {
protected:
    void SetUp() override
    {
        Resources::setBuiltInDirectory(QStringLiteral(QUILLO_SOURCE_DIR "/resources"));
        MainMenuFixture::SetUp();
        ASSERT_TRUE(control->loadNib());
        control->fillSwitch()->setState(1);
    }
    void TearDown() override
    {
        control->cancel();
        MainMenuFixture::TearDown();
    }

    // A picture file of white with black boxes (left, top, right, bottom, in pixels).
    QString pictureFile(const char* name, int width, int height, std::vector<std::array<int, 4>> boxes)
    {
        const QImage image = greyBitmap(width, height, [&](int x, int y) {
            for (const auto& b : boxes)
                if (inBox(x, y, b[0], b[1], b[2], b[3]))
                    return true;
            return false;
        });
        const QString file = path(QString::fromLatin1(name));
        EXPECT_TRUE(image.save(file, "PNG"));
        return file;
    }
    Ref<Image> placeImage(const QString& file, bool selected = true)
    {
        Ref<Image> image = Graphic::make<Image>();
        EXPECT_TRUE(image->initWithFile(file));
        page->placeGraphic(image.get());
        if (selected) {
            page->deselectAll(page);
            image->select();
            page->getSelection();
        }
        return image;
    }
    QList<Ref<Graphic>> tracedGraphics() const
    {
        QList<Ref<Graphic>> traced;
        for (const Ref<Graphic>& g : page->glist())
            if (dynamic_cast<MPoly*>(g.get()))
                traced.append(g);
        return traced;
    }
    QString undoTitle() const
    {
        Menu::validateItem(item("undoChange"));
        return item("undoChange")->title();
    }

    Ref<TracerControl> control = makeRef<TracerControl>();
};

// An outline of lines is a polyline, one curve makes it a poly-Bézier path; only a closed outline
// reported with greys is filled, with its fill grey; one of a single step makes nothing.
TEST_F(TracerControlTest, EachOutlineBecomesAPathOfItsOwnKind)
{
    struct Case {
        const char* name;
        std::vector<char> ops;
        char end;  // 's' stroke, 'c' close, 'f' close with greys
        const char* kind;
        bool filled, closed;
    } cases[] = {
        {"lines, open", {'m', 'l', 'l'}, 's', "MPolyLine", false, false},
        {"lines, closed", {'m', 'l', 'l'}, 'c', "MPolyLine", false, true},
        {"a curve among lines, filled", {'m', 'l', 'c', 'l'}, 'f', "MPolyBez", true, true},
        {"a lone move", {'m'}, 'f', nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype before = control->glist().size();
        float x = 10;
        for (char op : c.ops) {
            if (op == 'm') control->moveTo(x, 10);
            if (op == 'l') control->lineTo(x, x * 2);
            if (op == 'c') control->curveTo(x, 5, x + 10, 60, x + 20, 40);
            x += 30;
        }
        if (c.end == 's') control->stroke();
        if (c.end == 'c') control->closePathAndStroke();
        if (c.end == 'f') control->closePathAndStrokeWithGray(0.25f, 0.5f);
        if (!c.kind) {
            EXPECT_EQ(control->glist().size(), before);
            continue;
        }
        ASSERT_EQ(control->glist().size(), before + 1);
        Graphic* made = control->glist().last().get();
        EXPECT_EQ(made->className(), QString::fromLatin1(c.kind));
        EXPECT_EQ(made->closePath(), c.closed);
        EXPECT_EQ(made->fill() == 2, c.filled);
        if (c.filled) {
            EXPECT_FLOAT_EQ(made->color()->whiteComponent(), 0.5f) << "the fill grey, not the stroke grey";
        }
    }
}

// The selected image shown at its natural size is traced into one undoable step a trace: a closed black
// outline filled black. Undo takes one trace's graphics away, redo puts them back in their order.
TEST_F(TracerControlTest, EachTraceOfTheSelectedImageIsOneAutotraceStep)
{
    Ref<Image> image = placeImage(pictureFile("box.png", 40, 30, {{{5, 5, 30, 20}}}));
    ASSERT_TRUE(control->hasImageForDoc(document.get()));
    control->traceTIFFIn(document.get());
    const QList<Ref<Graphic>> first = tracedGraphics();
    ASSERT_EQ(first.size(), 1);
    EXPECT_EQ(first[0]->className(), QStringLiteral("MPolyLine"));
    EXPECT_EQ(first[0]->fill(), 2);
    EXPECT_TRUE(first[0]->closePath());
    EXPECT_FLOAT_EQ(first[0]->color()->whiteComponent(), 0);
    EXPECT_EQ(undoTitle(), QStringLiteral("Undo Autotrace"));

    page->deselectAll(page);
    image->select();
    page->getSelection();
    control->traceTIFFIn(document.get());
    const QList<Ref<Graphic>> both = page->glist();
    EXPECT_EQ(tracedGraphics().size(), 2) << "a second, independent set";
    document->undoChange();
    EXPECT_EQ(tracedGraphics(), first) << "one trace's graphics taken away";
    EXPECT_EQ(undoTitle(), QStringLiteral("Undo Autotrace"));
    document->redoChange();
    EXPECT_EQ(page->glist(), both);
}

// An image scaled on import is traced at its natural size, and its paths are scaled onto it: they lie on
// its boxes where the page shows them, not in the middle of the page. Unscale then gives the image its
// natural size again, in one undoable step.
TEST_F(TracerControlTest, AScaledImageIsTracedAndItsPathsLieOnItsPixels)
{
    Ref<Image> scaled = placeImage(pictureFile("two.png", 40, 30, {{{2, 2, 9, 9}}, {{20, 5, 29, 19}}}));
    scaled->setBounds(NSMakeRect(100, 200, 80, 60));
    ASSERT_TRUE(scaled->canBeTraced());
    control->traceTIFFIn(document.get());
    const QList<Ref<Graphic>> traced = tracedGraphics();
    ASSERT_EQ(traced.size(), 2) << "the scaled image's two boxes";
    // Pixel columns 2 ... 9 and rows 2 ... 9 from the top, at two points a pixel from (100, 200 + 60).
    const NSRect expected[] = {NSMakeRect(100 + 4, 260 - 20, 16, 16), NSMakeRect(100 + 40, 260 - 40, 20, 30)};
    for (const NSRect& box : expected) {
        const bool lies = std::any_of(traced.begin(), traced.end(), [&box](const Ref<Graphic>& g) {
            const NSRect b = g->bounds();
            return std::fabs(NSMinX(b) - NSMinX(box)) <= 2 && std::fabs(NSMaxX(b) - NSMaxX(box)) <= 2
                   && std::fabs(NSMinY(b) - NSMinY(box)) <= 2 && std::fabs(NSMaxY(b) - NSMaxY(box)) <= 2;
        });
        EXPECT_TRUE(lies) << NSMinX(box) << "," << NSMinY(box);
    }

    page->selectGraphic(scaled.get());
    ASSERT_TRUE(enabled("unscaleObjects"));
    app->sendAction(QStringLiteral("unscaleObjects"), nullptr, nullptr);
    EXPECT_EQ(scaled->bounds(), NSMakeRect(120, 215, 40, 30)) << "its natural size about its centre";
    EXPECT_FALSE(enabled("unscaleObjects"));
    document->undoChange();
    EXPECT_EQ(scaled->bounds(), NSMakeRect(100, 200, 80, 60));
}

// A filled trace of letters leaves their holes open: drawn as the page draws them, the paths cover the
// bitmap's pixels but for a thin seam along the edges.
TEST_F(TracerControlTest, AFilledTraceOfLettersLeavesTheirHolesAndLiesOnTheirPixels)
{
    QImage letters(220, 120, QImage::Format_RGB32);
    letters.fill(Qt::white);
    {
        QPainter painter(&letters);
        QFont font(QStringLiteral("URW Bookman"), 80);
        font.setStyleStrategy(QFont::NoAntialias);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(10, 100), QStringLiteral("Qa"));
    }
    const QString file = path(QStringLiteral("Qa.png"));
    ASSERT_TRUE(letters.convertToFormat(QImage::Format_Grayscale8).save(file, "PNG"));
    Ref<Image> image = placeImage(file);
    image->moveTo(NSMakePoint(50, 60));
    control->traceTIFFIn(document.get());
    ASSERT_GE(tracedGraphics().size(), 3) << "the outlines of Q and a and the holes in them";
    QImage drawn(letters.size(), QImage::Format_RGB32);
    drawn.fill(Qt::white);
    {
        RasterDrawContext context(drawn, RasterDrawContext::imageBaseMatrix(drawn), false);
        DrawContext::Focus focus(context);
        context.translate(-50, -60);
        const QList<Ref<Graphic>> traced = tracedGraphics();
        for (auto it = traced.crbegin(); it != traced.crend(); ++it)
            (*it)->draw(NSRect{});
    }
    const ImageComparison exact = ImageComparison::of(letters, drawn, 0, 100);
    const int inked = inkedPixels(letters.convertToFormat(QImage::Format_Grayscale8));
    EXPECT_LT(exact.mismatched, inked / 10) << "of " << inked << " inked pixels";
}

TEST_F(TracerControlTest, StopInsertsNothingAndStillWritesBothDefaults)
{
    Ref<StoppedTracerControl> stopped = makeRef<StoppedTracerControl>();
    ASSERT_TRUE(stopped->loadNib());
    EXPECT_EQ(stopped->maxAngleVariationSlider()->intValue(), 15) << "from the registered default";
    EXPECT_EQ(stopped->minArcHeightSlider()->intValue(), 4);
    stopped->maxAngleVariationSlider()->setFloatValue(30);
    stopped->minArcHeightSlider()->setFloatValue(6);
    placeImage(pictureFile("box.png", 40, 30, {{{5, 5, 30, 20}}}));
    const QList<Ref<Graphic>> before = page->glist();
    stopped->traceTIFFIn(document.get());
    EXPECT_EQ(page->glist(), before);
    EXPECT_EQ(VDGetDefaultIntValue(QStringLiteral("AutotraceMaxVariation")), 30);
    EXPECT_EQ(VDGetDefaultIntValue(QStringLiteral("AutotraceMinCurveHeight")), 6);
    EXPECT_EQ(stopped->timeMonitor(), nullptr) << "the progress panel is gone";
    stopped->cancel();

    Ref<TracerControl> next = makeRef<TracerControl>();
    ASSERT_TRUE(next->loadNib());
    EXPECT_EQ(next->maxAngleVariationSlider()->intValue(), 30) << "the next panel starts from the stored values";
    EXPECT_EQ(next->minArcHeightSlider()->intValue(), 6);
    next->cancel();
}

// A picture without a bitmap of its own is rendered upright at its natural size, on white, as 8-bit grey.
TEST_F(TracerControlTest, APictureIsRenderedUprightOnWhiteForTheTracer)
{
    QImage picture(8, 6, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            picture.setPixel(x, y, qRgb(0, 0, 0));
    PlatformImage image;
    image.addRepresentation(BitmapImageRep::imageRepWithImage(picture));
    image.setSize(NSMakeSize(8, 6));
    Ref<BitmapImageRep> rendered = TracerControl::getBitMapFrom(image);
    ASSERT_TRUE(rendered);
    const QImage grey = rendered->image();
    EXPECT_EQ(grey.format(), QImage::Format_Grayscale8);
    EXPECT_EQ(grey.size(), QSize(8, 6));
    EXPECT_LT(qGray(grey.pixel(1, 0)), 64) << "the black corner stays at the top left";
    EXPECT_GT(qGray(grey.pixel(6, 4)), 250) << "transparent pixels are white";
    EXPECT_GT(qGray(grey.pixel(1, 5)), 250);
}

// Without a picture on the page the open panel asks for one; a file that gives no bitmap (here one of
// more pixels than the program decodes) gets the "Bad Image" alert, and a cancelled panel does nothing.
TEST_F(TracerControlTest, APictureThatGivesNoBitmapGetsTheBadImageAlert)
{
    presenter.cancelPanel(ScriptedPresenter::Kind::OpenPanel);
    EXPECT_TRUE(control->doTrace(nullptr));
    EXPECT_EQ(presenter.questions().back().title, QStringLiteral("Open Image to Trace..."));
    EXPECT_TRUE(presenter.questions().back().fileTypes.contains(QStringLiteral("png")));

    QImage huge(8193, 8192, QImage::Format_Mono);
    huge.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    huge.fill(1);
    const QString file = path(QStringLiteral("huge.png"));
    ASSERT_TRUE(huge.save(file, "PNG"));
    presenter.answerOpenPanel(QStringList{file});
    presenter.answerAlert(NSAlertDefaultReturn);
    EXPECT_FALSE(control->doTrace(nullptr));
    const auto& alert = presenter.questions().back();
    EXPECT_EQ(alert.kind, ScriptedPresenter::Kind::Alert);
    EXPECT_EQ(alert.title, QStringLiteral("Bad Image"));
    EXPECT_EQ(alert.message, QStringLiteral("Cannot load bitmap from the image. Try another image."));
    EXPECT_EQ(alert.buttons.value(0), QStringLiteral("OK"));
    EXPECT_TRUE(tracedGraphics().isEmpty());

    PlatformImage unbounded;
    unbounded.setSize(NSMakeSize(1e5f, 1e5f));
    EXPECT_FALSE(TracerControl::getBitMapFrom(unbounded)) << "refused before its pixels are allocated";
}

// A picture opened into the trace-source window is traced when the page offers none.
TEST_F(TracerControlTest, AnOpenedPictureIsShownAndTraced)
{
    presenter.answerOpenPanel(QStringList{pictureFile("opened.png", 40, 30, {{{5, 5, 30, 20}}})});
    EXPECT_TRUE(control->doTrace(nullptr));
    ASSERT_TRUE(control->tiffWindow());
    EXPECT_TRUE(control->tiffWindow()->title().contains(QStringLiteral("opened.png")));
    EXPECT_EQ(tracedGraphics().size(), 1);
    EXPECT_LE(control->tiffWindow()->contentSize().width, control->tiffView()->maxWindowSize().width)
        << "the window is no larger than what shows the whole picture";
}

TEST_F(TracerControlTest, TheToolsMenuOpensThePanel)
{
    ASSERT_TRUE(item("autoTrace"));
    EXPECT_EQ(item("autoTrace")->title(), QStringLiteral("Auto Trace..."));
    EXPECT_TRUE(item("autoTrace")->keyEquivalents().isEmpty());
    TracerServices::setShared(control.get());
    app->sendAction(QStringLiteral("autoTrace"), nullptr, nullptr);
    EXPECT_TRUE(control->controlPanel()->isVisible());
    EXPECT_EQ(control->controlPanel()->frameAutosaveName(), QStringLiteral("AutoTrace"));
    EXPECT_FALSE(control->controlPanel()->isFloatingPanel()) << "DontFloatPanels is set by default";
    TracerServices::setShared(nullptr);
}

// Black text and shapes on white, drawn without anti-aliasing.
QImage textAndShapes()
{
    QImage image(600, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QRectF(30, 30, 160, 120));
    painter.drawRect(QRectF(240, 40, 120, 90));
    painter.drawPolygon(QPolygonF({QPointF(420, 150), QPointF(570, 150), QPointF(495, 30)}));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(80, 60, 60, 50));
    QFont font(QStringLiteral("URW Bookman"), 30);
    font.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(30, 240), QStringLiteral("Trace me: QUILLO 2026"));
    painter.drawText(QPointF(30, 320), QStringLiteral("abcdefg hijklmnop"));
    painter.end();
    return image.convertToFormat(QImage::Format_Grayscale8);
}

// The traced paths, filled with their greys and drawn by the raster backend, cover what the bitmap shows.
// An outline runs through the corners of its edge pixels, so its fill lies up to a pixel off the region's
// edge, and a segment drawn as a line may stray from the walked pixels by up to the least curve height (4):
// a pixel agrees when one of the other image's within 4 pixels has its colour; what is left disagrees
// nowhere near and must stay below one per cent of the inked pixels.
TEST_F(TracerControlTest, TracedPathsOfTextAndShapesMatchTheirBitmap)
{
    const QImage source = textAndShapes();
    const std::optional<TraceBitmap> bitmap = TraceBitmap::ofImage(source);
    ASSERT_TRUE(bitmap);
    ASSERT_TRUE(TracerGuts::instance().traceImageRep(*bitmap, fifteenDegrees, 4, true, *control));
    ASSERT_GT(control->glist().size(), 20);
    QImage drawn(source.size(), QImage::Format_RGB32);
    drawn.fill(Qt::white);
    {
        RasterDrawContext context(drawn, RasterDrawContext::imageBaseMatrix(drawn), false);
        DrawContext::Focus focus(context);
        for (const Ref<Graphic>& graphic : control->glist())
            graphic->draw(NSRect{});
    }
    const int inked = inkedPixels(source);
    const ImageComparison comparison = ImageComparison::of(source, drawn, 4, 100);
    EXPECT_LT(comparison.mismatched, inked / 100) << "of " << inked << " inked pixels; " << comparison.differing
                                                  << " differ in place";
    EXPECT_GT(inkedPixels(drawn), inked / 2);
}

}
