#pragma once
#include "platform/dps/GraphicsState.h"
#include "platform/dps/PSOperandStack.h"
#include "platform/dps/PSValue.h"
#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

class FontFace;
struct EPSDocument;

// The PostScript imaging model every drawing goes through: a graphics-state stack with the current
// transformation matrix, a current path kept in device space, colour, line parameters, dash, clip and
// font, and the operators that change and paint them.
//
// This class keeps the state and carries the operators out; its backends decide what an operator
// does beyond that. A raster backend paints pixels, a PostScript writer writes each operator as text,
// a recording backend lists them. Operators called from inside another operation (the steps of
// rectfill, the body of a procedure) change the state but are not written or recorded themselves:
// only the outermost operation is.
//
// Errors the interpreter would raise are refused here, logged with qWarning and skipped, so that
// nothing unsound reaches the device or the output: an operation that would put a zero scale or a
// number that is not finite into the matrix, a path operator without a current point, text without a
// font, parameters out of range.
class DrawContext {
public:
    enum class UserPathAction { Append, Fill, EOFill, Stroke };
    enum UserPathOperator : unsigned char {
        dps_setbbox = 0, dps_moveto, dps_rmoveto, dps_lineto, dps_rlineto, dps_curveto, dps_rcurveto,
        dps_arc, dps_arcn, dps_arct, dps_closepath, dps_ucache
    };
    // The platform's compositing operations, numbered as it numbers them.
    enum class CompositeOperation {
        Clear, Copy, SourceOver, SourceIn, SourceOut, SourceAtop, DestinationOver, DestinationIn,
        DestinationOut, DestinationAtop, XOR, PlusDarker, Highlight, PlusLighter
    };

    explicit DrawContext(const PSMatrix& defaultMatrix);
    virtual ~DrawContext();
    DrawContext(const DrawContext&) = delete;
    DrawContext& operator=(const DrawContext&) = delete;

    // The context that the drawing operations draw into: the focused view's, an image's or a print
    // job's. Focus makes a context current for its lifetime and then restores the previous one.
    static DrawContext* current();
    static void setCurrent(DrawContext* context);
    class Focus {
    public:
        explicit Focus(DrawContext& context);
        ~Focus();
        Focus(const Focus&) = delete;
        Focus& operator=(const Focus&) = delete;

    private:
        DrawContext* previous_;
    };

    virtual bool isDrawingToScreen() const = 0;

    const GraphicsState& state() const { return state_; }
    int saveDepth() const { return int(stack_.size()); }

    // Graphics state.
    void gsave();
    void grestore();
    void setgray(double gray);
    void setrgbcolor(double r, double g, double b);
    void setcmykcolor(double c, double m, double y, double k);
    void setalpha(double alpha);
    void setlinewidth(double width);
    void setlinecap(int cap);
    void setlinejoin(int join);
    void setmiterlimit(double limit);
    void setflat(double flatness);
    void setdash(const std::vector<double>& pattern, double offset);
    void sethalftonephase(int x, int y);
    void setpattern(const QString& name);
    // The patterns whose definitions this context (a PostScript job, a window) has been sent, each
    // with the revision of the definition it got.
    bool hasDefinedPattern(const QString& name, int revision) const
    {
        auto it = definedPatterns_.constFind(name);
        return it != definedPatterns_.constEnd() && *it == revision;
    }
    void noteDefinedPattern(const QString& name, int revision) { definedPatterns_.insert(name, revision); }

    // Anti-aliasing belongs to the context, not to the graphics state: grestore leaves it alone.
    // The second form is for output whose interpreter may not know the operator.
    void setantialias(bool on);
    void setantialiasWhereKnown(bool on);
    bool antialias() const { return antialias_; }

    // Coordinates.
    void translate(double tx, double ty);
    void scale(double sx, double sy);
    void rotate(double degrees);
    void concat(const PSMatrix& matrix);
    void setmatrix(const PSMatrix& matrix);
    void initmatrix();
    PSMatrix currentmatrix() const { return state_.ctm; }
    PSMatrix defaultmatrix() const { return defaultMatrix_; }
    QPointF transform(double x, double y) const;
    QPointF itransform(double x, double y) const;
    QPointF dtransform(double dx, double dy) const;
    QPointF idtransform(double dx, double dy) const;

    // Path construction, in user space; the path itself is kept in device space. The arcs join the
    // current point to their start with a line, as PostScript's do.
    void newpath();
    void moveto(double x, double y);
    void rmoveto(double dx, double dy);
    void lineto(double x, double y);
    void rlineto(double dx, double dy);
    void curveto(double x1, double y1, double x2, double y2, double x3, double y3);
    void rcurveto(double dx1, double dy1, double dx2, double dy2, double dx3, double dy3);
    void closepath();
    void arc(double x, double y, double r, double angle1, double angle2);
    void arcn(double x, double y, double r, double angle1, double angle2);
    void arct(double x1, double y1, double x2, double y2, double r);
    // arcto: as arct, answering the two tangent points (xt1, yt1, xt2, yt2) in user space.
    std::optional<QRectF> arcto(double x1, double y1, double x2, double y2, double r);
    std::optional<QPointF> currentpoint() const;
    void flattenpath();
    void charpath(const QByteArray& text, bool strokeOutline = false);
    // The bounding box of the path's points in user space (of the corners of their device box).
    std::optional<QRectF> pathbbox() const;

    // Walks the current path in user space, as pathforall does.
    struct PathVisitor {
        std::function<void(double x, double y)> moveto;
        std::function<void(double x, double y)> lineto;
        std::function<void(double x1, double y1, double x2, double y2, double x3, double y3)> curveto;
        std::function<void()> closepath;
    };
    void pathforall(const PathVisitor& visitor) const;

    // A user path: coordinates with a parallel array of operator codes (dps_moveto ...). A leading
    // dps_setbbox takes four numbers; dps_ucache is accepted and ignored. Append adds the path to
    // the current one; the painting actions draw it as ufill, ueofill and ustroke do, leaving the
    // current path alone.
    void doUserPath(const float* coords, int coordCount, const unsigned char* ops, int opCount,
                    UserPathAction action);

    // Painting.
    void fill();
    void eofill();
    void stroke();
    void clip();
    void eoclip();
    void initclip();
    void rectfill(double x, double y, double width, double height);
    void rectstroke(double x, double y, double width, double height);
    void rectclip(double x, double y, double width, double height);

    // Text: bytes in the font's encoding (Windows-1252 for text faces).
    void selectfont(const QString& postScriptName, double size);
    // The current font transformed by the matrix, as "currentfont matrix makefont setfont".
    void makefont(const PSMatrix& matrix);
    const PSFontSelection& currentfont() const { return state_.font; }
    void show(const QByteArray& text);
    // Text the font's encoding cannot hold: each character's glyph from the face's own character map,
    // filled as an outline in the current colour (no PostScript font can name these glyphs), leaving
    // the current path alone and moving the current point on by the advances, as show does.
    void showGlyphs(const QString& text);
    QPointF stringwidth(const QByteArray& text) const;

    // Images. composite copies device pixels without scaling: the rectangle of the image (in its own
    // pixels, y up from its bottom edge) goes with its lower-left corner to the user-space point.
    // image draws the whole image scaled into a user-space rectangle.
    void composite(const QImage& image, const QRectF& sourceRect, double x, double y, CompositeOperation op);
    // jpegFile, when given, is the JPEG file the picture was read from, which a writer of PostScript
    // may pass on as it stands.
    void image(const QImage& picture, const QRectF& rect, const QByteArray& jpegFile = {});
    // An EPS program with its bounding box scaled into a user-space rectangle. A writer of PostScript
    // copies the program in between guards (EPSDocument::guardedProgram); a raster paints Ghostscript's
    // rendering of it at the device's resolution, and draws nothing where it cannot be rendered.
    void placeEPS(const EPSDocument& document, const QRectF& rect);
    // How many times, in this process, a raster drew the stand-in of an EPS picture whose rendering had
    // not arrived yet: whoever keeps what it drew compares the count before and after, and draws again
    // once the picture is there.
    static int picturesAwaited();

    // Output that only a writer of PostScript keeps. comment writes each line of the text as a
    // comment line; writePostScript writes program-made PostScript as it stands (never text from a
    // document or another program).
    void comment(const QString& text);
    void showpage();
    void writePostScript(const QByteArray& code);

    // A procedure of the program's procedure set: a writer writes the operands and the name, every
    // context then runs the native body, so that the state (and, on a raster, the pixels) follow.
    // Operands that are not finite numbers skip the call.
    template <class Body>
    void procedure(const char* name, std::initializer_list<PSValue> operands, Body&& body);

    // A step written as the given program-made PostScript, whose effect the body carries out natively
    // (for steps a writer must spell out exactly, such as an inverted matrix the interpreter computes).
    template <class Body>
    void postScriptStep(const QByteArray& code, Body&& body);

    // Variables the native procedures keep between calls, as the procedure set's dictionaries do.
    QHash<QByteArray, double>& procedureVariables() { return procedureVariables_; }
    // Numbers operations leave for their caller.
    PSOperandStack& operandStack() { return operandStack_; }

protected:
    // Marks an operation for its whole run; only the outermost one of a nest is emitted.
    class Step {
    public:
        explicit Step(DrawContext& context) : context_(context), outermost_(context.nesting_++ == 0) {}
        ~Step() { --context_.nesting_; }
        bool emits() const { return outermost_ && context_.emitsOperators(); }

    private:
        DrawContext& context_;
        bool outermost_;
    };

    // What a backend sees. The emit hooks are called for outermost operations only and only when
    // emitsOperators() is true; the paint hooks whenever paintsPixels() is true.
    virtual bool emitsOperators() const { return false; }
    virtual void emitOperator(const char* name, std::initializer_list<PSValue> operands);
    virtual void emitPostScript(const QByteArray& code);
    virtual void emitFontSelection(const QString& name, double size);
    virtual void emitComment(const QList<QByteArray>& lines);
    virtual void emitImage(const QImage& picture, const PSMatrix& unitSquareToUser, const QByteArray& jpegFile);
    virtual void emitEPS(const EPSDocument& document, const PSMatrix& originToUser);

    virtual bool paintsPixels() const { return false; }
    virtual void paintFill(const QPainterPath& devicePath);
    // The current path filled by the rule: by default as paintFill of its QPainterPath.
    virtual void paintPathFill(const PSPath& devicePath, Qt::FillRule rule);
    virtual void paintStroke(const PSPath& devicePath);
    virtual void paintComposite(const QImage& image, const QRect& sourcePixels, QPointF deviceLowerLeft,
                                CompositeOperation op);
    virtual void paintImage(const QImage& picture, const PSMatrix& unitSquareToDevice);
    virtual void clipChanged() {}
    virtual void antialiasChanged() {}

    // Pushes the state as gsave does and pops back to a depth, for the save and restore that
    // writers put around pages.
    void pushState();
    void popStatesTo(int depth);

    // Logs an operation skipped because it would be an error or unsound.
    static void warnSkipped(const char* operation, const char* reason);

private:
    bool finite(const char* operation, std::initializer_list<double> values) const;
    bool requireCurrentPoint(const char* operation) const;
    // Adds the outline, in user space, to the current path through the path operators.
    void appendUserOutline(const QPainterPath& outline);
    void setMatrixChecked(const PSMatrix& matrix, const char* operation);
    void setColor(const PSColor& color);
    QPointF toDevice(double x, double y) const;
    QPointF userCurrentPoint() const;
    void appendArc(double x, double y, double r, double angle1, double angle2, bool clockwise);
    void appendArcSegment(double x, double y, double r, double c1, double s1, double c2, double s2, double k);
    bool tangentArc(double x1, double y1, double x2, double y2, double r, QRectF* tangents);
    void paintCurrentPath(Qt::FillRule rule);
    void clipToCurrentPath(Qt::FillRule rule);
    void setClip(const QPainterPath& deviceClip, const QRectF* rectangle);
    void appendRectangle(double x, double y, double width, double height);
    bool appendUserPath(const float* coords, int coordCount, const unsigned char* ops, int opCount);
    const FontFace* currentFace(const char* operation) const;
    PSMatrix glyphMatrix(const FontFace& face) const;
    void layOutText(const QByteArray& text, const std::function<void(const QPainterPath&)>& glyph);

    PSMatrix defaultMatrix_;
    GraphicsState state_;
    std::vector<GraphicsState> stack_;
    // The path rectfill and rectstroke paint, kept between calls with the memory it has grown.
    PSPath rectanglePath_;
    bool antialias_ = false;
    int nesting_ = 0;
    QHash<QByteArray, double> procedureVariables_;
    QHash<QString, int> definedPatterns_;
    PSOperandStack operandStack_;
};

template <class Body>
void DrawContext::procedure(const char* name, std::initializer_list<PSValue> operands, Body&& body)
{
    for (const PSValue& operand : operands) {
        if (!operand.isFinite()) {
            warnSkipped(name, "an operand is not a finite number");
            return;
        }
    }
    Step step(*this);
    if (step.emits())
        emitOperator(name, operands);
    body();
}

template <class Body>
void DrawContext::postScriptStep(const QByteArray& code, Body&& body)
{
    Step step(*this);
    if (step.emits())
        emitPostScript(code);
    body();
}
