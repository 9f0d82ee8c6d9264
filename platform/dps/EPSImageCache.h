#pragma once
#include "platform/dps/GhostscriptRunner.h"
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

// EPS images rendered by Ghostscript once per scale and kept for the next draw. An image covers the
// EPS bounding box at the scale (device pixels per point), rounded up to whole pixels, and is
// transparent where the EPS paints nothing. Images are kept within a byte budget, dropping the least
// recently used first; a file that cannot be rendered is remembered with its error, so it is not run
// again at every draw.
class EPSImageCache {
public:
    struct Rendering {
        QImage image;  // null when the EPS could not be rendered
        QString error;
    };

    // `runner` gives the limits and the anti-aliasing; the device, resolution and page are the cache's.
    explicit EPSImageCache(qint64 budgetBytes = qint64(64) << 20, GhostscriptRunner::Options runner = {});

    Rendering image(const QByteArray& eps, double scale);

    qint64 bytes() const { return bytes_; }
    int renderings() const { return renderings_; } // how many times Ghostscript ran
    void clear();

    static constexpr int maximumSide = 16384; // pixels of an image's width or height

private:
    struct Entry {
        QByteArray eps;
        size_t hash;
        double scale;
        Rendering rendering;
        quint64 lastUse;
    };

    Rendering render(const QByteArray& eps, double scale);
    void keep(Entry entry);

    qint64 budget_;
    GhostscriptRunner::Options runner_;
    QList<Entry> entries_;
    qint64 bytes_ = 0;
    quint64 clock_ = 0;
    int renderings_ = 0;
};
