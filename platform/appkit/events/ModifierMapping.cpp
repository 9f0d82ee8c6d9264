/*
 * Reads and writes the text form of a modifier mapping. fromString works on indexes into three
 * parallel tables, first placing the pairs given, then filling the gaps so that each key is used
 * exactly once.
 */
#include "platform/appkit/events/ModifierMapping.h"
#include <QRegularExpression>
#include <QStringList>
#include <array>

namespace {

// The order matters: index i names the same key in QtKeys and QtKeyNames, and the abstract
// modifier that has it by default in AbstractNames.
constexpr std::array<Qt::KeyboardModifier, 3> QtKeys = {Qt::ControlModifier, Qt::AltModifier, Qt::MetaModifier};
const std::array<QString, 3> QtKeyNames = {QStringLiteral("Ctrl"), QStringLiteral("Alt"), QStringLiteral("Meta")};
const std::array<QString, 3> AbstractNames = {QStringLiteral("Command"), QStringLiteral("Alternate"), QStringLiteral("Control")};

int indexOf(const std::array<QString, 3>& names, const QString& name)
{
    for (int i = 0; i < 3; ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

} // namespace

std::optional<ModifierMapping> ModifierMapping::fromString(const QString& text)
{
    // chosen[i]: the Qt key of abstract modifier i (command, alternate, control), or -1 when not given.
    std::array<int, 3> chosen = {-1, -1, -1};
    std::array<bool, 3> used = {false, false, false};
    static const QRegularExpression separators(QStringLiteral("[\\s,;]+"));
    // Blanks separate pairs, so "Command = Ctrl" falls into three pieces and is refused.
    for (const QString& pair : text.split(separators, Qt::SkipEmptyParts)) {
        const QStringList sides = pair.split(QLatin1Char('='));
        if (sides.size() != 2) return std::nullopt;
        const int abstract = indexOf(AbstractNames, sides[0].trimmed());
        const int key = indexOf(QtKeyNames, sides[1].trimmed());
        // Refusing repeats on either side leaves as many free keys as unset modifiers, so every
        // index used at the end is valid.
        if (abstract < 0 || key < 0 || chosen[abstract] >= 0 || used[key]) return std::nullopt;
        chosen[abstract] = key;
        used[key] = true;
    }
    // The default keys are 0, 1, 2 in order; a modifier not given keeps its own when it is free.
    for (int i = 0; i < 3; ++i)
        if (chosen[i] < 0 && !used[i]) {
            // This pass must finish before leftovers are handed out. For "Alternate=Meta" Command
            // keeps key 0, while Control finds its key 2 taken; the next pass gives it key 1, Alt.
            chosen[i] = i;
            used[i] = true;
        }
    for (int i = 0; i < 3; ++i)
        if (chosen[i] < 0)
            for (int key = 0; key < 3; ++key)
                if (!used[key]) {
                    chosen[i] = key;
                    used[key] = true;
                    break;
                }
    return ModifierMapping{QtKeys[chosen[0]], QtKeys[chosen[1]], QtKeys[chosen[2]]};
}

QString ModifierMapping::toString() const
{
    auto name = [](Qt::KeyboardModifier key) {
        for (int i = 0; i < 3; ++i)
            if (QtKeys[i] == key) return QtKeyNames[i];
        // A key outside the table, such as Shift, gives an empty name.
        return QString();
    };
    return QStringLiteral("Command=%1 Alternate=%2 Control=%3").arg(name(command), name(alternate), name(control));
}
