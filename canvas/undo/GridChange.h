#pragma once
#include "canvas/undo/Change.h"
#include "platform/appkit/Color.h"

class GraphicView;

// A change of a page's grid settings. Later grid changes merge into it, so one undo returns the grid to
// what it was before the first of them; the values to redo are read when it is undone.
class GridChange : public Change {
    QUILLO_CLASS(GridChange)
public:
    explicit GridChange(GraphicView* view) : graphicView_(view) {}

    QString changeName() const override { return localizedOperationName(QStringLiteral("Grid Change")); }
    void saveBeforeChange() override;
    void undoChange() override;
    void redoChange() override;
    bool subsumeChange(Change* change) override;

private:
    struct Settings {
        float spacing = 10;
        Ref<Color> gray;
        bool visible = false;
        bool enabled = false;
    };
    Settings current() const;
    void apply(const Settings& settings);

    GraphicView* graphicView_;
    Settings old_;
    Settings new_;
};
