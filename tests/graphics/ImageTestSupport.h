#pragma once
#include "graphics/pictures/Image.h"
#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

// Qt's image plugins (TIFF, GIF) load through the application object.
inline void ensureImageApp()
{
    static int argc = 1;
    static char name[] = "test_images";
    static char* argv[] = {name, nullptr};
    if (!QGuiApplication::instance())
        new QGuiApplication(argc, argv);
}

// A picture of w x h pixels: the left half red, the right half blue, the top row green, so that
// flips and turns show.
inline QImage testPicture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, w / 2, h, Qt::red);
    painter.fillRect(w / 2, 0, w - w / 2, h, Qt::blue);
    painter.fillRect(0, 0, w, 1, Qt::green);
    return image;
}

inline QByteArray encodedPicture(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

inline Ref<Image> imageOf(const QByteArray& data)
{
    Ref<Image> image = Graphic::make<Image>();
    return image->initWithData(data) ? image : nullptr;
}

inline Ref<Image> pngImage(int w, int h)
{
    return imageOf(encodedPicture(testPicture(w, h), "png"));
}

// A 40 x 20 point EPS: a black square in its left half.
inline const QByteArray squareEPS = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 10 10 50 30\n%%EndComments\n"
                                    "0 setgray 10 10 20 20 rectfill\n%%EOF\n";
