#pragma once
#include "platform/foundation/Ref.h"
#include <QList>

class Graphic;
class GraphicView;
class MenuItem;
class Object;

// The selection commands of one page (Delete, Select All, Deselect All and the two grid items) as
// actions, and the validation of the page's menu items, which asks the arrange and grouping commands
// first.
class SelectionCommands {
public:
    using GraphicList = QList<Ref<Graphic>>;

    explicit SelectionCommands(GraphicView& page) : page_(page) {}

    void registerCommands();
    // Delete: the selected graphics leave the page as one undoable change.
    void deleteSelection(Object* sender);
    // Enables the page's commands by the selection and the grid, and titles the grid items.
    bool validateMenuItem(MenuItem* item);

private:
    GraphicView& page_;
};
