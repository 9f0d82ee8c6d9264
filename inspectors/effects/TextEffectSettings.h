#pragma once
#include <QString>

class Graphic;

// What the inspector controller asks of the text inspector: the text of new text effects, its text
// path mode (the selected tag of its mode matrix: 0 straight, 1 rose, 2 to 4 circle effects) and its
// kerning. The text inspector implements it beside being an inspector.
class TextEffectSettings {
public:
    virtual ~TextEffectSettings() = default;
    virtual QString string() const = 0;
    virtual void setString(const QString& text) = 0;
    virtual int textPathMode() const = 0;
    // Selects the mode's cell; a mode without a cell selects none.
    virtual void setTextPathMode(int mode) = 0;
    virtual void resetKernArray() {}
    virtual void updateFontSize(float) {}
};
