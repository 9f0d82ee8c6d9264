#pragma once
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

// The pages an interpreter writes one after another into a pipe, read as the bytes arrive. Every
// page must have the size asked for; a header that does not parse, a page of another size, a page
// past the limit or bytes after the last complete page stop the stream with an error, so nothing is
// decoded beyond what the size asked for allows.
class RasterStream {
public:
    enum class Encoding {
        RGB,  // binary portable pixmaps ("P6", maximum value 255), read as opaque RGB32
        Gray, // binary portable graymaps ("P5", maximum value 255), read as Grayscale8
        PNG,  // PNG files with alpha, read as ARGB32
    };

    RasterStream(Encoding encoding, QSize pageSize, int maximumPages);

    // Takes the next bytes; false once the stream is refused (error() says why).
    bool append(const char* bytes, qint64 count);
    // Ends the stream; false when it ends inside a page.
    bool finish();

    const QString& error() const { return error_; }
    bool pastPageLimit() const { return pastPageLimit_; }
    const QList<QImage>& pages() const { return pages_; }
    QList<QImage> takePages();

private:
    bool fail(const QString& reason);
    qint64 appendToNetpbm(const char* bytes, qint64 count);
    bool parseNetpbmHeader();
    qint64 appendPixels(const char* bytes, qint64 count);
    qint64 appendToPNG(const char* bytes, qint64 count);
    qint64 pngLimit() const;
    bool checkPNGChunks();
    bool decodePNG();
    bool startPage();
    void endPage(QImage page);

    Encoding encoding_;
    QSize pageSize_;
    int maximumPages_;
    QList<QImage> pages_;
    QString error_;
    bool pastPageLimit_ = false;

    bool inPage_ = false;
    QByteArray pending_;     // a header or a PNG file being gathered
    qint64 pngChecked_ = 0;  // bytes of pending_ whose chunks have been checked
    bool pngEnded_ = false;
    QImage image_;           // the page whose pixels are arriving
    QByteArray row_;
    int rowFill_ = 0;
    int rowsDone_ = 0;
};
