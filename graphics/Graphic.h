#pragma once
#include "graphics/AnimationRecord.h"
#include "graphics/AttributeProtocol.h"
#include "graphics/FlagWord.h"
#include "graphics/GraphicClassState.h"
#include "graphics/GraphicFlags.h"
#include "graphics/GraphicGeometry.h"
#include "graphics/KnobCodes.h"
#include "graphics/HTMLRecord.h"
#include "platform/appkit/Color.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <cstdint>
#include <functional>

class Archiver;
class DrawContext;
class Unarchiver;
class Event;
class Window;
class PageViewServices;
class GraphicView;
class LinkServices;
class Pasteboard;
class View;
class QImage;

// The base of every drawable object on a page: its box, rotation and scales, line width, fill and line
// colours, three flag words, layer, identifier, and the optional link record, note and animation record.
// A graphic made by a tool is constructed and then sent init(); one read from an archive is constructed
// and sent initWithCoder() instead, so that it keeps its saved identifier.
class Graphic : public AttributeProtocol, public GraphicFlags, public KnobCodes, public GraphicClassState {
    QUILLO_CLASS(Graphic)
public:
    static constexpr int ClassVersion = 421;

    Graphic();
    ~Graphic() override;

    // Makes a graphic of class T and initialises it as a new graphic.
    template <class T>
    static Ref<T> make()
    {
        Ref<T> graphic = makeRef<T>();
        graphic->init();
        return graphic;
    }

    // Whether the kind is edited in place as text.
    static bool isEditable() { return false; }

    // ---- Life cycle
    // A new graphic: selected, active and framed, the LineWidth setting, the initial colours, the next
    // identifier, the application's current layer.
    virtual void init();
    virtual void getBasicColors();

    // ---- Identity
    int identifier() const { return identifier_; }
    virtual QString identifierString() const { return QString::number(identifier_); }
    virtual Graphic* graphicIdentifiedBy(int identifier);
    virtual void resetIdentifier();

    // ---- Boolean options (stored as a dictionary of booleans). The anti-aliasing option on, alone, is
    // what most graphics carry: it is kept as a flag rather than as a list of one.
    bool booleanForKey(const QString& key) const;
    void setBooleanKey(const QString& key, bool value);
    bool hasGraphicDict() const { return antiAliasOn_ || !graphicDict_.isEmpty(); }
    QList<QPair<QString, bool>> graphicDict() const;
    bool overSample() const;
    virtual void changeOverSample(bool flag);

    // ---- Flag words
    int gFlags() const { return gFlags_.bits; }
    int g2Flags() const { return g2Flags_.bits; }
    int g3Flags() const { return g3Flags_.bits; }
    void setGFlags(int flags) { gFlags_.bits = std::uint16_t(flags); }
    void setG2Flags(int flags) { g2Flags_.bits = std::uint16_t(flags); }
    void setG3Flags(int flags) { g3Flags_.bits = std::uint16_t(flags); }
    bool gFlag(GFlag bit) const { return gFlags_.test(bit); }
    bool g2Flag(G2Flag bit) const { return g2Flags_.test(bit); }

    void select() { gFlags_.set(Selected, true); }
    // A point path also forgets its selected point.
    virtual void deselect() { gFlags_.set(Selected, false); }
    void activate() { gFlags_.set(Active, true); }
    void deactivate() { gFlags_.set(Active, false); }
    bool isSelected() const { return gFlags_.test(Selected); }
    bool isActive() const { return gFlags_.test(Active); }

    virtual void lockGraphic();
    virtual void unlockGraphic();
    void setLocked(bool flag);
    bool isLocked() const { return gFlags_.test(Locked); }
    bool isVisible() const { return !g2Flags_.test(Hidden); }
    virtual void setVisible(bool flag);
    bool canMove() const { return !g2Flags_.test(CantMove); }
    void setCanMove(bool flag) { g2Flags_.set(CantMove, !flag); }
    bool drawMode() const { return g2Flags_.test(DrawMode); }
    void setDrawMode(bool flag) { g2Flags_.set(DrawMode, flag); }
    bool isSavingTiff() const { return g3Flags_.test(IsSavingTiff); }
    virtual void setIsSavingTiff(bool flag) { g3Flags_.set(IsSavingTiff, flag); }

    int layerNumber() const { return layerNumber_; }
    virtual void setLayerNumber(int n);

    // The group that contains the graphic (not owned), null at the top level of a page.
    Graphic* group() const { return group_; }
    void setGroup(Graphic* group) { group_ = group; }

    // ---- Inspectors (not owned)
    virtual Object* defaultInspector();
    virtual Object* firstInspector();
    virtual Object* secondInspector();
    void setLastFirstInspector(Object* inspector);
    void setLastSecondInspector(Object* inspector);

    // ---- Cache hook: sent whenever the graphic's appearance changes.
    virtual void freeCache() {}
    // Makes an offscreen cache image ready to draw into: 32-bit, cleared to transparent (alpha) or white.
    static void prepareCache(QImage& image, bool alpha);

    // ---- Geometry
    using Geometry = GraphicGeometry;
    virtual Geometry geometry() const { return {bounds_, bounds_, xscale_, yscale_}; }
    virtual void setGeometry(const Geometry& geometry) { setBounds(geometry.bounds); }
    const NSRect& bounds() const { return bounds_; }
    virtual void setBounds(const NSRect& rect);
    const NSRect& outerBounds() const { return outerBounds_; }
    NSPoint origin() const { return bounds_.origin; }
    NSSize size() const { return bounds_.size; }
    void getCenter(NSPoint* center) const;
    virtual void recalcOuterBounds();
    // The rectangle to redraw for the graphic, handles and arrow heads included, in whole units.
    virtual NSRect extendedBounds() const;
    // A page point in the graphic's unrotated frame.
    NSPoint convertPointFromView(NSPoint point) const;

    float rotation() const { return rotation_; }
    const float* rotationPtr() const { return &rotation_; }
    virtual void setRotation(float angle);
    void changeRotation(const float* angle);
    void setRotationWithPtr(const float* angle) { changeRotation(angle); }

    float xscale() const { return xscale_; }
    float yscale() const { return yscale_; }
    const float* xscalePtr() const { return &xscale_; }
    const float* yscalePtr() const { return &yscale_; }
    virtual void setXscale(float x, float y);
    virtual void changeXscale(const float* x);
    virtual void changeYscale(const float* y);
    virtual void changeXscaleAndYscale(float x, float y);
    void changeXscaleAndYscalePtr(const NSSize* scales);
    // A shared pair holding the two scales, valid until the next call.
    const NSSize* xscaleAndYscale() const;
    virtual void revertToDefaultMatrix();
    virtual void scaleBy(const float* factor);
    virtual void flipH();
    virtual void flipV();
    bool hFlip() const { return g2Flags_.test(FlipH); }
    bool vFlip() const { return g2Flags_.test(FlipV); }
    void getXScale(float* x, float* y, float* angle, bool* horizontalFlip, bool* verticalFlip) const;
    void setXScale(float x, float y, float angle, bool horizontalFlip, bool verticalFlip);
    void getRotRect(NSRect* rect) const;

    // ---- Moving (rounded to device pixels unless the Extra_Precise setting is on)
    // While one of these exists, moveBy: and moveTo: take their offsets exactly: the page uses it for
    // moves that the grid has already placed, which rounding to device pixels would take off the grid
    // again, and the size and location fields for places they have already made whole.
    class ExactMoves {
    public:
        ExactMoves();
        ~ExactMoves();
        ExactMoves(const ExactMoves&) = delete;
        ExactMoves& operator=(const ExactMoves&) = delete;
    };
    virtual void moveBy(const NSPoint* offset);
    virtual void moveTo(NSPoint point);
    void changeOrigin(NSPoint point) { moveTo(point); }
    void moveUpperLeftTo(const NSPoint* point);
    void centerAt(NSPoint point);
    void setXTo(float x);
    void setUpperYTo(float y);
    void moveLeftEdgeTo(const float* x);
    void moveBottomEdgeTo(const float* y);
    void moveRightEdgeTo(const float* x);
    void moveTopEdgeTo(const float* y);
    void moveHorizontalCenterTo(const float* x);
    void moveVerticalCenterTo(const float* y);
    void moveByIfCan(const NSPoint* offset);
    // Brings a graphic that lies wholly outside the rectangle back to its middle.
    bool moveIntoBounds(const NSRect& rect);

    // ---- Sizing (rounded down to whole units unless Extra_Precise)
    virtual void sizeTo(float width, float height);
    void sizeToSize(const NSSize* size);
    void changeSizeBy(const NSSize* delta);
    void setWidthTo(float width);
    void setHeightTo(float height);
    void scaleTo(const float* factor);
    // The grid function answers the grid point of a page point (the page view's grid).
    using GridFunction = std::function<NSPoint(NSPoint)>;
    void alignToGrid(const GridFunction& grid);
    void sizeToGrid(const GridFunction& grid);
    // Keeps the upper-right corner's sides free and the box at the graphic's natural width / height.
    virtual void sizeToNaturalAspectRatio();
    // Scales the current drawing context so that the box fills the size (the smaller factor on both axes
    // when maintainAspect); nothing for an empty box.
    void setScaleToFitInto(NSSize size, bool maintainAspect) const;


    // ---- Attributes the base class holds
    Ref<Color> color() const { return color_; }
    Ref<Color> fillColor() const { return color(); }
    virtual Ref<Color> bgColor() const { return color(); }
    Ref<Color> backgroundColor() const { return color(); }
    virtual void changeColor(Ref<Color> color);
    void setFillColor(Ref<Color> c) { changeColor(std::move(c)); }
    virtual void changeBgColor(Ref<Color> c) { changeColor(std::move(c)); }
    void setBackgroundColor(Ref<Color> c) { changeColor(std::move(c)); }
    void changeBackgroundColor(Ref<Color> c);
    Ref<Color> borderColor() const { return borderColor_; }
    Ref<Color> lineColor() const { return borderColor(); }
    Ref<Color> outColor() const { return borderColor(); }
    virtual Ref<Color> outEndColor() const { return borderColor(); }
    virtual void changeBorderColor(Ref<Color> color);
    void changeOutColor(Ref<Color> c) { changeBorderColor(std::move(c)); }

    float lineWidth() const { return linewidth_; }
    float outWidth() const { return linewidth_; }
    const float* lineWidthPtr() const { return &linewidth_; }
    const float* outWidthPtr() const { return &linewidth_; }
    virtual void setLineWidth(const float* width);
    void changeOutWidth(const float* width) { setLineWidth(width); }
    int lineCap() const { return int(gFlags_.field(LinecapShift, 2)); }
    virtual void setLineCap(int cap);
    int lineJoin() const { return int(gFlags_.field(LinejoinShift, 2)); }
    virtual void setLineJoin(int join);
    int lineArrow() const { return int(gFlags_.field(ArrowShift, 2)); }
    virtual void setLineArrow(int arrow);
    // 0 no fill, 1 even-odd, 2 non-zero winding.
    virtual int fill() const;
    virtual void setFill(int mode);
    bool isFilled() const { return gFlags_.test(Eofill) || gFlags_.test(Fill); }
    bool usePlainFill() const { return isFilled(); }
    bool isFramed() const { return gFlags_.test(IsFramed); }
    virtual void setFramed(bool flag);
    virtual bool useOutline() const { return !(gFlags_.test(Fill) && !gFlags_.test(IsFramed)); }
    virtual void changeUseOutline(bool flag) { setFramed(flag); }
    virtual bool useFill() const { return gFlags_.test(Fill); }
    virtual void changeUseFill(bool flag);
    bool closePath() const { return g2Flags_.test(Closepath); }

    // ---- Note and records
    // The note, null when there is none (an empty note is never kept).
    const QString& note() const { return note_; }
    virtual void setNote(const QString& note);
    Ref<HTMLRecord> htmlRecord() const;
    // Holds a copy of the record; null removes it.
    virtual void setHtmlRecord(Ref<HTMLRecord> record);
    Ref<AnimationRecord> animationRecord() const;
    virtual void setAnimationRecord(Ref<AnimationRecord> record);

    // The fill start colour is the graphic's colour unless a kind holds its own.
    virtual Ref<Color> fillStartColor() const { return color(); }
    virtual void changeFillStartColor(Ref<Color> c) { changeColor(std::move(c)); }
    // What a page keeps in the graphic's place after reading it; null removes it.
    virtual Ref<Graphic> replaceWithImage() { return Ref<Graphic>(this); }
    // The grey level of the line colour, which a shape both filled and outlined strokes in.
    float outlineGray() const;
    // Obsolete grey level: both only print a line asking for the colour messages.
    void setGray(float gray);
    float gray() const;

    // The other graphic's flag words, line width, colours and antialias option.
    virtual void takeEffectsFrom(Graphic* other);
    // takeEffectsFrom, then its rotation, scales and bounds (the outer bounds are left as they are).
    virtual void becomeLike(Graphic* other);

    // Colour drop: a colour dropped near an edge (4 screen pixels) goes to the line, elsewhere to the fill.
    virtual Graphic* colorAcceptorAt(NSPoint point);
    virtual bool nearEdge(NSPoint point);
    // Whether value lies in [target - t, target + t]; for points, both coordinates.
    static bool withinTol(float t, float value, float target);
    static bool withinTol(float t, const NSPoint* point, NSPoint target);
    // 3 for the line colour, 4 for the fill colour.
    virtual int whatWillBeColoredAt(NSPoint point);
    virtual void acceptColor(Ref<Color> color, NSPoint point);

    // The plain twin: the class a page makes instead of a drawing class when Command is held. Graphic
    // answers Rectangle; a class that has another twin (or is its own) registers it at load.
    static const Class* plainGraphic(const Class* drawingClass);
    static void setPlainGraphic(const Class& drawingClass, const Class& twin);

    // Names, notes and links
    // The kind's title: the class name looked up in the vorlanLib table.
    virtual QString title() const;
    // The note, or the title and identifier ("Rectangle_12").
    QString graphicName() const;
    // The note (or title) cut to 10 characters, then "_" and the identifier.
    QString formattedGraphicName() const;
    // "Brochure_03_Rectangl_12": the document name without extension cut to 8, the page (0-based index)
    // plus 1 in two digits, and formattedGraphicName. Web export and animation output name files so.
    QString graphicNameForDoc(const HTMLRecordDocument* document, int pageIndex) const;
    // Offered every mouse-down on the graphic first: a Command-click in the bounds follows the web link.
    virtual bool handleEvent(Event* event, NSPoint point, LinkServices* view);

    // ---- Archive
    void encodeWithCoder(Archiver& coder) const override;
    void initWithCoder(Unarchiver& coder) override;
    void writeGraphicFlags(Archiver& coder) const;
    void readGraphicFlags(Unarchiver& coder);
    // A counted byte string for subclasses: "i" length, then the bytes as one "[Nc]" array.
    static void writeUserData(Archiver& coder, const QByteArray& data);
    static QByteArray readUserData(Unarchiver& coder);
    // The colour form of the oldest archives (read below class version 400).
    static Ref<Color> decodeNXColor(Unarchiver& coder);
    // An independent copy through an archive round trip: same identifier, own colours and records.
    Ref<Graphic> deepCopy() const;
    Ref<Graphic> copy() const { return deepCopy(); }

    // Registers the base class's attribute messages in the attribute table (done once at load).
    static void registerAttributes();

    // Knobs, creation and resizing
    // A page point: a knob code, BodyHit or NoHit (a rotated graphic is tested in its own frame).
    virtual int knobHit(NSPoint point);
    // A point in the graphic's unrotated frame: a knob code, BodyHit or NoHit.
    virtual int checkIfKnobHit(NSPoint point);
    virtual bool hit(NSPoint point);
    virtual bool isOpaque() const;
    // Moves the edges the knob code names to the point and answers the code after the box turned over.
    virtual int moveCorner(int code, NSPoint point, bool constrain);
    virtual int reallyMoveCorner(int code, NSPoint point, bool constrain);
    // Shrinks the box to the width / height ratio, keeping the sides opposite the knob.
    virtual void constrainCorner(int code, float ratio);
    // The interactive loops: they track the mouse from the press until the button goes up.
    virtual void resize(Event* event, int code, PageViewServices* view);
    virtual bool create(Event* event, PageViewServices* view);
    // The next event of the kinds, from the window when there is one, else from the shared queue.
    static Ref<Event> nextTrackingEvent(Window* window, unsigned mask);
    virtual bool isValid();
    void showRulerPoint(NSPoint point, PageViewServices* view);

    // Drawing and handles
    // Draws the graphic where it meets rect, everywhere for an empty rect; false when it drew nothing.
    // Subclasses override draw() and keep this entry visible with `using Graphic::draw;`.
    virtual bool draw(const NSRect& rect);
    // Whether the selection handles are drawn inside the graphic's drawing state (a rotated graphic's).
    virtual bool drawsHandlesInItsFrame() const { return g2Flag(RotationSet); }
    virtual bool draw();
    // Sets the colour and stroke parameters and saves the graphics state, which draw(rect) restores.
    virtual void setGraphicsState();
    virtual void setLineColor();
    virtual void setFillColor();
    virtual void drawHandles();
    void drawNormalHandles();
    void drawOuterHandles();
    // Knobs around a rectangle of the given size centred on the origin.
    void drawRotationalRect(const NSRect& rect);
    static void drawXAt(float x, float y);
    virtual bool drawLocked();
    static void setAntiAliasOn();
    static void setAntiAliasOff();
    // Writes the note into printed and exported output, one comment line per line of the note.
    void outputNote();
    virtual void doTransforms();
    virtual void inverseTransforms();
    void clipDraw();
    void strokeDraw();
    virtual void drawPath();
    virtual void drawPathAndStroke();
    virtual Object* freeCache(const float* zoom);
    virtual void zoomGraphicTo(const float* newZoom, const float* oldZoom);

protected:
    NSRect bounds_;
    NSRect outerBounds_;
    float rotation_ = 0;
    float xscale_ = 1;
    float yscale_ = 1;
    float linewidth_ = 0;
    Ref<Color> color_;
    Ref<Color> borderColor_;
    FlagWord gFlags_;
    FlagWord g2Flags_;
    FlagWord g3Flags_;
    int layerNumber_ = 0;
    int identifier_ = 0;
    Ref<HTMLRecord> htmlRecord_;
    QString note_;
    Ref<AnimationRecord> animationRecord_;
    QList<QPair<QString, bool>> graphicDict_; // the options but the anti-aliasing flag below
    bool antiAliasOn_ = false;                // the anti-aliasing option on, while graphicDict_ holds none
    Object* lastFirstInspector_ = nullptr;
    Object* lastSecondInspector_ = nullptr;
    Graphic* group_ = nullptr;

    // bounds with a negative side turned positive and each side at least 1.
    NSRect normalizedBounds() const;
    // A line join or cap the setters would refuse (3 fits the two bits) reads as the default; an
    // image first takes a join of 3 as its mark of a picture left out of the archive.
    virtual void dropInvalidLineStyle();
    // The first knob of the mask, in knob order, whose square around the box holds the point; NoHit.
    static int knobAtPoint(NSPoint point, const NSRect& box, int mask);
    // The rounding rules of moves and sizes.
    static bool extraPrecise();
    // The end of a creation: a valid graphic is selected and active, another is dropped from view and the
    // page shown again without it. Answers the validity.
    bool keepIfValid(PageViewServices* view);

private:
    // drawHandles with a solid line and, for a smoothed graphic, without smoothing.
    void drawHandlesSolidAndAliased(DrawContext& ctx);
    // Brings the presence bits of the optional archive rows up to date.
    void updatePresenceBits();
    void readFlagsBeforeVersion2(Unarchiver& coder);
    void readFlagsAndRows(Unarchiver& coder, int version);
    Ref<Color> readColor(Unarchiver& coder, int version, bool present);
    Ref<Object> graphicDictObject() const;
    void takeGraphicDict(const Ref<Object>& dictionary, Unarchiver& coder);
};
