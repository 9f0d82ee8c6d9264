#pragma once
#include "platform/appkit/Color.h"
#include "platform/foundation/Object.h"

// What all graphics of the process share: the draw status, the knob size and handle colour, the screen
// depth that decides anti-aliasing, the tool cursor and the counter that numbers new graphics.
class GraphicClassState {
public:
    // 1 while a graphic is being resized or created interactively: graphics then draw a cheap preview.
    static inline int DrawStatus = 0;

    static float knobWidth();
    static float knobHeight();
    // Knob sizes are odd, at least 5 and at most 19: 4 and 5 give 5, 8 gives 9, 30 gives 19.
    static void setKnobWidth(int n);
    static Ref<Color> handleColor();
    static void setHandleColor(const Ref<Color>& color);
    static int screenDepth();
    static void getScreenDepth();
    static bool canDoAntialias();
    static bool canDoEPSAntialias();
    static Ref<Object> cursor();

    static int currentGraphicIdentifier();
    static int nextCurrentGraphicIdentifier();
    // Raises the counter to n when n is larger (a document read keeps its graphics' numbers unique).
    static void updateCurrentGraphicIdentifier(int n);
};
