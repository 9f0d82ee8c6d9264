#pragma once
#include <QList>
#include <functional>

class QRadioButton;
class QWidget;

// The radio buttons of a group box of an accessory, standing for the platform's radio matrix: each
// button's "tag" property is its cell's tag, and one is selected at a time.
class RadioMatrix {
public:
    RadioMatrix() = default;
    // The radio buttons inside the widget, in their order there.
    explicit RadioMatrix(QWidget* box);

    // The tag of the selected cell, -1 when none is.
    int selectedTag() const;
    // Selects the cell of the tag; NO when there is none.
    bool selectCellWithTag(int tag);
    // Calls back with the tag each time another cell is selected.
    void onSelect(std::function<void(int tag)> action);
    // No cell selected.
    void deselectAll();
    void setEnabled(bool enabled);
    bool isEmpty() const { return cells_.isEmpty(); }

private:
    QList<QRadioButton*> cells_;
};
