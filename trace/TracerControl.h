#pragma once
#include "app/TracerServices.h"
#include "effects/paths/PointOp.h"
#include "graphics/Graphic.h"
#include "platform/appkit/interface/InterfaceOwner.h"
#include "platform/appkit/views/WindowDelegate.h"
#include "trace/TracerOwner.h"
#include <QList>

class BitmapImageRep;
class Button;
class GraphicView;
class ImageRep;
class MyView;
class Panel;
class PlatformImage;
class Slider;
class TextField;
class TimeMonitor;
class Window;

// The auto-trace panel's controller and the owner of every trace: it picks the picture to trace, turns
// it into a bitmap, runs the outline tracer with the panel's two tolerances and makes one path graphic
// a reported outline (a poly-Bézier path when it has a curve, else a polyline), all inserted into the
// page as one "Autotrace" step.
class TracerControl : public InterfaceOwner, public WindowDelegate, public TracerServices, public TracerOwner {
    QUILLO_CLASS(TracerControl)
public:
    // The tolerances are converted from degrees at this factor.
    static constexpr double RadiansPerDegree = 0.017453277777777776;

    TracerControl();
    ~TracerControl() override;
    // The shared controller, its panel loaded on first use.
    static TracerControl& instance();
    // Makes the shared controller the application's auto-trace panel; the panel loads when first asked for.
    static void install();
    // At the program's end, while the application can still take windows down: the shared controller
    // lets its panel and trace-source window go and is no longer the application's.
    static void uninstall();

    // Loads the panel; NO when its interface file does not load.
    bool loadNib();
    void autoTrace(Object* sender) override;
    void traceTIFFIn(ApplicationDocument* document) override;
    // The Trace button: traces in the frontmost document.
    bool doTrace(Object* sender);
    // Traces in the remembered document; NO after a bad image.
    bool doTrace();

    // The picture to trace: the one selected image shown upright, at any size, else the page's background
    // image, else the trace-source window's picture.
    bool hasImageForDoc(ApplicationDocument* document) const;
    PlatformImage* imageForDoc(ApplicationDocument* document) const;
    // Where on the page the picture to trace is shown: the selected or background image's bounds, empty
    // for the trace-source window's picture.
    NSRect placementForDoc(ApplicationDocument* document) const;
    // The picture rendered at its natural size on white as 8-bit grey; null when it cannot be.
    static Ref<BitmapImageRep> getBitMapFrom(const PlatformImage& image);
    // The bitmap the tracer reads for the picture: its own bitmap representation when it has one.
    static Ref<BitmapImageRep> bitmapFor(const PlatformImage& image);
    // Asks for a picture file and shows it in the trace-source window; YES when one was chosen.
    bool openImage(Object* sender = nullptr);
    void cancel(Object* sender = nullptr);
    bool windowShouldClose(Window* window) override;

    // The owner protocol of the outline tracer.
    bool percentageDone(float fraction) override;
    void moveTo(float x, float y) override;
    void lineTo(float x, float y) override;
    void curveTo(float x1, float y1, float x2, float y2, float x3, float y3) override;
    void stroke() override;
    void closePathAndStroke() override;
    void closePathAndStrokeWithGray(float strokeGray, float fillGray) override;

    Panel* controlPanel() const { return controlPanel_.get(); }
    Slider* maxAngleVariationSlider() const { return maxAngleVariationSlider_.get(); }
    Slider* minArcHeightSlider() const { return minArcHeightSlider_.get(); }
    Button* fillSwitch() const { return fillSwitch_.get(); }
    Window* tiffWindow() const { return tiffWindow_.get(); }
    MyView* tiffView() const { return tiffView_.get(); }
    TimeMonitor* timeMonitor() const { return timeMonitor_.get(); }
    // The graphics of the running (or last) trace.
    const QList<Ref<Graphic>>& glist() const { return glist_; }

private:
    void showAngle(Object* sender);
    void showHeight(Object* sender);
    bool traceBitmap(const BitmapImageRep& bitmap, GraphicView* page, const NSRect& placement);
    NSPoint onPage(float x, float y) const;
    Graphic* pictureToTrace(ApplicationDocument* document) const;
    void insertTraced(GraphicView* page);
    void makeGraphic(bool closed, const Ref<Color>& fill);
    void badImage() const;
    void makeTiffWindow();
    static TracerControl& shared();
    void releaseWindows();

    Ref<TimeMonitor> timeMonitor_;
    Ref<Window> tiffWindow_;
    Ref<MyView> tiffView_;
    ApplicationDocument* document_ = nullptr;
    Ref<Panel> controlPanel_;
    Ref<Slider> minArcHeightSlider_;
    Ref<Slider> maxAngleVariationSlider_;
    Ref<TextField> angleField_;
    Ref<TextField> heightField_;
    Ref<Button> fillSwitch_;
    Ref<Button> openImageButton_;
    Ref<Button> doTraceCell_;
    QList<Ref<Graphic>> glist_;
    QList<Ref<PointOp>> pList_;
    // From the tracer's pixel corners to the page: the page points a pixel covers, and the page point of
    // the bitmap's lower-left corner.
    NSSize pointsPerPixel_ = NSMakeSize(1, 1);
    NSPoint pictureOrigin_;
    bool placed_ = false;
};
