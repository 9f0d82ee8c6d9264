#pragma once
#include <QString>
#include <Qt>
#include <optional>

// Which Qt modifier stands for each abstract modifier. Shift is always Shift. The "ModifierMapping"
// setting changes it, for instance to move Alternate off Alt where the window manager takes Alt-drags:
// "Alternate=Meta" (the modifier that loses its key takes the one set free, here Control goes to Alt).
struct ModifierMapping {
    Qt::KeyboardModifier command = Qt::ControlModifier;
    Qt::KeyboardModifier alternate = Qt::AltModifier;
    Qt::KeyboardModifier control = Qt::MetaModifier;

    bool operator==(const ModifierMapping&) const = default;

    // From text such as "Command=Ctrl Alternate=Meta": each of Command, Alternate and Control given at
    // most once, each of Ctrl, Alt and Meta used at most once; the ones not given keep their key unless
    // it was taken, and then get the key left over. None for text that is not such a mapping. Letter
    // case and separators (blanks, commas, semicolons) do not matter; empty text is the default.
    static std::optional<ModifierMapping> fromString(const QString& text);
    QString toString() const;
};
