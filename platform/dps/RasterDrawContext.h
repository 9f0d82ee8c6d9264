#pragma once
#include "platform/dps/AliasedFiller.h"
#include "platform/dps/DrawContext.h"
#include "platform/dps/PolygonStroker.h"
#include <QImage>
#include <QPainter>
#include <functional>

// The drawing context of windows, caches and bitmaps: paints into a QImage through QPainter.
// Fills use the non-zero rule and eofill the even-odd rule; a stroke thinner than one device pixel
// (width 0 included) is drawn one pixel wide, as PostScript paints every pixel a line touches.
// Anti-aliasing is off until switched on. The default matrix is the device's base: the view's in a
// window, the image's in a cache or bitmap.
class RasterDrawContext : public DrawContext {
public:
    // Paints into image, which must outlive the context; baseMatrix maps user space to its pixels.
    RasterDrawContext(QImage& image, const PSMatrix& baseMatrix, bool drawingToScreen = true);
    ~RasterDrawContext() override;

    // The base of an image drawn at a zoom: user space y up, one unit zoom pixels, origin at the
    // image's lower-left corner.
    static PSMatrix imageBaseMatrix(const QImage& image, double zoom = 1);

    bool isDrawingToScreen() const override { return drawingToScreen_; }
    QImage& target() { return image_; }

    // Paints the area of the current path (device space) with a named pattern whose space is the
    // context's default matrix; set once at start-up by the pattern library. Without one, or when it
    // answers false, the area takes the current colour.
    using PatternPainter = std::function<bool(QPainter& painter, const QPainterPath& area, const QString& pattern,
                                              const PSMatrix& patternSpace)>;
    static void setPatternPainter(PatternPainter painter);

protected:
    bool paintsPixels() const override { return true; }
    void paintFill(const QPainterPath& devicePath) override;
    void paintPathFill(const PSPath& devicePath, Qt::FillRule rule) override;
    void paintStroke(const PSPath& devicePath) override;
    void paintComposite(const QImage& image, const QRect& sourcePixels, QPointF deviceLowerLeft,
                        CompositeOperation op) override;
    void paintImage(const QImage& picture, const PSMatrix& unitSquareToDevice) override;
    void clipChanged() override { clipDirty_ = clipSpansDirty_ = true; }
    void antialiasChanged() override;

private:
    void prepare();
    QColor currentColor() const;
    QPen strokePen(double width, bool cosmetic, double dashScale) const;
    // Whether the aliased filler may paint in the current state, and where and in which pixel value.
    bool fillsDirectly(std::uint32_t& pixel, AliasedFiller::Target& target);
    // The pixels of a clip that is not a rectangle, made once for each clip; null for a clip too
    // large to be made into spans, which the painter then keeps.
    const ClipSpans* clipSpans();
    // Fills and strokes that the aliased filler can paint, painted without the painter; false when
    // the painter must paint them.
    template <class Path>
    bool fillDirectly(const Path& devicePath, Qt::FillRule rule);
    bool strokeDirectly(const PSPath& devicePath);
    bool outlineStroke(const PSPath& devicePath);
    const PolygonStroker::Style& strokeStyle();
    const PolygonStroker::Style& userStrokeStyle(double unit);
    QRect clipPixels() const;
    // The pixel value of the current colour, and whether it is opaque; worked out again only when
    // the colour changes.
    bool opaquePixel(std::uint32_t& pixel) const;

    QImage& image_;
    QPainter painter_;
    AliasedFiller filler_;
    PolygonStroker stroker_;
    PolygonStroker::Style strokeStyle_;
    DevicePolygons strokeOutline_;
    PSPath userStrokePath_; // a stretched stroke's path in user space, kept from one stroke to the next
    std::uint8_t* pixels_ = nullptr; // the image's pixels as the painter paints them, when 32-bit
    bool drawingToScreen_;
    bool clipDirty_ = true;
    ClipSpans clipSpans_;
    QPainterPath spansClip_; // the clip the spans are of
    bool clipSpansDirty_ = true;
    bool clipSpansMade_ = false;
    mutable PSColor pixelColor_;
    mutable double pixelAlpha_ = -1;
    mutable std::uint32_t pixel_ = 0;
    mutable bool pixelOpaque_ = false;
};
