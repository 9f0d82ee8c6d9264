#pragma once

// The codes of a graphic's selection knobs and the knob operations a kind may hand back to its base.
struct KnobCodes {
    // A knob's code is column * 4 + row, each 0 (left, bottom), 1 (middle) or 3 (right, top); the
    // lower-left corner is 16 so that 0 can mean the body.
    enum KnobCode {
        LowerLeftKnob = 16, LeftKnob = 1, UpperLeftKnob = 3, TopKnob = 7, UpperRightKnob = 15, RightKnob = 13,
        LowerRightKnob = 12, BottomKnob = 4, BodyHit = 0, NoHit = -1, CreationKnob = 32,
    };
    // The order in which knobs are tested and drawn.
    static constexpr int KnobOrder[8] = {16, 1, 3, 7, 15, 13, 12, 4};
    static bool showsKnob(int mask, int code) { return (unsigned(mask) >> code) & 1u; }
    // Operations a subclass may hand back to the base version (handledByGraphic, handledByMetaGraphic).
    enum BaseOperation { KnobTestOperation = 1, ResizeOperation = 3, CreationOperation = 4, HandlesOperation = 5,
                         CornerMoveOperation = 6 };
};
