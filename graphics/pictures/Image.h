#pragma once
#include "graphics/Graphic.h"
#include "graphics/pictures/RotImage.h"

class DrawContext;

// The graphic that shows a bitmap or EPS picture. Its scale is not free: it is always its size over
// the picture's natural size (originalSize). The picture is drawn rotated, skewed and flipped by
// rendering it through the graphic's transform into a cache of the drawn area's device size, which is
// composited at every draw; a composited picture ignores a group's scale and rotation, so an image in
// a group follows the group through the group hooks.
class Image : public Graphic, public ImageDelegate {
    QUILLO_CLASS(Image)
public:
    static constexpr int ClassVersion = 420;

    void init() override;
    // Each answers whether the image now has a picture.
    bool initWithData(const QByteArray& data);
    bool initWithPasteboard(Pasteboard* pasteboard);
    // A bitmap, an EPS file, a ".ps" file read as EPS, or a graphic-list file's PostScript.
    bool initWithFile(const QString& path);
    // What the alert says when the file's picture could not be made: "Unable to import that image into
    // Quillo.", and why when that is known (a picture of too many pixels).
    static QString importFailureMessage(const QString& path);
    bool initWithImage(const PlatformImage* image);
    bool doInitFromImage(const PlatformImage* image);
    bool initFromIcon(const PlatformImage* icon);
    bool initWithLinkButton();
    static bool canInitWithPasteboard(Pasteboard* pasteboard);
    // The picture of a link button: the resource image "NSLinkButton", or a plain stand-in.
    static Ref<PlatformImage> linkButtonImage();

    // A new picture for the image, keeping its centre and scale; the rectangle to redraw, or the zero
    // rectangle when the new picture cannot be read (the old one is kept).
    NSRect reinitWithPasteboard(Pasteboard* pasteboard);
    NSRect reinitFromFile(const QString& path);
    NSRect resetImage(Ref<RotImage> picture);

    RotImage* image() const { return image_.get(); }
    NSSize originalSize() const { return originalSize_; }
    const QString& imageFile() const { return imageFile_; }
    void setImageFile(const QString& path) { imageFile_ = path; }
    QString title() const override;
    bool isValid() override { return image_ && image_->isValid(); }
    bool isOpaque() const override;
    float naturalAspectRatio() const override;
    bool constrainByDefault() const override { return amLinkButton_ || amIcon_; }
    int cornerMask() const override;
    bool amLinkButton() const { return amLinkButton_; }
    bool amIcon() const { return amIcon_; }
    bool mightBeLinked() const override { return mightBeLinked_; }
    bool dontCopyLinkLocally() const { return dontCopyLinkLocally_; }
    // Kept only while the image has a link.
    void setDontCopyLinkLocally(bool flag);
    void setLink(Object*) override {}

    bool isCacheable() const override { return !dontCache_; }
    void setCacheable(bool flag) override { dontCache_ = !flag; }
    void freeCache() override;
    void freeCacheAndRecalc();
    void changeOverSample(bool flag) override;
    Graphic* colorAcceptorAt(NSPoint) override { return nullptr; }
    NSRect extendedBounds() const override;
    Object* defaultInspector() override;
    Object* firstInspector() override { return defaultInspector(); }

    // Files an exported document carries: the archived picture, named after imageFile.
    bool writesFiles() const;
    bool writeFilesToDirectory(const QString& directory) const;
    void imageDidNotDraw(PlatformImage& image, const NSRect& rect) override;

    // EPS and TIFF output of the page: the picture's own data where it stands for the drawn image.
    bool canEmitEPS() const override;
    QByteArray dataForEPS() const;
    // Whether the picture's own TIFF data stands for its drawing: a bitmap shown at its natural size,
    // unflipped and unturned, while no GIF or JPEG is being made.
    bool canEmitTIFF() const override;
    // Traced while shown upright and unflipped, at any size: the tracer reads the picture at its natural
    // size and the paths are scaled onto it.
    bool canBeTraced() const override;
    // The picture's TIFF data, compressed as the TIFFCompressionMethod and TIFFCompressionFactor settings say.
    QByteArray dataForTIFF() const;
    // Whether the picture is left out of the archive (a linked picture not copied locally); marks
    // that in the line-join bits. afterReadDontWriteImage reads the mark back and clears it.
    bool dontWriteImage();
    void afterReadDontWriteImage();

    // ---- Scale, rotation and skew
    void setXscaleYScale(float x, float y);
    void changeXscaleAndYscale(float x, float y) override;
    void changeXscale(const float* x) override;
    void changeYscale(const float* y) override;
    void setRotation(float angle) override;
    void revertToDefaultMatrix() override;
    float xShear() const override { return xShear_; }
    float yShear() const override { return yShear_; }
    const float* xShearPtr() const { return &xShear_; }
    const float* yShearPtr() const { return &yShear_; }
    // Both shears at once, as the skew pad sets them.
    const NSPoint* xAndYShearPtr() const;
    void changeXShear(const float* shear) override;
    void changeYShear(const float* shear) override;
    void changeXShearAndY(const NSPoint* shears) override;
    bool useSkew() const override { return useSkew_; }
    void changeUseSkew(bool flag) override;
    bool rotatedOrSkewed() const { return rotation_ != 0 || useSkew_; }

    // ---- Group hooks
    void groupScaled(NSSize scales) override;
    void groupWillRotate(const float*) override {}
    void groupRotated(const float* angle) override;
    bool isGrouped() const { return isGrouped_; }
    void setIsGrouped(bool flag) { isGrouped_ = flag; }
    float originalRotation() const { return originalRotation_; }

    // ---- Outer bounds and the picture's device size
    void recalcOuterBounds() override;
    void updateSize();
    void resetZoom();
    void zoomGraphicTo(const float* newZoom, const float* oldZoom) override;
    // The transform the picture is rendered through, in the cache's device space.
    void doCTM(DrawContext& context);

    // ---- Knobs
    bool drawsHandlesInItsFrame() const override { return false; }
    void drawHandles() override;
    int knobHit(NSPoint point) override;
    int checkIfKnobHit(NSPoint point) override;
    NSPoint extraPointConvertInResize(NSPoint point) override;

    using Graphic::draw;
    bool draw() override;
    void setGraphicsState() override;

    void encodeWithCoder(Archiver& coder) const override;
    void initWithCoder(Unarchiver& coder) override;
    void writeImageFlags(Archiver& coder) const;
    void readImageFlags(Unarchiver& coder);

    static void registerAttributes();

protected:
    // The picture's natural size, the image's size and scale 1; the picture gets the image as owner.
    virtual void setUp();
    bool takePicture(Ref<RotImage> picture);
    // The natural-size rectangle centred in the bounds, scaled and skewed (not rotated): where the
    // knobs of a rotated or skewed image lie before its rotation.
    NSRect knobRect() const;
    static float ratio(float size, float natural);
    static bool drawingToScreen();

    Ref<RotImage> image_;
    QString imageFile_;
    NSSize originalSize_ = NSMakeSize(1, 1);
    float originalRotation_ = 0;
    bool dontCache_ = false;
    bool isGrouped_ = false;
    bool useSkew_ = false;
    bool amIcon_ = false;
    float xShear_ = 0;
    float yShear_ = 1;
    // What xAndYShearPtr answers: the two shears side by side, as the attribute table reads a pair.
    mutable NSPoint shearPair_{0, 1};
    bool amLinkButton_ = false;
    bool mightBeLinked_ = false;
    bool dontCopyLinkLocally_ = false;
    bool pictureLeftOut_ = false;

    void dropInvalidLineStyle() override;

private:
    void drawPreviewOutline();
    void updateRotationFlag();
};
