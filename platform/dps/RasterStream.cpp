/*
 * Cuts a byte stream into page images as it arrives, however the bytes are split between calls.
 * append() hands them to the Netpbm or the PNG path, which returns how many it used, or -1 after
 * fail(); what is left goes round again and starts the next page. Both paths gather in pending_:
 * Netpbm only until its header is parsed, after which pixels go into image_, PNG until the whole
 * file is there to decode. endPage() stores the page and clears the state for the next one. The
 * first error is kept and stops further input.
 */
#include "platform/dps/RasterStream.h"
#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <cstring>
#include <utility>

namespace {

// The most bytes a header may gather, comments included, so a comment that never ends cannot make
// pending_ grow without bound.
const qint64 netpbmHeaderLimit = 1024;

// Incomplete means that the bytes so far may still become a valid header, so the caller waits for
// more.
enum class Parse { Incomplete, Bad, Done };

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// "P<magic>", then width, height and maximum value, each after white space or comments, then one
// white-space byte. `length` is the header's size once it is complete.
Parse parseNetpbm(const QByteArray& bytes, char magic, int values[3], qint64& length)
{
    const qint64 size = bytes.size();
    // Tests whichever of the two magic bytes have arrived, so a wrong stream is refused without
    // waiting for a whole header.
    if ((size >= 1 && bytes[0] != 'P') || (size >= 2 && bytes[1] != magic))
        return Parse::Bad;
    qint64 pos = 2;
    for (int k = 0; k < 3; ++k) {
        bool separated = false;
        for (;;) {
            if (pos >= size)
                return Parse::Incomplete;
            if (isSpace(bytes[pos])) {
                ++pos;
            } else if (bytes[pos] == '#') {
                qint64 end = bytes.indexOf('\n', pos);
                if (end < 0)
                    return Parse::Incomplete;
                pos = end + 1;
            } else {
                break;
            }
            separated = true;
        }
        qint64 start = pos;
        while (pos < size && bytes[pos] >= '0' && bytes[pos] <= '9')
            ++pos;
        // A number that touches the end of the bytes may go on in the next ones: "64" may be the
        // start of "640". Past this test bytes[pos] exists, which the checks below rely on.
        if (pos >= size)
            return Parse::Incomplete;
        // Six digits at most keep the value below 1,000,000, so toInt() cannot overflow.
        // `separated` refuses a number that directly follows the magic or a comment-free "P6640".
        if (!separated || pos == start || pos - start > 6)
            return Parse::Bad;
        values[k] = bytes.mid(start, pos - start).toInt();
    }
    // Just one white-space byte ends the header; the byte after it is a pixel even if it looks
    // like a space. "P6\n640 480\n255\n" gives a length of 15.
    if (!isSpace(bytes[pos]))
        return Parse::Bad;
    length = pos + 1;
    return Parse::Done;
}

// Goes through unsigned char because a plain char above 0x7f may be negative and would spread its
// sign over the higher bytes.
quint32 bigEndian32(const char* p)
{
    auto b = reinterpret_cast<const unsigned char*>(p);
    return quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | quint32(b[3]);
}

QString sizeText(QSize size)
{
    return QStringLiteral("%1 x %2").arg(size.width()).arg(size.height());
}

} // namespace

RasterStream::RasterStream(Encoding encoding, QSize pageSize, int maximumPages)
    : encoding_(encoding), pageSize_(pageSize), maximumPages_(maximumPages)
{
}

// Keeps the first reason and drops the unfinished page; pages already complete stay in pages_.
// Returns false so that callers can return its result directly.
bool RasterStream::fail(const QString& reason)
{
    if (error_.isEmpty())
        error_ = reason;
    image_ = QImage();
    pending_.clear();
    return false;
}

bool RasterStream::append(const char* bytes, qint64 count)
{
    while (error_.isEmpty() && count > 0) {
        qint64 used = encoding_ == Encoding::PNG ? appendToPNG(bytes, count) : appendToNetpbm(bytes, count);
        if (used < 0)
            break;
        bytes += used;
        count -= used;
    }
    return error_.isEmpty();
}

bool RasterStream::finish()
{
    // inPage_ is set by the first byte of a page, so a stream that ends between pages, or is
    // empty, ends without an error.
    if (inPage_)
        fail(QStringLiteral("the output ends inside a page"));
    return error_.isEmpty();
}

QList<QImage> RasterStream::takePages()
{
    // Leaves pages_ empty. startPage() compares the limit with the pages still held, so taking
    // them makes room again.
    return std::exchange(pages_, {});
}

bool RasterStream::startPage()
{
    // Runs when the first byte of a page arrives, so bytes after the last allowed page are refused
    // without being parsed.
    if (pages_.size() >= maximumPages_) {
        pastPageLimit_ = true;
        return fail(QStringLiteral("more than %1 pages").arg(maximumPages_));
    }
    inPage_ = true;
    return true;
}

void RasterStream::endPage(QImage page)
{
    pages_.append(std::move(page));
    inPage_ = false;
    // A null image_ is what tells appendToNetpbm() to expect a header next.
    image_ = QImage();
    pending_.clear();
}

// Netpbm ----------------------------------------------------------------------------------------

qint64 RasterStream::appendToNetpbm(const char* bytes, qint64 count)
{
    if (!image_.isNull())
        return appendPixels(bytes, count);
    if (!inPage_ && !startPage())
        return -1;
    qint64 before = pending_.size();
    qint64 taken = std::min(count, netpbmHeaderLimit - before);
    pending_.append(bytes, taken);
    if (!parseNetpbmHeader())
        return -1;
    if (image_.isNull()) {
        if (pending_.size() >= netpbmHeaderLimit) {
            fail(QStringLiteral("a page header is too long"));
            return -1;
        }
        return taken;
    }
    // parseNetpbmHeader() has cut pending_ to the header. With 10 bytes held before and a header
    // of 15, 5 of the new bytes are used and the rest return to append() as pixels.
    qint64 used = pending_.size() - before;
    pending_.clear();
    return used;
}

// Makes the page image once the header is complete; false when the header is refused.
bool RasterStream::parseNetpbmHeader()
{
    int values[3] = {0, 0, 0};
    qint64 length = 0;
    Parse parse = parseNetpbm(pending_, encoding_ == Encoding::RGB ? '6' : '5', values, length);
    if (parse == Parse::Bad)
        return fail(QStringLiteral("a page does not start with a valid header"));
    if (parse == Parse::Incomplete)
        return true;
    QSize size(values[0], values[1]);
    // Compared before the image is made, so the stream cannot choose how much memory is allocated.
    if (size != pageSize_)
        return fail(QStringLiteral("a page of %1 pixels where %2 were asked for").arg(sizeText(size), sizeText(pageSize_)));
    if (values[2] != 255)
        return fail(QStringLiteral("a page with a maximum value of %1").arg(values[2]));
    image_ = QImage(pageSize_, encoding_ == Encoding::RGB ? QImage::Format_RGB32 : QImage::Format_Grayscale8);
    if (image_.isNull())
        return fail(QStringLiteral("no memory for a page of %1 pixels").arg(sizeText(pageSize_)));
    pending_.truncate(length);
    row_.resize(encoding_ == Encoding::RGB ? 3 * pageSize_.width() : pageSize_.width());
    rowFill_ = 0;
    rowsDone_ = 0;
    return true;
}

qint64 RasterStream::appendPixels(const char* bytes, qint64 count)
{
    const int rowBytes = int(row_.size());
    qint64 used = 0;
    while (used < count && rowsDone_ < pageSize_.height()) {
        const char* row = bytes + used;
        // Whole rows are read straight from the caller's bytes; only a row split between calls
        // passes through row_. With rows of 300 bytes, a call with 750 converts two and keeps 150,
        // and the next call first takes the missing 150.
        if (rowFill_ > 0 || count - used < rowBytes) {
            int take = int(std::min<qint64>(rowBytes - rowFill_, count - used));
            std::memcpy(row_.data() + rowFill_, bytes + used, size_t(take));
            rowFill_ += take;
            used += take;
            if (rowFill_ < rowBytes)
                break;
            row = row_.constData();
            rowFill_ = 0;
        } else {
            used += rowBytes;
        }
        uchar* line = image_.scanLine(rowsDone_++);
        if (encoding_ == Encoding::Gray) {
            // Copied row by row because QImage pads its lines to four bytes: a gray row of 10
            // pixels fills 10 bytes of a 12-byte line.
            std::memcpy(line, row, size_t(rowBytes));
        } else {
            auto pixels = reinterpret_cast<QRgb*>(line);
            auto in = reinterpret_cast<const uchar*>(row);
            for (int x = 0; x < pageSize_.width(); ++x, in += 3)
                pixels[x] = qRgb(in[0], in[1], in[2]);
        }
    }
    if (rowsDone_ == pageSize_.height())
        endPage(image_);
    return used;
}

// PNG -------------------------------------------------------------------------------------------

qint64 RasterStream::appendToPNG(const char* bytes, qint64 count)
{
    if (!inPage_) {
        if (!startPage())
            return -1;
        pngChecked_ = 0;
        pngEnded_ = false;
    }
    const qint64 limit = pngLimit();
    qint64 before = pending_.size();
    qint64 taken = std::min(count, limit - before);
    pending_.append(bytes, taken);
    if (!checkPNGChunks())
        return -1;
    if (!pngEnded_) {
        if (pending_.size() >= limit) {
            fail(QStringLiteral("a page is larger than its size allows"));
            return -1;
        }
        return taken;
    }
    // Bytes after the end chunk belong to the next page. They are cut from pending_ and not
    // counted as used, so append() offers them again.
    qint64 used = pngChecked_ - before;
    pending_.truncate(pngChecked_);
    if (!decodePNG())
        return -1;
    return used;
}

// A PNG file of the page's size is never much larger than its raw pixels.
qint64 RasterStream::pngLimit() const
{
    // Raw size is four bytes a pixel and one filter byte a row. For 100 x 100 that is 40,100
    // bytes, so the limit is 80,200 plus 1,048,576.
    const qint64 raw = qint64(pageSize_.height()) * (1 + 4 * qint64(pageSize_.width()));
    return 2 * raw + (qint64(1) << 20);
}

// Walks the chunks gathered so far, up to the end of the file; the first must give the page size.
bool RasterStream::checkPNGChunks()
{
    static const char signature[] = "\x89PNG\r\n\x1a\n";
    const qint64 size = pending_.size();
    if (pngChecked_ == 0) {
        // Compares only as much of the signature as has arrived, so a wrong first byte is refused
        // at once.
        if (std::memcmp(pending_.constData(), signature, size_t(std::min<qint64>(size, 8))) != 0)
            return fail(QStringLiteral("a page is not a PNG file"));
        if (size < 8)
            return true;
        pngChecked_ = 8;
    }
    while (!pngEnded_ && size - pngChecked_ >= 8) {
        const char* chunk = pending_.constData() + pngChecked_;
        quint32 length = bigEndian32(chunk);
        QByteArray type(chunk + 4, 4);
        if (length > 0x7fffffffu)
            return fail(QStringLiteral("a PNG chunk is too long"));
        if (pngChecked_ == 8) {
            if (type != "IHDR" || length != 13)
                return fail(QStringLiteral("a PNG file does not start with its header"));
            // Length, type, width and height take four bytes each; the size can be checked before
            // the rest of the chunk arrives.
            if (size - pngChecked_ < 16)
                return true;
            QSize pageSize(int(bigEndian32(chunk + 8) & 0x7fffffff), int(bigEndian32(chunk + 12) & 0x7fffffff));
            if (pageSize != pageSize_)
                return fail(QStringLiteral("a page of %1 pixels where %2 were asked for").arg(sizeText(pageSize), sizeText(pageSize_)));
        }
        // The 12 bytes are the length, type and checksum around the data, so the header chunk ends
        // at 8 + 12 + 13 = 33. The limit is tested on the declared length, before the data is
        // gathered.
        qint64 end = pngChecked_ + 12 + qint64(length);
        if (end > pngLimit())
            return fail(QStringLiteral("a page is larger than its size allows"));
        // pngChecked_ stays at the start of an unfinished chunk, which is read again when more
        // bytes come.
        if (end > size)
            return true;
        pngChecked_ = end;
        pngEnded_ = type == "IEND";
    }
    return true;
}

bool RasterStream::decodePNG()
{
    QBuffer buffer(&pending_);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    const qint64 bytes = 4 * qint64(pageSize_.width()) * pageSize_.height();
    // The limit is in megabytes and Qt takes 0 as no limit. The added one rounds up and keeps
    // small pages from giving 0: 100 x 100 is 40,000 bytes, which shifts to 0 and becomes 1.
    reader.setAllocationLimit(int(bytes >> 20) + 1);
    QImage page;
    if (reader.size() != pageSize_ || !reader.read(&page) || page.size() != pageSize_)
        return fail(QStringLiteral("a page cannot be decoded: %1").arg(reader.errorString()));
    // The reader picks a format to suit the file, such as an indexed one for a palette, while
    // callers expect ARGB32.
    if (page.format() != QImage::Format_ARGB32)
        page.convertTo(QImage::Format_ARGB32);
    endPage(std::move(page));
    return true;
}
