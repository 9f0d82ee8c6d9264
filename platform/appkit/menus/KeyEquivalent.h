#pragma once
#include <QKeySequence>
#include <QString>

class Event;

// The key that fires a menu item: one character and the abstract modifier masks held with it. Letters are
// kept in lower case, Shift being a modifier like the others; keys without a character of their own use
// the platform's function characters (Delete is NSDeleteFunctionKey).
struct KeyEquivalent {
    QString character;
    unsigned modifierMask = 0;

    bool isEmpty() const { return character.isEmpty(); }
    bool operator==(const KeyEquivalent&) const = default;

    // From the portable text of a key sequence ("Ctrl+Shift+S", "Ctrl++", "Delete"), where Ctrl stands for
    // Command, Alt for Alternate and Meta for Control. Empty for text that names no single key.
    static KeyEquivalent fromText(const QString& text);
    // Whether a key-down event is this key. Shift counts only for letters and for keys that ask for it:
    // "+" is typed with Shift on most keyboards, and Ctrl++ must fire either way.
    bool matches(const Event* event) const;
    // The key as Qt shows it, through the current modifier mapping.
    QKeySequence keySequence() const;
};
