#pragma once
#include "graphics/AnimationRecord.h"
#include <array>
#include <initializer_list>

class Button;
class Matrix;
class TextField;

// How the animation panel's controls hold the parameters. A field whose text is no value for its
// parameter (not a number, not finite, or a count or frame number that does not fit) is refused: a beep,
// and the field shows the value kept.
class AnimatorFields {
public:
    using Parameters = AnimationRecord::Parameters;
    // The first frame number a run may start at: every frame number of a run then fits an int.
    static constexpr int MaxStartNumber = 2147483647 - AnimationRecord::MaxFrames;

    static float readNumber(TextField& field, float kept);
    // Per cent in the field, a factor in the parameters.
    static float readPercent(TextField& field, float kept);
    static void showPercent(TextField& field, float factor);
    static int readFrameCount(TextField& field, int kept);
    static int readStartNumber(TextField& field, int kept);
    // The frame box from its four cells (x, y, width, height), each a whole number.
    static NSRect readBox(const std::array<Ref<TextField>, 4>& cells, const NSRect& kept);
    static void showBox(const std::array<Ref<TextField>, 4>& cells, const NSRect& box);
    // Moves one cell of the box by a step; NO, leaving it, for a width or height that would go below 0
    // or a value that would leave the whole numbers.
    static bool stepBoxCell(NSRect& box, int cell, int by);
    // The selected cell's tag: the interpolation method.
    static int method(const Matrix& matrix);

    // The switches in the order alpha, loop x scale, loop y scale, loop x translation, loop y
    // translation, loop rotation, clockwise.
    static void readFlags(Parameters& parameters, std::initializer_list<Ref<Button>> switches);
    static void showFlags(const Parameters& parameters, std::initializer_list<Ref<Button>> switches);

    // Whether every value of a record read from a file or a graphic fits the panel: finite numbers, a
    // frame box of whole numbers, a start number that leaves every frame number an int.
    static bool fits(const Parameters& parameters);
    // A scale of 0 becomes 0.1, a frame count below 1 becomes 1 and one above the most a record holds
    // that most.
    static void sanityCheck(Parameters& parameters);
};
