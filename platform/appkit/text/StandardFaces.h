#pragma once
#include <QString>
#include <span>

// One of the 35 standard PostScript faces: its name, its family, its traits and its weight on the
// platform's scale (5 regular, 3 light, 8 demi, 9 bold).
struct StandardFace {
    enum Trait { Italic = 1, Bold = 2 };
    const char* name;
    const char* family;
    int traits;
    int weight;
};

// The table of the standard faces, which fonts and the font manager both read.
class StandardFaces {
public:
    static std::span<const StandardFace> all();
    // The face of the PostScript name, null for a name that is no standard face.
    static const StandardFace* named(const QString& name);
    // The family of the standard face of that name; any other name is its own family.
    static QString familyOf(const QString& name);
};
