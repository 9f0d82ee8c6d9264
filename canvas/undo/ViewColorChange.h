/*
 * Declares an undo record with a page and two colours; both save methods have to run before undo
 * and redo can set the right one.
 */
#pragma once
#include "canvas/undo/Change.h"
#include "platform/appkit/Color.h"

class GraphicViewVorlanDesign;

// A change of a page's background colour.
class ViewColorChange : public Change {
    QUILLO_CLASS(ViewColorChange)
public:
    explicit ViewColorChange(GraphicViewVorlanDesign* view) : graphicView_(view) {}

    QString changeName() const override { return localizedOperationName(QStringLiteral("Page Color")); }
    void saveBeforeChange() override;
    void saveAfterChange() override;
    void undoChange() override;
    void redoChange() override;

private:
    void apply(const Ref<Color>& color);

    // A plain pointer that does not keep the page alive: the page has to outlive this record.
    GraphicViewVorlanDesign* graphicView_;
    Ref<Color> oldGray_;
    Ref<Color> newGray_;
};
