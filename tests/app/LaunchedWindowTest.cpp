#include "AppTestSupport.h"
#include "app/AppDelegateQuillo.h"
#include "app/DocumentGravix.h"
#include "graphics/Rectangle.h"
#include "platform/appkit/Color.h"
#include "platform/appkit/WindowHost.h"
#include <QImage>

namespace {

class LaunchedWindow : public AppTest {
protected:
    void TearDown() override
    {
        const QList<Ref<DocumentVorlanDesign>> open = DocumentVorlanDesign::openDocuments();
        for (const Ref<DocumentVorlanDesign>& document : open) document->close();
        DocumentVorlanDesign::releaseClosedDocuments();
        AppTest::TearDown();
    }

    // The share of the image's pixels that have the colour.
    static double shareOf(const QImage& image, QRgb colour)
    {
        qint64 matching = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) matching += (image.pixel(x, y) & 0xffffff) == (colour & 0xffffff);
        return image.isNull() ? 0 : double(matching) / (double(image.width()) * image.height());
    }
    // Whether a dark pixel lies within two pixels of the point.
    static bool darkNear(const QImage& image, QPoint point)
    {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                QPoint p = point + QPoint(dx, dy);
                if (image.rect().contains(p) && qGray(image.pixel(p)) < 100) return true;
            }
        return false;
    }
};

TEST_F(LaunchedWindow, TheLaunchShowsAnUntitledDocumentWhoseWindowShowsItsPage)
{
    app->quilloDelegate()->applicationDidFinishLaunching(app.get());

    ASSERT_EQ(app->layoutCount(), 1);
    Window* window = app->documentWindows().front();
    auto* document = dynamic_cast<DocumentGravix*>(window->delegate());
    ASSERT_TRUE(document);
    EXPECT_TRUE(document->name().startsWith("Untitled_"));
    EXPECT_EQ(app->mainWindow(), window);
    ASSERT_TRUE(window->host());

    // A page colour of its own and a rectangle, so that what the window shows is the page.
    GraphicViewVorlanDesign* page = document->view();
    page->setBgColor(Color::calibratedRGB(1, 1, 0.8f));
    Ref<Graphic> box = Graphic::make<Rectangle>();
    box->setBounds(NSMakeRect(100, 200, 200, 150));
    page->insertIntoGlist(box.get(), 0);
    page->cache(page->bounds());
    window->display();

    QImage shown = window->host()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(shown.isNull());
    EXPECT_GT(shareOf(shown, qRgb(255, 255, 204)), 0.3) << "the page in its colour fills much of the window";
    NSRect edge = page->convertRectToView(NSMakeRect(100, 275, 1, 1), nullptr);
    QPoint leftEdge(int(edge.origin.x), shown.height() - int(edge.origin.y) - 1);
    EXPECT_TRUE(darkNear(shown, leftEdge)) << "the rectangle's left edge at " << leftEdge.x() << "," << leftEdge.y();
    EXPECT_FALSE(darkNear(shown, leftEdge + QPoint(50, 0))) << "inside the rectangle the page shows";
}

TEST_F(LaunchedWindow, ADocumentGivenAtLaunchIsTheOnlyWindow)
{
    {
        Ref<DocumentGravix> saved = DocumentGravix::newDocument();
        saved->setName(path("Poster.quillo"));
        ASSERT_TRUE(saved->saveDocument());
        saved->close();
    }
    DocumentVorlanDesign::releaseClosedDocuments();
    app->quilloDelegate()->setLaunchFiles({path("Poster.quillo")});
    app->quilloDelegate()->applicationDidFinishLaunching(app.get());

    ASSERT_EQ(app->layoutCount(), 1);
    auto* document = dynamic_cast<DocumentGravix*>(app->documentWindows().front()->delegate());
    ASSERT_TRUE(document);
    EXPECT_EQ(document->name(), "Poster.quillo");
    EXPECT_EQ(app->mainWindow(), document->window());
}

}
