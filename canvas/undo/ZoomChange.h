/*
 * Declares an undo record of a page's zoom that needs only saveBeforeChange, since undoChange
 * reads the zoom for redo just before it restores the old one.
 */
#pragma once
#include "canvas/undo/Change.h"

class GraphicViewVorlanDesign;

// A change of a page's zoom.
class ZoomChange : public Change {
    QUILLO_CLASS(ZoomChange)
public:
    explicit ZoomChange(GraphicViewVorlanDesign* view) : graphicView_(view) {}

    QString changeName() const override { return localizedOperationName(QStringLiteral("Zoom")); }
    void saveBeforeChange() override;
    void undoChange() override;
    void redoChange() override;
    float oldZoom() const { return oldZoom_; }
    float newZoom() const { return newZoom_; }

private:
    void apply(float zoom);

    GraphicViewVorlanDesign* graphicView_;
    float oldZoom_ = 1;
    // Holds no zoom read from the page until the first undo.
    float newZoom_ = 1;
};
