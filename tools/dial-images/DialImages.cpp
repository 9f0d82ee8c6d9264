// Draws the dial face and the ball of the rotation dial and writes them as TIFF files into a folder:
//   dial-images <folder>
#include "program/ProgramInstall.h"
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QRadialGradient>
#include <cmath>
#include <cstdio>

namespace {

// The face's radii are worked out from half this size: 31 for the rim, 26 for the inner ring, 23
// for the outer ends of the ticks.
constexpr int FaceSize = 64;
constexpr int BallSize = 12;

// Paints from back to front, since later strokes cover earlier ones: shaded disc, inner ring,
// ticks, hub.
QImage dialFace()
{
    QImage image(FaceSize, FaceSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels; clearing them keeps the corners outside the disc
    // transparent.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(FaceSize / 2.0, FaceSize / 2.0);
    // The light spot lies at (24, 24), up and left of the centre (32, 32), as y grows downwards.
    QRadialGradient shade(centre - QPointF(8, 8), FaceSize * 0.7);
    shade.setColorAt(0, QColor(236, 236, 236));
    shade.setColorAt(1, QColor(150, 150, 150));
    p.setBrush(shade);
    p.setPen(QPen(QColor(70, 70, 70), 1));
    p.drawEllipse(centre, FaceSize / 2.0 - 1, FaceSize / 2.0 - 1);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(110, 110, 110), 1));
    p.drawEllipse(centre, FaceSize / 2.0 - 6, FaceSize / 2.0 - 6);
    for (int degrees = 0; degrees < 360; degrees += 30) {
        const double a = degrees * M_PI / 180;
        // The four ticks at multiples of 90 run from radius 16 to 23 and are 2 wide; the other
        // eight run from 19 to 23.
        const double inner = degrees % 90 == 0 ? FaceSize / 2.0 - 16 : FaceSize / 2.0 - 13;
        const double outer = FaceSize / 2.0 - 9;
        p.setPen(QPen(QColor(60, 60, 60), degrees % 90 == 0 ? 2 : 1));
        // The sine is negated because y grows downwards: at 90 degrees the tick goes from (32, 16)
        // to (32, 9), straight up.
        p.drawLine(centre + QPointF(std::cos(a) * inner, -std::sin(a) * inner),
                   centre + QPointF(std::cos(a) * outer, -std::sin(a) * outer));
    }
    p.setBrush(QColor(60, 60, 60));
    p.setPen(Qt::NoPen);
    p.drawEllipse(centre, 2, 2);
    return image;
}

QImage ball()
{
    QImage image(BallSize, BallSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient shade(QPointF(4, 4), BallSize * 0.8);
    shade.setColorAt(0, QColor(255, 255, 255));
    shade.setColorAt(0.3, QColor(90, 110, 200));
    shade.setColorAt(1, QColor(20, 30, 90));
    p.setBrush(shade);
    p.setPen(QPen(QColor(10, 10, 40), 0.8));
    // The half-pixel inset leaves room for the outline: an edge at 0.5 with a 0.8 pen reaches out
    // to 0.1, still inside the image.
    p.drawEllipse(QRectF(0.5, 0.5, BallSize - 1, BallSize - 1));
    return image;
}

bool write(const QImage& image, const QString& path)
{
    // The format is named outright rather than taken from the suffix. Without Qt's TIFF plugin the
    // write fails and errorString() gives the reason.
    QImageWriter writer(path, "tiff");
    if (writer.write(image)) return true;
    std::fprintf(stderr, "Can't write %s: %s\n", qPrintable(path), qPrintable(writer.errorString()));
    return false;
}

}

int main(int argc, char** argv)
{
    ProgramInstall::installLibraries();
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: dial-images <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // If the face can't be written, the ball is not tried.
    const bool ok = write(dialFace(), folder.filePath(QStringLiteral("RotationBitMap.tiff"))) &&
                    write(ball(), folder.filePath(QStringLiteral("RotSliderBall.tiff")));
    return ok ? 0 : 1;
}
