#pragma once
#include "platform/foundation/Ref.h"
#include <array>

class Button;
class ColorWell;
class Matrix;
class Panel;
class TextField;

// The controls of the animation panel, as its interface file names them: the frame box's four cells
// (x, y, width, height) and the two cells (x, y) of each scale and translation.
struct AnimatorControls {
    Ref<Panel> panel;
    Ref<Button> alphaSwitch;
    Ref<ColorWell> bgColorWell;
    std::array<Ref<TextField>, 4> frameForm;
    Ref<TextField> numberFramesField, startNumField;
    std::array<Ref<TextField>, 2> scaleStartForm, scaleEndForm, transStartForm, transEndForm;
    Ref<TextField> rotationStartField, rotationEndField;
    Ref<Button> scaleLoopButton, scaleLoopYButton, transLoopButton, transLoopYButton, rotationLoopButton;
    Ref<Button> clockWiseSwitch, slowSwitch, continuousSwitch;
    Ref<Matrix> scaleMethodMatrix, transMethodMatrix, rotationMethodMatrix;
    Ref<Matrix> decrementMatrix, incrementMatrix;
};
