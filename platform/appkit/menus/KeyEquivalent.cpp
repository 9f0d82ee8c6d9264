/*
 * Turns key text into a character with modifier masks, tests key-down events against it, and turns
 * it back into a Qt key sequence for display. The two helpers characterOfKey and keyOfCharacter
 * translate in opposite directions over one shared table and the same ranges, so a change to one
 * needs the matching change in the other. An empty character is the single sign of "no key"
 * throughout.
 */
#include "platform/appkit/menus/KeyEquivalent.h"
#include "platform/appkit/events/Event.h"

namespace {

constexpr unsigned ModifierMasks = NSShiftKeyMask | NSCommandKeyMask | NSAlternateKeyMask | NSControlKeyMask;

// One row serves both directions of the translation. The searches stop at the first hit, so a
// repeated key or character would hide the later row.
struct NamedKey {
    Qt::Key key;
    char16_t character;
};

// The keys whose character is not the key code itself.
constexpr NamedKey NamedKeys[] = {
    {Qt::Key_Delete, NSDeleteFunctionKey},  {Qt::Key_Backspace, NSBackspaceCharacter},
    {Qt::Key_Return, NSCarriageReturnCharacter}, {Qt::Key_Enter, NSEnterCharacter},
    {Qt::Key_Tab, NSTabCharacter},          {Qt::Key_Escape, NSEscapeCharacter},
    {Qt::Key_Left, NSLeftArrowFunctionKey}, {Qt::Key_Right, NSRightArrowFunctionKey},
    {Qt::Key_Up, NSUpArrowFunctionKey},     {Qt::Key_Down, NSDownArrowFunctionKey},
    {Qt::Key_Home, NSHomeFunctionKey},      {Qt::Key_End, NSEndFunctionKey},
    {Qt::Key_PageUp, NSPageUpFunctionKey},  {Qt::Key_PageDown, NSPageDownFunctionKey},
};

char16_t characterOfKey(int key)
{
    for (const NamedKey& named : NamedKeys)
        if (named.key == key) return named.character;
    // The function keys run in step on both sides: F5 is four past Key_F1 and becomes
    // NSF1FunctionKey + 4.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35) return char16_t(NSF1FunctionKey + (key - Qt::Key_F1));
    // Tested before the printable range below, which also covers A to Z and would leave letters in
    // upper case, where matches() could not find them.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return char16_t('a' + (key - Qt::Key_A));
    if (key > 0x20 && key < 0x7F) return char16_t(key);
    // Zero means the key has no character here, which fromText turns into an empty equivalent.
    return 0;
}

int keyOfCharacter(char16_t c)
{
    for (const NamedKey& named : NamedKeys)
        if (named.character == c) return named.key;
    if (c >= NSF1FunctionKey && c < NSF1FunctionKey + 35) return Qt::Key_F1 + (c - NSF1FunctionKey);
    if (c >= 'a' && c <= 'z') return Qt::Key_A + (c - 'a');
    // For the remaining printable ASCII characters Qt's key code equals the character code.
    return c;
}

bool isLetter(const QString& character)
{
    return character.size() == 1 && character.at(0).isLetter();
}

// Page Up, the arrows and the other function keys type no character of their own, so Shift with
// them is a different key rather than the way to type a symbol.
bool isFunctionKey(const QString& character)
{
    return character.size() == 1 && character.at(0).unicode() >= 0xF700 && character.at(0).unicode() <= 0xF8FF;
}

} // namespace

KeyEquivalent KeyEquivalent::fromText(const QString& text)
{
    const QKeySequence sequence = QKeySequence::fromString(text, QKeySequence::PortableText);
    // Empty text gives a count of 0 and a chord such as "Ctrl+K, Ctrl+C" gives 2; both are
    // refused.
    if (sequence.count() != 1) return {};
    const QKeyCombination combination = sequence[0];
    const char16_t c = characterOfKey(combination.key());
    if (!c) return {};
    const Qt::KeyboardModifiers qt = combination.keyboardModifiers();
    KeyEquivalent key{QString(QChar(c)), 0};
    if (qt & Qt::ShiftModifier) key.modifierMask |= NSShiftKeyMask;
    if (qt & Qt::ControlModifier) key.modifierMask |= NSCommandKeyMask;
    if (qt & Qt::AltModifier) key.modifierMask |= NSAlternateKeyMask;
    if (qt & Qt::MetaModifier) key.modifierMask |= NSControlKeyMask;
    return key;
}

bool KeyEquivalent::matches(const Event* event) const
{
    if (isEmpty() || !event || event->type() != NSKeyDown) return false;
    // Shift makes a typed letter upper case, while the stored one is lower case.
    const QString typed = event->charactersIgnoringModifiers().toLower();
    if (typed != character) return false;
    unsigned held = event->modifierFlags() & ModifierMasks;
    // With "Ctrl++" stored as "+" and Command, typing it with Shift held gives Command and Shift;
    // Shift is dropped here, so the comparison below succeeds. For "s" or an arrow it stays, and
    // the extra Shift makes the match fail.
    if (!isLetter(character) && !isFunctionKey(character) && !(modifierMask & NSShiftKeyMask)) held &= ~NSShiftKeyMask;
    return held == modifierMask;
}

// Modifiers go through the current mapping, whereas fromText always reads Ctrl as Command, so the
// result can differ from the text the key was read from.
QKeySequence KeyEquivalent::keySequence() const
{
    if (isEmpty()) return {};
    const ModifierMapping& mapping = Event::modifierMapping();
    Qt::KeyboardModifiers qt;
    if (modifierMask & NSShiftKeyMask) qt |= Qt::ShiftModifier;
    if (modifierMask & NSCommandKeyMask) qt |= mapping.command;
    if (modifierMask & NSAlternateKeyMask) qt |= mapping.alternate;
    if (modifierMask & NSControlKeyMask) qt |= mapping.control;
    return QKeySequence(QKeyCombination(qt, Qt::Key(keyOfCharacter(character.at(0).unicode()))));
}
