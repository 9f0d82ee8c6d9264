/*
 * Takes a picture from the document or the trace-source window to path graphics on the page.
 * doTrace finds the picture, bitmapFor gets its pixels, and traceBitmap sets the page placement
 * and passes this object to TracerGuts as owner. The tracer then calls back: moveTo starts a list
 * of steps in pList_, lineTo and curveTo extend it, and a stroke call makes it a graphic in
 * glist_. insertTraced adds that list to the page when the trace has run to its end. The panel
 * must be loaded before a trace, since the tolerances are read from its sliders.
 */
#include "trace/TracerControl.h"
#include "app/AppGravix.h"
#include "app/TimeMonitor.h"
#include "app/documents/ApplicationDocument.h"
#include "app/documents/DocumentGravix.h"
#include "canvas/page/GraphicViewGravix.h"
#include "canvas/undo/CreateGraphicsListChange.h"
#include "effects/paths/MPolyBez.h"
#include "effects/paths/MPolyLine.h"
#include "graphics/pictures/Image.h"
#include "graphics/VDDefaults.h"
#include "platform/appkit/Color.h"
#include "platform/appkit/controls/Button.h"
#include "platform/appkit/controls/Slider.h"
#include "platform/appkit/controls/TextField.h"
#include "platform/appkit/images/BitmapImageRep.h"
#include "platform/appkit/images/PlatformImage.h"
#include "platform/appkit/interface/InterfaceLoader.h"
#include "platform/appkit/presenters/Presenter.h"
#include "platform/appkit/views/Panel.h"
#include "platform/dps/RasterDrawContext.h"
#include "platform/foundation/StringTable.h"
#include "trace/MyView.h"
#include "trace/TiffView.h"
#include "trace/TraceBitmap.h"
#include "trace/TracerGuts.h"
#include <QDebug>
#include <cmath>
#include <exception>

QUILLO_DEFINE_CLASS(TracerControl, InterfaceOwner)

namespace {

// Defaults that hold the two tolerances: loadNib reads them and traceBitmap writes them back.
const QString MaxVariationKey = QStringLiteral("AutotraceMaxVariation");
const QString MinCurveHeightKey = QStringLiteral("AutotraceMinCurveHeight");

QString quillo(const char* key) { return localized(QStringLiteral("Quillo"), QString::fromLatin1(key)); }

// Null for a null document as well as for one of another class, since dynamic_cast passes null
// through.
GraphicView* pageOf(ApplicationDocument* document)
{
    auto* product = dynamic_cast<DocumentGravix*>(document);
    return product ? product->currentPage() : nullptr;
}

PlatformImage* pictureOf(Graphic* graphic)
{
    auto* image = dynamic_cast<Image*>(graphic);
    return image ? image->image() : nullptr;
}

}

TracerControl::TracerControl()
{
    // loadNib passes this object to the interface loader and then expects the "window" outlet to
    // be filled, so these names must agree with the interface file.
    addOutlet(QStringLiteral("window"), &controlPanel_);
    addOutlet(QStringLiteral("minArcHeightSlider"), &minArcHeightSlider_);
    addOutlet(QStringLiteral("maxAngleVariationSlider"), &maxAngleVariationSlider_);
    addOutlet(QStringLiteral("angleField"), &angleField_);
    addOutlet(QStringLiteral("heightField"), &heightField_);
    addOutlet(QStringLiteral("fillSwitch"), &fillSwitch_);
    addOutlet(QStringLiteral("openImageButton"), &openImageButton_);
    addOutlet(QStringLiteral("doTraceCell"), &doTraceCell_);
    addAction(QStringLiteral("openImage"), [this](Object* sender) { openImage(sender); });
    // The sender overload runs here, so the button looks up the frontmost document afresh instead
    // of using the remembered one.
    addAction(QStringLiteral("doTrace"), [this](Object* sender) { doTrace(sender); });
    addAction(QStringLiteral("showAngle"), [this](Object* sender) { showAngle(sender); });
    addAction(QStringLiteral("showHeight"), [this](Object* sender) { showHeight(sender); });
    addAction(QStringLiteral("cancel"), [this](Object* sender) { cancel(sender); });
}

// The windows are reference counted and can outlive the controller, so they must not keep it as
// their delegate.
TracerControl::~TracerControl()
{
    if (controlPanel_)
        controlPanel_->setDelegate(nullptr);
    if (tiffWindow_)
        tiffWindow_->setDelegate(nullptr);
}

// Made on the first call, without loading the panel, so install and uninstall can use it without
// touching the interface file.
TracerControl& TracerControl::shared()
{
    static Ref<TracerControl> control = makeRef<TracerControl>();
    return *control;
}

// When loading fails the controller is still returned, with a null controlPanel(); the next call
// tries again.
TracerControl& TracerControl::instance()
{
    TracerControl& control = shared();
    if (!control.controlPanel_)
        control.loadNib();
    return control;
}

void TracerControl::install() { TracerServices::setShared(&shared()); }

void TracerControl::uninstall()
{
    // The service is withdrawn before the windows go, so that it is not offered while half taken
    // down.
    TracerServices::setShared(nullptr);
    shared().releaseWindows();
}

// The shared controller is a static that lives until the program exits, so its windows and
// controls are let go here rather than in its destructor. The outlets are cleared together with
// controlPanel_, because the other methods take a set controlPanel_ to mean that the sliders are
// there too. A later request loads the panel again.
void TracerControl::releaseWindows()
{
    cancel();
    if (controlPanel_)
        controlPanel_->setDelegate(nullptr);
    if (tiffWindow_)
        tiffWindow_->setDelegate(nullptr);
    controlPanel_ = nullptr;
    minArcHeightSlider_ = maxAngleVariationSlider_ = nullptr;
    angleField_ = heightField_ = nullptr;
    fillSwitch_ = openImageButton_ = doTraceCell_ = nullptr;
    tiffView_ = nullptr;
    tiffWindow_ = nullptr;
    document_ = nullptr;
}

// ---- The panel

bool TracerControl::loadNib()
{
    QString error;
    if (!InterfaceLoader::loadPanel(QStringLiteral("TracerControl"), this, &error) || !controlPanel_) {
        qWarning().noquote() << "Can't find TracerControl.ui!" << error;
        // A null panel is what callers test, so a load that got only part of the way is tried
        // again next time.
        controlPanel_ = nullptr;
        return false;
    }
    controlPanel_->setFloatingPanel(!VDGetDefaultBoolValue(QStringLiteral("DontFloatPanels")));
    controlPanel_->setDelegate(this);
    controlPanel_->setFrameAutosaveName(QStringLiteral("AutoTrace"));
    // The angle tolerance runs from 1 to 90 degrees, the curve height from 1 to 50 bitmap pixels.
    maxAngleVariationSlider_->setMinValue(1);
    maxAngleVariationSlider_->setMaxValue(90);
    minArcHeightSlider_->setMinValue(1);
    minArcHeightSlider_->setMaxValue(50);
    maxAngleVariationSlider_->setFloatValue(float(VDGetDefaultIntValue(MaxVariationKey)));
    minArcHeightSlider_->setFloatValue(float(VDGetDefaultIntValue(MinCurveHeightKey)));
    showAngle(maxAngleVariationSlider_.get());
    showHeight(minArcHeightSlider_.get());
    return true;
}

// The field shows a whole number, while traceBitmap reads the slider's float value.
void TracerControl::showAngle(Object*)
{
    if (angleField_)
        angleField_->setIntValue(maxAngleVariationSlider_->intValue());
}

void TracerControl::showHeight(Object*)
{
    if (heightField_)
        heightField_->setIntValue(minArcHeightSlider_->intValue());
}

void TracerControl::autoTrace(Object*)
{
    if (controlPanel_ || loadNib())
        controlPanel_->makeKeyAndOrderFront();
}

// Sets document_ and then calls the doTrace without a sender; the other overload would replace the
// given document with the frontmost one.
void TracerControl::traceTIFFIn(ApplicationDocument* document)
{
    if (!controlPanel_ && !loadNib())
        return;
    controlPanel_->orderFront();
    document_ = document;
    doTrace();
}

// Only hides the windows: the panel, its settings and the opened picture stay for the next use. A
// running trace is stopped through percentageDone, not here.
void TracerControl::cancel(Object*)
{
    if (tiffWindow_)
        tiffWindow_->orderOut();
    if (controlPanel_)
        controlPanel_->orderOut();
}

// Closing the panel takes the trace-source window off the screen with it.
bool TracerControl::windowShouldClose(Window*)
{
    cancel();
    return true;
}

// ---- The picture and its bitmap

Graphic* TracerControl::pictureToTrace(ApplicationDocument* document) const
{
    GraphicView* page = pageOf(document);
    if (!page)
        return nullptr;
    // Two or more selected graphics count as no choice, even if one is an image, and the
    // background is tried instead.
    const auto& selection = page->slist();
    if (selection.size() == 1 && selection.front()->canBeTraced() && pictureOf(selection.front().get()))
        return selection.front().get();
    Graphic* background = page->backgroundImage();
    return pictureOf(background) ? background : nullptr;
}

PlatformImage* TracerControl::imageForDoc(ApplicationDocument* document) const
{
    if (Graphic* graphic = pictureToTrace(document))
        return pictureOf(graphic);
    // A picture opened earlier is used again while its window object exists, even when hidden, so
    // doTrace does not ask for a file each time.
    if (tiffView_ && tiffView_->outputView())
        return tiffView_->outputView()->background();
    return nullptr;
}

// Goes through pictureToTrace as imageForDoc does, so the bounds belong to the same picture. The
// empty rectangle tells traceBitmap that there is no place on the page to match.
NSRect TracerControl::placementForDoc(ApplicationDocument* document) const
{
    Graphic* graphic = pictureToTrace(document);
    return graphic ? graphic->bounds() : NSRect{};
}

bool TracerControl::hasImageForDoc(ApplicationDocument* document) const { return imageForDoc(document) != nullptr; }

// Tries the best representation, then the others from last to first, and draws the picture only
// when none is a bitmap. The returned Ref holds the bitmap during the trace.
Ref<BitmapImageRep> TracerControl::bitmapFor(const PlatformImage& image)
{
    if (auto* best = dynamic_cast<BitmapImageRep*>(image.bestRepresentation()))
        return Ref<BitmapImageRep>(best);
    const auto& reps = image.representations();
    for (auto rep = reps.rbegin(); rep != reps.rend(); ++rep)
        if (auto* bitmap = dynamic_cast<BitmapImageRep*>(rep->get()))
            return Ref<BitmapImageRep>(bitmap);
    return getBitMapFrom(image);
}

// A picture larger than the bitmaps the program decodes is refused before its pixels are allocated.
Ref<BitmapImageRep> TracerControl::getBitMapFrom(const PlatformImage& image)
{
    const NSSize size = image.size();
    // Written as a negated test so that NaN, for which every comparison is false, is refused too.
    if (!(size.width >= 1 && size.height >= 1) || !std::isfinite(size.width) || !std::isfinite(size.height))
        return nullptr;
    // Part of a pixel counts as a whole one: 10.2 by 5 becomes 11 by 5. The product is taken in
    // double, before the sides become int, so it cannot wrap around.
    const double width = std::ceil(size.width), height = std::ceil(size.height);
    if (width * height > double(BitmapImageRep::MaxPixels))
        return nullptr;
    try {
        QImage pixels(int(width), int(height), QImage::Format_RGB32);
        if (pixels.isNull())
            return nullptr;
        // A new QImage holds undefined pixels, and white is what shows through the picture's
        // transparent parts.
        pixels.fill(Qt::white);
        {
            // The block ends the focus and the drawing context before the pixels are converted.
            RasterDrawContext context(pixels, RasterDrawContext::imageBaseMatrix(pixels), false);
            DrawContext::Focus focus(context);
            const_cast<PlatformImage&>(image).compositeToPoint(NSMakePoint(0, 0),
                                                               DrawContext::CompositeOperation::SourceOver);
        }
        // Only grey levels are left for the tracer, so neighbouring colours that convert to the
        // same grey become one region.
        return BitmapImageRep::imageRepWithImage(pixels.convertToFormat(QImage::Format_Grayscale8));
    } catch (const std::exception&) {
        qWarning("troubles in getBitMapFrom: Autotrace");
        return nullptr;
    }
}

// YES means that a file was chosen, not that it could be read: an unreadable picture is reported
// by doTrace as a bad image.
bool TracerControl::openImage(Object*)
{
    OpenPanelRequest request;
    request.title = quillo("Open Image to Trace...");
    request.allowedFileTypes = PlatformImage::imageFileTypes();
    const PanelAnswer answer = Presenter::current()->runOpenPanel(request);
    if (!answer.ok || answer.path().isEmpty())
        return false;
    makeTiffWindow();
    tiffView_->setBGImage(answer.path());
    tiffWindow_->setTitleWithRepresentedFilename(answer.path());
    tiffWindow_->makeKeyAndOrderFront();
    return true;
}

// One window and view serve every opened picture. The two are made and released together, so
// testing the window is enough.
void TracerControl::makeTiffWindow()
{
    if (tiffWindow_)
        return;
    tiffWindow_ = makeRef<Window>(NSMakeRect(100, 100, 358, 338));
    tiffView_ = makeRef<MyView>(NSMakeRect(0, 0, 358, 338));
    tiffWindow_->setContentView(tiffView_);
}

void TracerControl::badImage() const
{
    NSRunAlertPanel(quillo("Bad Image"), quillo("Cannot load bitmap from the image. Try another image."),
                    localized(QStringLiteral("vorlanLib"), QStringLiteral("OK")));
}

// ---- The trace

bool TracerControl::doTrace(Object*)
{
    auto* app = dynamic_cast<AppGravix*>(NSApp);
    Window* top = app ? app->topDocument() : nullptr;
    // With no document in front this is null: the trace-source picture can still be traced, but
    // there is no page to insert the paths into.
    document_ = top ? dynamic_cast<ApplicationDocument*>(top->delegate()) : nullptr;
    return doTrace();
}

bool TracerControl::doTrace()
{
    if (!controlPanel_ && !loadNib())
        return false;
    // Cancelling the file dialog is not a failure, so it answers YES without an alert.
    if (!hasImageForDoc(document_) && !openImage())
        return true;
    // Looked up again, since openImage may only now have supplied the picture.
    PlatformImage* image = imageForDoc(document_);
    Ref<BitmapImageRep> bitmap = image ? bitmapFor(*image) : nullptr;
    if (!bitmap || !traceBitmap(*bitmap, pageOf(document_), placementForDoc(document_))) {
        badImage();
        return false;
    }
    return true;
}

// NO when the bitmap is not one the tracer reads. The paths lie on the picture where the page shows
// it (scaled with it), else they are put in the middle of the page.
bool TracerControl::traceBitmap(const BitmapImageRep& bitmap, GraphicView* page, const NSRect& placement)
{
    const std::optional<TraceBitmap> pixels = TraceBitmap::ofImageRep(bitmap);
    if (!pixels)
        return false;
    placed_ = !NSIsEmptyRect(placement) && pixels->width() > 0 && pixels->height() > 0;
    pictureOrigin_ = placed_ ? placement.origin : NSPoint{};
    // A bitmap 200 pixels wide shown 100 points wide gives 0.5 points a pixel. Width and height
    // scale separately, so a stretched picture gets stretched paths. Without a placement a pixel
    // is one point.
    pointsPerPixel_ = placed_ ? NSMakeSize(placement.size.width / float(pixels->width()),
                                           placement.size.height / float(pixels->height()))
                              : NSMakeSize(1, 1);
    // Cleared at the start and not at the end, so glist() still answers for the last trace.
    glist_.clear();
    // Must exist before the tracer runs, because percentageDone asks it whether to go on.
    timeMonitor_ = TimeMonitor::create();
    timeMonitor_->beginTiming(this);
    timeMonitor_->setTitle(quillo("AutoTrace In Progress..."));
    // A slider at 10 degrees gives about 0.1745 radians.
    const float margin = float(maxAngleVariationSlider_->floatValue() * RadiansPerDegree);
    const float curveMargin = minArcHeightSlider_->floatValue();
    const bool finished =
        TracerGuts::instance().traceImageRep(*pixels, margin, curveMargin, fillSwitch_->state() != 0, *this);
    pList_.clear();
    // A trace stopped by the user leaves its graphics in glist_ but inserts none of them.
    if (finished && !glist_.isEmpty() && page)
        insertTraced(page);
    // The settings are kept as whole numbers, also after a stopped trace.
    VDWriteDefaultIntValue(MaxVariationKey, maxAngleVariationSlider_->intValue());
    VDWriteDefaultIntValue(MinCurveHeightKey, minArcHeightSlider_->intValue());
    timeMonitor_->endTiming(this);
    timeMonitor_ = nullptr;
    // YES covers a stopped or empty trace too; only an unreadable bitmap leads to the alert.
    return true;
}

// The change starts before the graphics are added and ends after, so that it spans the whole
// insertion. Placed paths already have page coordinates; the others are moved to the middle.
void TracerControl::insertTraced(GraphicView* page)
{
    Ref<CreateGraphicsListChange> change = makeRef<CreateGraphicsListChange>(page, glist_);
    change->startChangeIn(page);
    if (placed_)
        page->addGraphics(glist_, true);
    else
        page->addGraphicsToCenter(glist_);
    page->updateInspector();
    change->endChange();
}

// ---- The tracer's reports

bool TracerControl::percentageDone(float fraction)
{
    // Without a monitor the answer is YES, which lets the tracer go on.
    return !timeMonitor_ || timeMonitor_->percentageDone(fraction);
}

// The tracer reports the top-left corner of each walked pixel; its centre is half a pixel right and
// down, and a path through the centres covers the walked pixels where the picture shows them.
NSPoint TracerControl::onPage(float x, float y) const
{
    // Reported y grows upward from the bitmap's bottom, so half a pixel down is -0.5. In a bitmap
    // 100 pixels high, at origin 0 and one point a pixel, the top-left pixel arrives as (0, 100)
    // and lands on (0.5, 99.5).
    return NSMakePoint(pictureOrigin_.x + (x + 0.5f) * pointsPerPixel_.width,
                       pictureOrigin_.y + (y - 0.5f) * pointsPerPixel_.height);
}

void TracerControl::moveTo(float x, float y)
{
    const NSPoint p = onPage(x, y);
    // Replaces the whole list, so each outline starts afresh; makeGraphic leaves the old steps in
    // place.
    pList_ = {makeRef<PointOp>(1, p.x, p.y)};
}

void TracerControl::lineTo(float x, float y)
{
    const NSPoint p = onPage(x, y);
    pList_.append(makeRef<PointOp>(3, p.x, p.y));
}

void TracerControl::curveTo(float x1, float y1, float x2, float y2, float x3, float y3)
{
    const NSPoint a = onPage(x1, y1), b = onPage(x2, y2), c = onPage(x3, y3);
    // The operation number is what makeGraphic looks for to choose a curved path. Control points
    // are mapped like end points, which keeps the curve's shape under scaling.
    pList_.append(makeRef<PointOp>(5, a.x, a.y, b.x, b.y, c.x, c.y));
}

void TracerControl::stroke() { makeGraphic(false, nullptr); }

void TracerControl::closePathAndStroke() { makeGraphic(true, nullptr); }

// The stroke grey is ignored; the fill grey becomes an opaque colour.
void TracerControl::closePathAndStrokeWithGray(float, float fillGray)
{
    makeGraphic(true, Color::calibratedWhite(fillGray, 1));
}

// One graphic an outline of two steps or more: a poly-Bézier path when a step after the first is a
// curve, else a polyline; filled with the fill colour when there is one. Too small a path is dropped.
void TracerControl::makeGraphic(bool closed, const Ref<Color>& fill)
{
    if (pList_.size() < 2)
        return;
    const bool curved = std::any_of(pList_.begin() + 1, pList_.end(), [](const Ref<PointOp>& step) { return step->operation() == 5; });
    Ref<MPoly> path;
    if (curved) {
        Ref<MPolyBez> bez = Graphic::make<MPolyBez>();
        // A path that cannot be built from the steps is dropped alone, and the trace goes on with
        // the next outline.
        if (!bez->initPointsList(pList_))
            return;
        path = bez;
    } else {
        Ref<MPolyLine> line = Graphic::make<MPolyLine>();
        if (!line->initPointsList(pList_))
            return;
        path = line;
    }
    if (fill) {
        path->setFill(2);
        path->changeColor(fill);
    }
    path->changeClosePath(closed);
    if (path->bigEnough())
        glist_.append(path);
}
