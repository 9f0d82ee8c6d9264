#pragma once
#include "platform/appkit/views/View.h"
#include <QByteArray>
#include <QCursor>
#include <QString>

class TiledScrollView;

// One ruler beside the page, horizontal or vertical by its shape: ticks and labels in one of four
// measuring metrics (the page's unit codes: 0 inches, 1 centimetres, 2 points, 3 picas) at the page's
// zoom, three position markers (low, high, middle) that invert the pixels under them, and guides dragged
// out of it onto the page. A horizontal ruler starts the page's x = 0 at startX, past the corner.
class RulerView : public View {
    QUILLO_CLASS(RulerView)
public:
    // The thickness of every ruler.
    static float width() { return 19.0f; }

    // Zoom 1 and inches until initFrame.
    RulerView();
    explicit RulerView(NSRect frame);
    // Frame, zoom and metric of a ruler made by class (the scroll view's ruler class).
    virtual void initFrame(NSRect frame, float zoom, int metric);

    // The tick table of a metric; an unknown code reads as inches.
    struct Metric {
        const float* tickLengths;
        int numTicks;       // ticks from one label to the next
        float interval;     // points between ticks at zoom 1
        int howManyInText;  // units per label step
    };
    static Metric metricFor(int code);

    bool isVertical() const { return frame().size.height > frame().size.width; }
    float zoom() const { return zoom_; }
    int metric() const { return metric_; }
    // Sets the metric without drawing; setMetric redraws at once.
    void reallySetMetric(int code);
    void setMetric(int code);
    void redraw();
    void redraw(NSRect rect);
    // Scales the ruler along its axis by the new zoom over the old one and redraws.
    void synchToZoom(float zoom);
    // The ruler counts from its far edge: a vertical ruler counts from the top of the page. This is not
    // the view's coordinate flip.
    void setCountsFromFarEdge(bool flag) { countsFromFarEdge_ = flag; }
    bool countsFromFarEdge() const { return countsFromFarEdge_; }
    void setFont(const QString& postScriptName, float size);
    const QString& fontName() const { return fontName_; }
    float fontSize() const { return fontSize_; }
    float descender() const { return descender_; }
    float startX() const { return startX_; }

    void drawRect(NSRect rect) override;

    // Position markers for a low and a high page coordinate along the ruler's axis.
    void showPosition(float low, float high);
    void hidePosition();
    bool markersShown() const { return notHidden_; }
    float lastLowMarker() const { return lastlp_; }
    float lastHighMarker() const { return lasthp_; }
    // Hands the point to the enclosing scroll view as a zero-size rectangle to mark on both rulers.
    void updatePosition(NSPoint point);

    // Drags a guide out onto the page of the enclosing scroll view.
    void mouseDown(Event* event) override;
    void resetCursorRects() override;

    // The cursors over a horizontal and a vertical ruler; the application sets its guide cursors.
    static void setGuideCursors(const QCursor& horizontal, const QCursor& vertical);

private:
    struct FirstTick {
        double start;
        int index;
    };
    FirstTick firstTick(NSRect bounds, bool vertical) const;
    void drawHorizontal(NSRect bounds);
    void drawVertical(NSRect bounds);
    void forgetMarkersIn(float low, float high);
    QByteArray labelFor(double position) const;
    void drawMarkers(float low, float high, bool absolute);
    void highlightRect(NSRect rect);
    TiledScrollView* enclosingTiledScrollView() const;
    void trackGuide(View* page, bool vertical);
    static void drawGuideLine(View* page, NSPoint p, bool vertical);

    QString fontName_;
    float fontSize_ = 8;
    float zoom_ = 1;
    float descender_ = 0;
    float startX_ = 19;
    float lastlp_ = -1, lasthp_ = -1, lastmp_ = -1;
    bool countsFromFarEdge_ = false;
    bool notHidden_ = false;
    int metric_ = 0;
    Metric table_{};
};
