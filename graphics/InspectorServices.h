#pragma once
#include "platform/foundation/Geometry.h"
#include <QList>
#include <QString>

class Object;
class Graphic;
class GraphicView;
class TextView;

// The size-and-location (or scale-and-rotation) inspector while it is showing: it shows a rectangle.
class InspectorNudger {
public:
    virtual ~InspectorNudger() = default;
    // Shows the rectangle's width, height, x and its top edge measured down from the top of the page, each
    // in the application's length unit.
    virtual void loadBounds(const NSRect& rect) = 0;
};

// What the graphic model, the pages and the application ask of the inspector panel's controller. The
// inspector subsystem implements it and the application answers it as its inspector; inspectors
// themselves are opaque objects here (not owned).
class InspectorServices {
public:
    virtual ~InspectorServices() = default;

    virtual void orderFront() = 0;
    virtual void makeKeyAndOrderFront() = 0;

    // A graphic made with a tool takes the current panel settings (not for effect graphics).
    virtual void initializeGraphic(Graphic* graphic) = 0;
    // A newly made graphic turned out valid.
    virtual void graphicComplete(Graphic* graphic) = 0;

    virtual void loadInspectors(const QList<Graphic*>& selection, GraphicView* view) = 0;
    virtual void loadInspector(Object* inspector) = 0;
    virtual void loadGraphic(Graphic* graphic) = 0;
    virtual void loadViewInspectorForView(GraphicView* view) = 0;
    virtual void updateGridInspectorForView(GraphicView* view) = 0;
    virtual void loadGridInspectorForView(GraphicView* view) = 0;
    virtual void loadAlignInspector(GraphicView* view) = 0;
    virtual void loadNudgeInspector(const QList<Graphic*>& selection, GraphicView* view) = 0;
    virtual void loadFillInspector(GraphicView* view) = 0;
    virtual void loadHtmlInspector() = 0;
    // The selection of the text being edited changed: while the panel shows, the text link inspector
    // shows the link at it.
    virtual void showTextLink(TextView*) {}
    virtual void loadTransferInspector() = 0;
    virtual void loadScreenInspector() = 0;
    // The showing size-and-location or scale-and-rotation inspector, else null.
    virtual InspectorNudger* nudger() = 0;
    virtual void flushInspectors() = 0;
    virtual void shouldLoadViewInspectorNextTime() = 0;
    virtual void resetDefaultsAndDisplay(bool redisplay) = 0;
    // Makes a text effect in the view from the text and the mode named by userData; NO for a null one.
    virtual bool createNewTextEffect(const QString& userData, const QString& text, GraphicView* view) = 0;

    // The inspectors, each made on first request.
    virtual Object* sizeLocInspector() = 0;
    virtual Object* graphicInspector() = 0;
    virtual Object* graphicInspector2() = 0;
    virtual Object* boxGraphicInspector() = 0;
    virtual Object* textInspector() = 0;
    virtual Object* addressInspector() = 0;
    virtual Object* dateInspector() = 0;
    virtual Object* tiffInspector() = 0;
    virtual Object* epsInspector() = 0;
    // The inspector of a path's line and fill.
    virtual Object* lineInspector() { return graphicInspector2(); }
    // The inspector of arcs, made on first request; null where there is none.
    virtual Object* arcInspector() { return nullptr; }

    // Whether the inspector can show the graphic; NO for a null inspector.
    virtual bool applies(Object* inspector, Graphic* graphic) = 0;
};
