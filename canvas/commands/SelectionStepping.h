#pragma once
#include "canvas/page/GraphicViewVorlanDesign.h"
#include "graphics/Graphic.h"
#include <optional>

class Class;

// Stepping a drawing page's selection through its graphics (Select Next, Select Previous) and selecting
// every graphic of one class. Only graphics a person can see and edit are taken: unlocked and visible.
class SelectionStepping {
public:
    explicit SelectionStepping(GraphicViewVorlanDesign& page) : page_(page) {}

    // From the graphic behind the first selected one (the front graphic when none is selected,
    // wrapping from the back), the next eligible graphic towards the back.
    void selectNext();
    // From the graphic in front of the first selected one (the back graphic when none is selected,
    // wrapping from the front), the next eligible graphic towards the front.
    void selectPrev();
    // Selects the graphic nextGraphicFrom finds and updates the inspector; beeps when there is none.
    void selectGraphicAt(int index, bool next);
    // The first eligible graphic from the index towards the back (next) or the front, wrapping round;
    // null when none is or the index is outside the list.
    static Graphic* nextGraphicFrom(const GraphicView::GraphicList& graphics, int index, bool next);
    // With one graphic selected, also every other eligible graphic of exactly its class.
    void selectAllOfType();
    // The selection becomes every eligible graphic of exactly that class.
    void selectAllOfClass(const Class* graphicClass);

    static bool isEligible(const Graphic& graphic) { return !graphic.isLocked() && graphic.isVisible(); }

    // Whether the item's command is enabled; none for the page's other commands.
    std::optional<bool> validateMenuItem(const QString& action) const;

private:
    int firstSelectedIndex() const;

    GraphicViewVorlanDesign& page_;
};
