#pragma once
#include <QByteArray>
#include <QImage>
#include <QSize>

// The PostScript that paints a picture into the unit square: its pixels no finer than the device shows
// them, in printable ASCII that any channel carries (ASCII85), and compressed as far as the language
// level allows: Flate at level 3, run lengths at level 2, hexadecimal at level 1. A JPEG file is passed
// on as it stands (DCT data, level 2 and up) when it is no finer than the device needs, and made again
// as JPEG at the device's size when it is finer.
class PostScriptImage {
public:
    struct Device {
        double resolution = 300; // pixels an inch
        int languageLevel = 3;
    };

    // The pixels a picture needs on the device when it covers width x height points there: no more
    // than it has, no more than the device shows, at least one each way.
    static QSize neededSize(QSize pixels, double widthPoints, double heightPoints, double resolution);
    // The program from the image operator to the end of its data, a line end after each line.
    static QByteArray program(const QImage& picture, const QByteArray& jpegFile, double widthPoints,
                              double heightPoints, const Device& device);

    // The encodings, each ending with its end-of-data mark.
    static QByteArray ascii85(const QByteArray& data);
    static QByteArray runLength(const QByteArray& data);
    // The number of colour components of a baseline or progressive JPEG file and its size; 0 when the
    // bytes are no JPEG the DCT filter can read.
    static int jpegComponents(const QByteArray& jpeg, QSize* size);
};
