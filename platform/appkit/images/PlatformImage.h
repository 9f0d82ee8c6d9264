#pragma once
#include "platform/appkit/images/ImageRep.h"
#include "platform/dps/DrawContext.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"
#include <QImage>
#include <QList>
#include <QStringList>

class PlatformImage;

// Told when a picture could not draw itself.
class ImageDelegate {
public:
    virtual ~ImageDelegate() = default;
    virtual void imageDidNotDraw(PlatformImage& image, const NSRect& rect) = 0;
};

// A picture: one or more representations drawn at a size of its own. On screen it is drawn from a
// cache rendered once at that size, one pixel a unit, and dropped by recache(), a new size or the
// program's memory budget (CacheBudget), which it counts against; other
// output (printing, EPS, bitmaps made for files) draws the representations themselves, so that EPS
// reaches PostScript as EPS. Archived as "NSImage".
//
// Archive (version 1): the size ("{_NSSize=ff}"), "cc" scales-when-resized and retains-data, "i" the
// number of representations, then for each "c" its kind (0 bitmap, 1 EPS), "i" the length of its
// bytes and the bytes as one "[Nc]" array: the file's own bytes (PNG, JPEG, TIFF, GIF... or the EPS
// text), or a PNG for a bitmap made in memory.
class PlatformImage : public Object {
    QUILLO_CLASS(PlatformImage)
public:
    static constexpr int ClassVersion = 1;
    static constexpr int MaxRepresentations = 16;
    // Files larger than this are not read as pictures.
    static constexpr qint64 MaxFileBytes = qint64(256) << 20;

    PlatformImage() = default;
    ~PlatformImage() override;

    // The extensions of the files pictures are read from: those of Qt's image readers and EPS.
    static QStringList imageFileTypes();
    // The representations of the bytes or of the file; none when they hold no picture.
    static QList<Ref<ImageRep>> imageRepsWithData(const QByteArray& data);
    static QList<Ref<ImageRep>> imageRepsWithContentsOfFile(const QString& path);

    // Each answers whether a picture was read; the size becomes the first representation's.
    bool initWithData(const QByteArray& data);
    virtual bool initWithContentsOfFile(const QString& path);
    void initWithImage(const PlatformImage& other);
    Ref<PlatformImage> copy() const;

    void addRepresentation(Ref<ImageRep> rep);
    void addRepresentations(const QList<Ref<ImageRep>>& reps);
    void removeRepresentations();
    const QList<Ref<ImageRep>>& representations() const { return reps_; }
    // The representation drawn (the first); null without one.
    ImageRep* bestRepresentation() const { return reps_.isEmpty() ? nullptr : reps_.front().get(); }
    bool isValid() const { return !reps_.isEmpty(); }

    NSSize size() const { return size_; }
    void setSize(NSSize size);
    bool scalesWhenResized() const { return scalesWhenResized_; }
    void setScalesWhenResized(bool flag) { scalesWhenResized_ = flag; }
    bool isDataRetained() const { return dataRetained_; }
    void setDataRetained(bool flag) { dataRetained_ = flag; }
    ImageDelegate* delegate() const { return delegate_; }
    void setDelegate(ImageDelegate* delegate) { delegate_ = delegate; }

    // Drops the rendered cache.
    void recache();
    // Renders the cache now; false when there is nothing to render or it is too large.
    bool renderCache();
    // The rendered cache (null until rendered), y down as QImage is.
    const QImage& cachedImage() const { return cache_; }

    // Draws the picture with its lower-left corner at the point of the current context.
    void compositeToPoint(NSPoint point, DrawContext::CompositeOperation op);
    // The same with its alpha multiplied by the fraction.
    void dissolveToPoint(NSPoint point, float fraction);
    // Draws a representation into the rectangle (of the cache while it is rendered); a subclass may
    // transform the context first. Answers whether it drew.
    virtual bool drawRepresentation(ImageRep& rep, const NSRect& rect);

    void encodeWithCoder(Archiver& coder) const override;
    void initWithCoder(Unarchiver& coder) override;

    // Caches are kept below this many pixels; larger pictures draw their representations directly.
    static constexpr qint64 MaxCachePixels = qint64(64) << 20;

private:
    void drawDirectly(DrawContext& context, NSPoint point);
    QImage cacheWithAlpha(float fraction);

    NSSize size_;
    QList<Ref<ImageRep>> reps_;
    bool scalesWhenResized_ = false;
    bool dataRetained_ = false;
    ImageDelegate* delegate_ = nullptr;
    QImage cache_;
    bool awaitsPicture_ = false;
};
