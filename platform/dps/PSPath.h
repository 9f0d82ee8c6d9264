#pragma once
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <vector>

struct PSMatrix;

// A current path as PostScript keeps it: in device space, as movetos, linetos, curvetos and
// closepaths. A moveto that follows a moveto replaces it; a line or curve that follows a closepath
// starts a new sub-path at the closed sub-path's first point, as the interpreter does.
class PSPath {
public:
    enum class ElementType : unsigned char { MoveTo, LineTo, CurveTo, ClosePath };
    struct Element {
        ElementType type;
        QPointF points[3]; // MoveTo and LineTo use points[0]; CurveTo uses all three; ClosePath none
    };

    bool isEmpty() const { return elements_.empty(); }
    bool hasCurrentPoint() const { return !elements_.empty(); }
    QPointF currentPoint() const { return currentPoint_; }
    const std::vector<Element>& elements() const { return elements_; }

    void clear()
    {
        elements_.clear();
        currentPoint_ = subpathStart_ = QPointF();
    }
    void moveTo(QPointF p)
    {
        if (!elements_.empty() && elements_.back().type == ElementType::MoveTo)
            elements_.back().points[0] = p;
        else
            append({ElementType::MoveTo, {p}});
        currentPoint_ = subpathStart_ = p;
    }
    void lineTo(QPointF p)
    {
        startSubpathIfClosed();
        append({ElementType::LineTo, {p}});
        currentPoint_ = p;
    }
    void curveTo(QPointF c1, QPointF c2, QPointF p)
    {
        startSubpathIfClosed();
        append({ElementType::CurveTo, {c1, c2, p}});
        currentPoint_ = p;
    }
    void closePath()
    {
        if (elements_.empty() || elements_.back().type == ElementType::ClosePath)
            return;
        append({ElementType::ClosePath, {}});
        currentPoint_ = subpathStart_;
    }

    // Appends a Qt path (in device space) whose sub-paths are all closed, such as a glyph outline.
    void appendClosedOutline(const QPainterPath& outline);

    // The path with every curve replaced by lines that stay within flatness device pixels of it.
    PSPath flattened(double flatness) const;

    QPainterPath toPainterPath(Qt::FillRule rule = Qt::WindingFill) const;

    // The smallest rectangle that holds every point of the path, control points included.
    QRectF controlPointBounds() const;

    // The axis-aligned rectangle the path outlines, when it is one closed four-sided sub-path.
    bool isRectangle(QRectF* rect) const;

private:
    void append(const Element& e)
    {
        // Room for a shape's path at once: paths are made afresh for every shape, and growing one
        // element at a time costs more than the shape's drawing.
        if (elements_.capacity() == 0)
            elements_.reserve(16);
        elements_.push_back(e);
    }
    void startSubpathIfClosed()
    {
        if (!elements_.empty() && elements_.back().type == ElementType::ClosePath)
            append({ElementType::MoveTo, {subpathStart_}});
    }
    static void flattenCurve(PSPath& out, QPointF p0, QPointF p1, QPointF p2, QPointF p3, double flatness);

    std::vector<Element> elements_;
    QPointF currentPoint_;
    QPointF subpathStart_;
};
