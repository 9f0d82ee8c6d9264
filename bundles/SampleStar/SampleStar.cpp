// A sample drawing tool delivered as a tool bundle: a five-pointed star filling its bounds.
#include "app/tools/ToolBundleEntry.h"
#include "graphics/Graphic.h"
#include "platform/dps/DrawContext.h"
#include <QPainter>
#include <QPainterPath>
#include <cmath>

// The registered class name and the protocol version can be changed at build time, so that one source
// gives the several distinct bundles the tool manager's tests load.
#ifndef SAMPLE_TOOL_NAME
#define SAMPLE_TOOL_NAME "SampleStar"
#endif
#ifndef SAMPLE_TOOL_ABI
#define SAMPLE_TOOL_ABI QuilloToolBundleAbiVersion
#endif

namespace {

// The star's ten corners in a box, alternating outer and inner points, starting at the top.
std::vector<QPointF> starCorners(double x, double y, double width, double height)
{
    std::vector<QPointF> corners;
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 ? 0.38 : 1.0;
        const double angle = M_PI / 2 + i * M_PI / 5;
        corners.emplace_back(x + width / 2 * (1 + radius * std::cos(angle)), y + height / 2 * (1 + radius * std::sin(angle)));
    }
    return corners;
}

} // namespace

class SampleStar : public Graphic {
    QUILLO_CLASS(SampleStar)
public:
    using Graphic::draw;
    bool draw() override
    {
        DrawContext* context = DrawContext::current();
        if (!context || bounds_.size.width < 1 || bounds_.size.height < 1)
            return false;
        const auto corners = starCorners(bounds_.origin.x, bounds_.origin.y, bounds_.size.width, bounds_.size.height);
        context->moveto(corners[0].x(), corners[0].y());
        for (size_t i = 1; i < corners.size(); ++i)
            context->lineto(corners[i].x(), corners[i].y());
        context->closepath();
        isFilled() ? context->fill() : context->stroke();
        return true;
    }

    static QImage image()
    {
        QImage picture(32, 32, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // The image's rows run downwards, so the star is drawn with its point up by flipping y.
        const auto corners = starCorners(4, 4, 24, 24);
        path.moveTo(corners[0].x(), 32 - corners[0].y());
        for (size_t i = 1; i < corners.size(); ++i)
            path.lineTo(corners[i].x(), 32 - corners[i].y());
        path.closeSubpath();
        painter.setPen(QPen(Qt::black, 1.5));
        painter.setBrush(Qt::white);
        painter.drawPath(path);
        return picture;
    }
};

// Made when the entry runs rather than when the library loads.
Class& SampleStar::staticClass()
{
    static Class record(QStringLiteral(SAMPLE_TOOL_NAME), &Graphic::staticClass(),
                        [] { return Ref<Object>(new SampleStar()); });
    return record;
}

QUILLO_TOOL_BUNDLE_EXPORT const int quilloToolBundleAbi = SAMPLE_TOOL_ABI;

QUILLO_TOOL_BUNDLE_EXPORT int quilloToolBundleEntry(int abiVersion, QuilloToolBundleRegistration* registration)
{
    if (abiVersion != SAMPLE_TOOL_ABI || !registration)
        return QuilloToolBundleWrongVersion;
    // The registry refuses a second class of the same name.
    try {
        Class& record = SampleStar::staticClass();
        record.setArchivable(true);
        registration->toolClass = &record;
        registration->image = SampleStar::image();
    } catch (...) {
        return QuilloToolBundleNameTaken;
    }
    return QuilloToolBundleLoaded;
}
