#pragma once
#include "platform/foundation/Archiver.h"
#include <QByteArray>
#include <vector>

// A hand-built effect record of the earlier product's text effects, as a "GXimage" file or an old
// document holds it: the scales and count, then the inner archive of the settings.
struct GXImageRecord {
    float xPercent = 100, yPercent = 100;
    float rotation = 0, pointSize = 24, textGrey = 0, backgroundGrey = 1;
    int kind = 0;
    QByteArray text = "Hello";
    long traits = 0;
    int weight = 5;
    QByteArray family = "Nimbus Sans";
    bool kerning = false;
    std::vector<float> kerns;
    float outlineGrey = 0.25f, fillStartGrey = 0, fillEndGrey = 1, outWidth = 2, fillLineWidth = 1;
    bool fill = true, outline = false, topCopy = true, clip = false;
    int fillDirection = 1, fillSteps = 4;
    bool copies = false;
    float copiesStartGrey = 0, copiesEndGrey = 0.5f, dx = 0, dy = 0;
    int copyCount = 3;
    float shadowGrey = 0.5f, shadowX = 4, shadowY = 3, shadowOffset = 2;
    bool shadow = false, shadowOffsetFlag = false;
    bool skew = false;
    float xShear = 0, yShear = 1;
    bool centre = true, defaultRadius = true;
    float radius = 25;
    int roseCopies = 5;
    float roseStartGrey = 0, roseEndGrey = 1, roseAngle = 360;

    QByteArray inner() const
    {
        Archiver a;
        a.encodeValues("ffffiiii", rotation, pointSize, textGrey, backgroundGrey, 0, 0, kind, int(text.size()));
        a.encodeBytes(text);
        a.encodeValues("lii", traits, weight, int(family.size()));
        a.encodeBytes(family);
        a.encodeValues("ci", char(kerning), int(kerns.size()));
        for (float k : kerns)
            a.encodeValues("f", k);
        a.encodeValues("fffffccccii", outlineGrey, fillStartGrey, fillEndGrey, outWidth, fillLineWidth, char(fill),
                       char(outline), char(topCopy), char(clip), fillDirection, fillSteps);
        a.encodeValues("cffffi", char(copies), copiesStartGrey, copiesEndGrey, dx, dy, copyCount);
        a.encodeValues("ffffcc", shadowGrey, shadowX, shadowY, shadowOffset, char(shadow), char(shadowOffsetFlag));
        a.encodeValues("cff", char(skew), xShear, yShear);
        a.encodeValues("ccf", char(centre), char(defaultRadius), radius);
        a.encodeValues("ifff", roseCopies, roseStartGrey, roseEndGrey, roseAngle);
        return a.archiverData();
    }
    // The record as the reader takes it from an open stream.
    void writeTo(Archiver& a) const
    {
        const QByteArray bytes = inner();
        a.encodeValues("ffi", xPercent, yPercent, int(bytes.size()));
        a.encodeBytes(bytes);
    }
    // A "GXimage" file: its version, then the record.
    QByteArray file(int version = 1) const
    {
        Archiver a;
        a.encodeValues("i", version);
        writeTo(a);
        return a.archiverData();
    }
};
