/*
 * Writes a picture as a PostScript image operator with its data inline behind it, read through
 * currentfile. The data is the caller's own JPEG bytes where they fit as they are; otherwise the
 * picture is flattened, reduced to what the device can show, and encoded again as JPEG or as raw
 * samples packed to suit the language level. The filters named in the operator line undo the
 * encoders in reverse order, so the two must change together. No state is kept between calls.
 */
#include "platform/dps/PostScriptImage.h"
#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

constexpr int LineLength = 75;

// The pixels as RGB samples, flattened onto white paper (or as grey samples).
QByteArray samplesOf(const QImage& rgb, bool grey)
{
    QByteArray samples;
    // The cast comes first so that the product is not computed in int.
    samples.reserve(qsizetype(rgb.width()) * rgb.height() * (grey ? 1 : 3));
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            if (grey) {
                // Red stands for all three channels: grey is passed only after isGrey found them
                // equal in every pixel.
                samples.append(char(qRed(row[x])));
                continue;
            }
            samples.append(char(qRed(row[x])));
            samples.append(char(qGreen(row[x])));
            samples.append(char(qBlue(row[x])));
        }
    }
    return samples;
}

bool isGrey(const QImage& rgb)
{
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            if (qRed(row[x]) != qGreen(row[x]) || qGreen(row[x]) != qBlue(row[x]))
                return false;
    }
    return true;
}

// Two digits a byte, 36 bytes to a line, closed by the '>' that ends hexadecimal data.
QByteArray hexLines(const QByteArray& data)
{
    static const char hex[] = "0123456789abcdef";
    QByteArray out;
    out.reserve(data.size() * 2 + data.size() / 36 + 4);
    int column = 0;
    for (char c : data) {
        const auto byte = static_cast<unsigned char>(c);
        out.append(hex[byte >> 4]);
        out.append(hex[byte & 15]);
        if ((column += 2) >= 72) {
            out.append('\n');
            column = 0;
        }
    }
    out.append(">\n");
    return out;
}

// Empty when the writer fails, which sends program on to raw samples.
QByteArray jpegOf(const QImage& rgb)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    return writer.write(rgb) ? data : QByteArray();
}

QByteArray imageOperator(QSize size, int components, const QByteArray& filters)
{
    const QByteArray w = QByteArray::number(size.width()), h = QByteArray::number(size.height());
    // The matrix maps the unit square to the image with its first row on top: (0, 1) goes to row
    // -h + h = 0, and (0, 0) to row h.
    QByteArray line = w + ' ' + h + " 8 [" + w + " 0 0 -" + h + " 0 " + h + "] currentfile " + filters;
    line += components == 1 ? " image\n" : " false 3 colorimage\n";
    return line;
}

}

// Reduces only, each side on its own: 144 points at 300 dots per inch need 144 * 300 / 72 = 600
// pixels, so a side of 1000 becomes 600 and one of 500 stays.
QSize PostScriptImage::neededSize(QSize pixels, double widthPoints, double heightPoints, double resolution)
{
    auto side = [resolution](int have, double points) {
        // The small subtraction keeps a rounding error just above a whole number from costing an
        // extra pixel.
        const double need = std::ceil(std::fabs(points) * resolution / 72.0 - 1e-9);
        // Caught before the conversion to int, which is undefined for values out of its range.
        if (!std::isfinite(need) || need >= have)
            return have;
        return std::max(1, int(need));
    };
    return QSize(side(pixels.width(), widthPoints), side(pixels.height(), heightPoints));
}

QByteArray PostScriptImage::program(const QImage& picture, const QByteArray& jpegFile, double widthPoints,
                                    double heightPoints, const Device& device)
{
    const int level = std::clamp(device.languageLevel, 1, 3);
    QSize jpegSize;
    // At level 1 the count stays 0, which rules out both JPEG branches below.
    const int jpegComponentCount = level >= 2 && !jpegFile.isEmpty() ? jpegComponents(jpegFile, &jpegSize) : 0;
    const QSize needed = neededSize(picture.size(), widthPoints, heightPoints, device.resolution);
    // Passing the bytes through avoids a second lossy compression. A four-component file fails
    // here and is encoded again from the picture's pixels.
    if ((jpegComponentCount == 1 || jpegComponentCount == 3) && jpegSize == picture.size() && needed == picture.size())
        return imageOperator(jpegSize, jpegComponentCount, "/ASCII85Decode filter /DCTDecode filter")
               + ascii85(jpegFile) + '\n';

    QImage rgb(picture.size(), QImage::Format_RGB32);
    rgb.fill(Qt::white);
    {
        // The scope ends the painter before the image is scaled or read.
        QPainter painter(&rgb);
        painter.drawImage(0, 0, picture);
    }
    if (needed != rgb.size())
        rgb = rgb.scaled(needed, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (jpegComponentCount > 0) {
        const QByteArray again = jpegOf(rgb);
        if (!again.isEmpty())
            return imageOperator(rgb.size(), 3, "/ASCII85Decode filter /DCTDecode filter") + ascii85(again) + '\n';
    }
    const bool grey = isGrey(rgb);
    const QByteArray samples = samplesOf(rgb, grey);
    const int components = grey ? 1 : 3;
    if (level == 1)
        return imageOperator(rgb.size(), components, "/ASCIIHexDecode filter") + hexLines(samples);
    if (level == 2)
        return imageOperator(rgb.size(), components, "/ASCII85Decode filter /RunLengthDecode filter")
               + ascii85(runLength(samples)) + '\n';
    // qCompress puts the length before the zlib stream, which is what the Flate filter reads.
    const QByteArray flate = qCompress(samples, 6).mid(4);
    return imageOperator(rgb.size(), components, "/ASCII85Decode filter /FlateDecode filter") + ascii85(flate) + '\n';
}

QByteArray PostScriptImage::ascii85(const QByteArray& data)
{
    QByteArray out;
    out.reserve(data.size() * 5 / 4 + data.size() / LineLength + 8);
    int column = 0;
    auto put = [&out, &column](char c) {
        out.append(c);
        if (++column >= LineLength) {
            out.append('\n');
            column = 0;
        }
    };
    const qsizetype n = data.size();
    for (qsizetype i = 0; i < n; i += 4) {
        const qsizetype count = std::min<qsizetype>(4, n - i);
        quint32 word = 0;
        for (qsizetype k = 0; k < 4; ++k)
            word = (word << 8) | (k < count ? static_cast<unsigned char>(data[i + k]) : 0u);
        // Only a full group may shorten to 'z', which decodes to four bytes; two zero bytes at the
        // end become "!!!".
        if (word == 0 && count == 4) {
            put('z');
            continue;
        }
        char digits[5];
        // Remainders yield the last digit first, so the array is filled backwards.
        for (int k = 4; k >= 0; --k) {
            digits[k] = char('!' + word % 85);
            word /= 85;
        }
        // A group of count bytes needs count + 1 digits; the decoder infers the missing bytes.
        for (qsizetype k = 0; k <= count; ++k)
            put(digits[k]);
    }
    // The end mark stays on one line: a break inside it would be read as white space before the '>'.
    if (column >= LineLength - 1)
        out.append('\n');
    out.append("~>");
    return out;
}

// A length byte of 129 to 255 repeats the next byte 257 - length times, 0 to 127 copies length + 1
// bytes, and 128 ends the data: "aaab" becomes 254 'a' 0 'b' 128.
QByteArray PostScriptImage::runLength(const QByteArray& data)
{
    QByteArray out;
    const qsizetype n = data.size();
    qsizetype i = 0;
    while (i < n) {
        qsizetype run = 1;
        while (i + run < n && run < 128 && data[i + run] == data[i])
            ++run;
        if (run >= 2) {
            out.append(char(257 - run));
            out.append(data[i]);
            i += run;
            continue;
        }
        // A literal stretch up to the next pair of equal bytes.
        qsizetype length = 1;
        while (i + length < n && length < 128 && !(i + length + 1 < n && data[i + length] == data[i + length + 1]))
            ++length;
        out.append(char(length - 1));
        out.append(data.mid(i, length));
        i += length;
    }
    out.append(char(128));
    return out;
}

// Walks the segments up to the first frame header; size is written only when one is found.
int PostScriptImage::jpegComponents(const QByteArray& jpeg, QSize* size)
{
    const auto byte = [&jpeg](qsizetype i) { return static_cast<unsigned char>(jpeg[i]); };
    if (jpeg.size() < 4 || byte(0) != 0xff || byte(1) != 0xd8)
        return 0;
    qsizetype i = 2;
    while (i + 4 <= jpeg.size()) {
        if (byte(i) != 0xff)
            return 0;
        const unsigned char marker = byte(i + 1);
        // Markers may be preceded by extra 0xff fill bytes.
        if (marker == 0xff) {
            ++i;
            continue;
        }
        // The length counts its own two bytes but not the marker, hence the 2 added when stepping
        // on.
        const qsizetype length = (qsizetype(byte(i + 2)) << 8) | byte(i + 3);
        if (length < 2 || i + 2 + length > jpeg.size())
            return 0;
        // Baseline, extended and progressive Huffman frames; the others (lossless, arithmetic) are refused.
        if (marker == 0xc0 || marker == 0xc1 || marker == 0xc2) {
            // Eight bytes reach just past the component count at i + 9.
            if (length < 8)
                return 0;
            *size = QSize((int(byte(i + 7)) << 8) | byte(i + 8), (int(byte(i + 5)) << 8) | byte(i + 6));
            return byte(i + 9);
        }
        // Scan data or the end of the image came before any accepted frame.
        if (marker == 0xda || marker == 0xd9)
            return 0;
        i += 2 + length;
    }
    return 0;
}
