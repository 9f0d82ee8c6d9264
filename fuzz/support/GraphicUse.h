#pragma once
// What the fuzz targets of graphic readers share: the offscreen application that faces and images
// need, and drawing a graphic read as the program does, on a page image and as it prints.
#include "graphics/Graphic.h"
#include "platform/dps/RasterDrawContext.h"
#include "platform/dps/RecordingDrawContext.h"
#include <QGuiApplication>
#include <QImage>

// Faces load through QRawFont and images through Qt's plugins, which need a QGuiApplication.
inline void startOffscreenGui(const char* program)
{
    static int argc = 1;
    static char* argv[] = {const_cast<char*>(program), nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}

inline void drawOnPageAndInPrint(Graphic& g)
{
    g.getReadyToDisplay();
    {
        QImage image(96, 96, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        RasterDrawContext page(image, RasterDrawContext::imageBaseMatrix(image));
        DrawContext::Focus focus(page);
        g.draw(NSRect());
    }
    RecordingDrawContext printing(false);
    DrawContext::Focus focus(printing);
    g.draw(NSRect());
}
