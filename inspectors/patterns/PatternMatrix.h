#pragma once
#include "platform/appkit/pasteboard/DraggingDestination.h"
#include "platform/appkit/views/DragMatrix.h"

class Pattern;
class PatternPalette;

// The pattern palette's grid: each enabled cell shows one pattern's swatch and carries the pattern. A
// click opens the pattern in the editor, a press held or dragged drags it out; patterns and pattern files
// dropped on it go to the palette to be registered. With Control held, a press swaps two cells.
class PatternMatrix : public DragMatrix, public DraggingDestination {
    QUILLO_CLASS(PatternMatrix)
public:
    // A press let go within this time is a click.
    static constexpr double ClickSeconds = 0.2;

    PatternMatrix();
    PatternMatrix(NSRect frame, NSSize cellSize, NSSize intercellSpacing);

    static Pattern* patternOf(const Cell* cell);
    void mouseDown(Event* event) override;
    // A click opens the cell's pattern in the editor; anything longer drags it out.
    void clickOrDrag(Event* event);
    void editAPatternInCell(const Cell* cell);

    unsigned draggingEntered(DraggingInfo* info) override;
    unsigned draggingUpdated(DraggingInfo* info) override;
    bool prepareForDragOperation(DraggingInfo*) override { return true; }
    bool performDragOperation(DraggingInfo* info) override;
    // Reads a pattern file and hands it, with its swatch, to the palette; NO when unreadable or refused.
    bool loadFile(const QString& path);

private:
    PatternPalette* palette() const;
    void registerTypes();
};
