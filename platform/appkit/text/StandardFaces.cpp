/*
 * Holds the fixed table of standard faces and searches it from the top by PostScript name. The
 * table is static and constant, so the span and the pointers handed out stay valid for the whole
 * run and callers free nothing.
 */
#include "platform/appkit/text/StandardFaces.h"

namespace {

constexpr int I = StandardFace::Italic, B = StandardFace::Bold;

// Weight and traits are stated separately, as neither follows from the other: AvantGarde-Demi and
// Times-Bold both carry the bold bit, yet weigh 8 and 9, and Bookman-Light weighs 3 without any
// trait.
const StandardFace faces[] = {
    {"Times-Roman", "Times", 0, 5}, {"Times-Bold", "Times", B, 9},
    {"Times-Italic", "Times", I, 5}, {"Times-BoldItalic", "Times", B | I, 9},
    {"Helvetica", "Helvetica", 0, 5}, {"Helvetica-Bold", "Helvetica", B, 9},
    {"Helvetica-Oblique", "Helvetica", I, 5}, {"Helvetica-BoldOblique", "Helvetica", B | I, 9},
    {"Helvetica-Narrow", "Helvetica Narrow", 0, 5}, {"Helvetica-Narrow-Bold", "Helvetica Narrow", B, 9},
    {"Helvetica-Narrow-Oblique", "Helvetica Narrow", I, 5},
    {"Helvetica-Narrow-BoldOblique", "Helvetica Narrow", B | I, 9},
    {"Courier", "Courier", 0, 5}, {"Courier-Bold", "Courier", B, 9},
    {"Courier-Oblique", "Courier", I, 5}, {"Courier-BoldOblique", "Courier", B | I, 9},
    {"AvantGarde-Book", "Avant Garde", 0, 5}, {"AvantGarde-Demi", "Avant Garde", B, 8},
    {"AvantGarde-BookOblique", "Avant Garde", I, 5}, {"AvantGarde-DemiOblique", "Avant Garde", B | I, 8},
    {"Bookman-Light", "Bookman", 0, 3}, {"Bookman-Demi", "Bookman", B, 8},
    {"Bookman-LightItalic", "Bookman", I, 3}, {"Bookman-DemiItalic", "Bookman", B | I, 8},
    {"NewCenturySchlbk-Roman", "New Century Schoolbook", 0, 5},
    {"NewCenturySchlbk-Bold", "New Century Schoolbook", B, 9},
    {"NewCenturySchlbk-Italic", "New Century Schoolbook", I, 5},
    {"NewCenturySchlbk-BoldItalic", "New Century Schoolbook", B | I, 9},
    {"Palatino-Roman", "Palatino", 0, 5}, {"Palatino-Bold", "Palatino", B, 9},
    {"Palatino-Italic", "Palatino", I, 5}, {"Palatino-BoldItalic", "Palatino", B | I, 9},
    {"ZapfChancery-MediumItalic", "Zapf Chancery", I, 5},
    {"Symbol", "Symbol", 0, 5},
    {"ZapfDingbats", "Zapf Dingbats", 0, 5},
};

}

std::span<const StandardFace> StandardFaces::all() { return faces; }

const StandardFace* StandardFaces::named(const QString& name)
{
    // The match is exact, case included: "Times-Roman" is found, but neither "times-roman" nor the
    // family name "Times" is.
    for (const StandardFace& face : faces)
        if (name == QLatin1String(face.name))
            return &face;
    return nullptr;
}

QString StandardFaces::familyOf(const QString& name)
{
    const StandardFace* face = named(name);
    // "Helvetica-Narrow-Bold" gives "Helvetica Narrow", while an unknown "Foo-Bold" comes back
    // whole, not as "Foo".
    return face ? QString::fromLatin1(face->family) : name;
}
