#pragma once
#include "platform/foundation/Ref.h"
#include <QList>
#include <QString>

class AttributeValue;
class Graphic;
class GraphicView;

// Small ways of putting graphics on a drawing page besides inserting them in front, and of sending an
// attribute message to all of its graphics.
class PageInsertion {
public:
    using GraphicList = QList<Ref<Graphic>>;

    explicit PageInsertion(GraphicView& page) : page_(page) {}

    // In front of the others, deselected; nothing is drawn.
    void insertGraphicAndDeselect(Graphic* graphic);
    // Behind the others (and last in the selection when it is selected), drawn.
    void insertGraphicAtBottom(Graphic* graphic);
    // Sends the attribute message, with the argument when it takes one, to every graphic that answers
    // it, from the back to the front.
    void glistTryToPerform(const QString& selector, const AttributeValue& argument);
    // Places a non-empty list of graphics read from a file at the page's origin, several as one group,
    // as one undoable creation, and marks the document edited.
    void readNewImageList(const GraphicList& graphics);

private:
    GraphicView& page_;
};
