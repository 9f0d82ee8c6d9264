#pragma once
#include <QByteArray>
#include <QRectF>
#include <QString>
#include <optional>

// The PostScript of an EPS file and the bounding box its header comments give: the high-resolution
// box when there is one, the box from the trailer when the header defers it with "(atend)". Files
// with a binary preview header are reduced to their PostScript section.
struct EPSDocument {
    QByteArray program;
    QRectF boundingBox; // in points, never empty

    static std::optional<EPSDocument> parse(const QByteArray& bytes, QString* error = nullptr);

    // The program as an including document runs it: inside a save with showpage disabled and the
    // graphics state reset, the bounding box's corner moved to the origin, whatever it leaves on the
    // operand and dictionary stacks removed, then restored.
    QByteArray guardedProgram() const;
};
