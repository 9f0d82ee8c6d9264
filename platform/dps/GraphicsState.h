#pragma once
#include "platform/dps/PSMatrix.h"
#include "platform/dps/PSPath.h"
#include <QPainterPath>
#include <QRectF>
#include <QString>
#include <cstdint>
#include <vector>

// A colour as the PostScript colour operators set it.
struct PSColor {
    enum class Space { Gray, RGB, CMYK };
    Space space = Space::Gray;
    double components[4] = {0, 0, 0, 0};

    static PSColor gray(double g) { return {Space::Gray, {g, 0, 0, 0}}; }
    static PSColor rgb(double r, double g, double b) { return {Space::RGB, {r, g, b, 0}}; }
    static PSColor cmyk(double c, double m, double y, double k) { return {Space::CMYK, {c, m, y, k}}; }

    // The colour in RGB, each 0 to 1. CMYK converts by the one fixed formula r = 1 - min(1, c + k)
    // (and likewise g from m, b from y), the same that Ghostscript applies with -dUseFastColor.
    void toRGB(double& r, double& g, double& b) const;
    // The colour in RGB with the alpha (0 to 1) as a 32-bit ARGB pixel value, the one that
    // QColor::fromRgbF(r, g, b, alpha).rgba64().toArgb32() gives, without making the QColor.
    std::uint32_t toArgb32(double alpha) const;
};

// The current font: a PostScript name and the matrix from em space (1 unit to the em) to user space,
// [size 0 0 size 0 0] for a font selected at a size.
struct PSFontSelection {
    QString name;
    PSMatrix matrix;
    bool isSet() const { return !name.isEmpty(); }
};

// One entry of the graphics-state stack: everything gsave saves and grestore brings back.
struct GraphicsState {
    PSMatrix ctm;
    PSPath path;               // device space
    bool hasClip = false;
    QPainterPath clip;         // device space, when hasClip
    bool clipIsRectangle = false;
    QRectF clipRectangle;      // the clip, when it is an axis-aligned rectangle
    PSColor color;
    double alpha = 1;
    QString pattern;           // the pattern set by setpattern; cleared by the colour operators
    double lineWidth = 1;
    int lineCap = 0;
    int lineJoin = 0;
    double miterLimit = 10;
    double flatness = 1;
    std::vector<double> dash;
    double dashOffset = 0;
    PSFontSelection font;
};
