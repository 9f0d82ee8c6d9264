#pragma once
// KnobFakePageView: the page a graphic's create or resize loop runs against in a test without a window;
// pair it with ScriptedEvents for the input. It records what the loop asked of the page.
#include "graphics/Graphic.h"
#include "graphics/PageViewServices.h"
#include "graphics/VDRect.h"
#include "platform/appkit/events/EventClock.h"
#include <QStringList>
#include <vector>

// A page without a window for the tracking loops: base coordinates map to page coordinates through the
// scroll offset, which is the origin of the visible rectangle, so that scrolling makes the same mouse
// location a new page point, as it does on screen. It records what the loop asks of it.
class KnobFakePageView : public PageViewServices {
public:
    struct Conversion {
        double time;
        NSPoint base;
    };

    NSRect visible = NSMakeRect(0, 0, 200, 200);
    bool scrollable = false;
    float spacing = 8;
    // The graphic under test, to see its state when the loop calls back.
    const Graphic* graphic = nullptr;

    mutable std::vector<Conversion> conversions;
    std::vector<NSPoint> scrolledTo;
    std::vector<NSRect> rulerRects;
    QStringList calls;
    int drawStatusInDrawRect = -1;
    int focusDepth = 0;

    Window* window() const override { return nullptr; }
    NSPoint convertPointFromBase(NSPoint p) const override
    {
        conversions.push_back({EventClock::shared().now(), p});
        return NSMakePoint(p.x + visible.origin.x, p.y + visible.origin.y);
    }
    float gridSpacing() const override { return spacing; }
    NSPoint gridOrGuide(NSPoint p) override { return p; }
    NSPoint grid(NSPoint p) const override { return p; }
    void deselectAll(Object*) override { calls << QStringLiteral("deselectAll"); }
    void insertGraphic(Graphic*) override { calls << QStringLiteral("insertGraphic"); }
    void cache(const NSRect&, bool updateLinks) override
    {
        calls << QStringLiteral("cache %1 %2 %3").arg(updateLinks ? "links" : "nolinks")
                      .arg(graphic && graphic->isActive() ? "active" : "inactive")
                      .arg(graphic && graphic->isSelected() ? "selected" : "unselected");
    }
    void drawRect(NSRect) override
    {
        drawStatusInDrawRect = Graphic::DrawStatus;
        calls << QStringLiteral("drawRect");
    }
    void display() override { calls << QStringLiteral("display"); }
    void updateTrackedLinks(const NSRect&) override { calls << QStringLiteral("updateTrackedLinks"); }
    bool canScroll() const override { return scrollable; }
    void scrollPointToVisible(NSPoint p) override
    {
        scrolledTo.push_back(p);
        if (p.x > NSMaxX(visible)) visible.origin.x = p.x - visible.size.width;
        if (p.x < NSMinX(visible)) visible.origin.x = p.x;
        if (p.y > NSMaxY(visible)) visible.origin.y = p.y - visible.size.height;
        if (p.y < NSMinY(visible)) visible.origin.y = p.y;
    }
    void updateRulers(VDRect* rect) override
    {
        if (rect)
            rulerRects.push_back(rect->rect());
    }
    void lockFocus() override { ++focusDepth; }
    void unlockFocus() override { --focusDepth; }
};
