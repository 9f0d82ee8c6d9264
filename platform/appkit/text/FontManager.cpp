/*
 * Keeps the font chosen in the panel and finds standard faces by searching the StandardFaces
 * table. The lookups run both ways, from a face name to family, traits and weight and back through
 * postScriptName, which picks the nearest face. convertFont joins the two halves: it takes some
 * parts from the panel's font and the rest from the text's font, then looks up the face that fits.
 * It depends on state that a Conversion object sets in the shared manager and clears when it ends.
 */
#include "platform/appkit/text/FontManager.h"
#include "platform/dps/PSSyntax.h"
#include <cstdlib>

namespace {

// Families other programs name for the metric-compatible standard ones.
struct FamilyAlias {
    const char* alias;
    const char* family;
};

const FamilyAlias familyAliases[] = {
    {"Times New Roman", "Times"}, {"Arial", "Helvetica"}, {"Courier New", "Courier"},
    {"Arial Narrow", "Helvetica Narrow"}, {"Book Antiqua", "Palatino"}, {"Century Schoolbook", "New Century Schoolbook"},
};

// Matches the whole name, ignoring case, and returns the table's own spelling, which
// postScriptName needs because it compares families exactly.
QString familyForAlias(const QString& name)
{
    for (const FamilyAlias& alias : familyAliases)
        if (name.compare(QLatin1String(alias.alias), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(alias.family);
    for (const StandardFace& face : StandardFaces::all())
        if (name.compare(QLatin1String(face.family), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(face.family);
    return {};
}

}

FontManager& FontManager::shared()
{
    static FontManager manager;
    return manager;
}

Ref<Font> FontManager::selectedFont() const
{
    // The default is made for the call and not stored, so hasSelectedFont stays false.
    return selected_ ? selected_ : Font::userFontOfSize(14);
}

void FontManager::setSelectedFont(const Ref<Font>& font)
{
    // A null font clears the choice here; the form with isMultiple keeps the earlier font instead.
    selected_ = font;
    selectionChanged();
}

void FontManager::setSelectedFont(const Ref<Font>& font, bool isMultiple)
{
    if (font) selected_ = font;
    multiple_ = isMultiple;
    selectionChanged();
}

void FontManager::selectionChanged() const
{
    if (observer_) observer_();
}

Ref<Font> FontManager::convertFont(const Font& font) const
{
    // A conversion with no parts gives the panel's whole font; with no conversion running the
    // selected font is used.
    if (!conversionFont_ || conversionParts_ == 0)
        return conversionFont_ ? conversionFont_ : selectedFont();
    const Font& panel = *conversionFont_;
    const float size = conversionParts_ & ConvertSize ? panel.pointSize() : font.pointSize();
    // A change of size alone keeps the face name and skips the table, so faces outside it survive:
    // with 18 in the panel, Times-Bold 12 becomes Times-Bold 18.
    if (!(conversionParts_ & (ConvertFamily | ConvertFace)))
        return Font::fontWithName(font.fontName(), size);
    // Family and face may come from different fonts. With only ConvertFamily, bold Times text
    // under a Helvetica panel font becomes the Helvetica face nearest to bold.
    const Font& familySource = conversionParts_ & ConvertFamily ? panel : font;
    const Font& faceSource = conversionParts_ & ConvertFace ? panel : font;
    const Ref<Font> converted = fontWithFamily(familyOfFont(familySource.fontName()), traitsOfFont(faceSource),
                                               weightOfFont(faceSource), size);
    // A family outside the table finds no face; the text then keeps its own face but still takes
    // the new size.
    return converted ? converted : Font::fontWithName(font.fontName(), size);
}

FontManager::Conversion::Conversion(const Ref<Font>& font, unsigned parts)
{
    FontManager& manager = shared();
    manager.conversionFont_ = font;
    manager.conversionParts_ = parts;
}

FontManager::Conversion::~Conversion()
{
    // The state is cleared, not put back to an earlier one, so conversions must not be nested.
    FontManager& manager = shared();
    manager.conversionFont_ = nullptr;
    manager.conversionParts_ = 0;
}

QStringList FontManager::availableFontFamilies() const
{
    QStringList families;
    for (const StandardFace& face : StandardFaces::all())
        if (!families.contains(QLatin1String(face.family)))
            families.append(QString::fromLatin1(face.family));
    return families;
}

QStringList FontManager::facesOfFamily(const QString& family) const
{
    QStringList faces;
    for (const StandardFace& face : StandardFaces::all())
        if (family == QLatin1String(face.family))
            faces.append(QString::fromLatin1(face.name));
    return faces;
}

QString FontManager::faceLabel(const QString& name) const
{
    const StandardFace* face = StandardFaces::named(name);
    const int dash = name.lastIndexOf(QLatin1Char('-'));
    const QString suffix = dash < 0 ? QString() : name.mid(dash + 1);
    // In "Helvetica-Narrow" the part after the hyphen belongs to the family, not the style. In
    // "Helvetica-Narrow-Bold" the last hyphen leaves "Bold".
    if (!face || suffix.isEmpty() || suffix == QLatin1String("Narrow"))
        return QStringLiteral("Regular");
    // "BoldOblique" reads "Bold Oblique".
    QString label;
    for (QChar c : suffix) {
        if (c.isUpper() && !label.isEmpty()) label += QLatin1Char(' ');
        label += c;
    }
    return label;
}

QString FontManager::postScriptName(const QString& family, int traits, int weight) const
{
    const StandardFace* best = nullptr;
    int bestScore = 1 << 30;
    for (const StandardFace& face : StandardFaces::all()) {
        if (family != QLatin1String(face.family))
            continue;
        // Each differing trait bit costs 100 and each step of weight 1, so on the platform's scale
        // traits outweigh weight. Asked for bold at 9, a face without the trait at weight 5 scores
        // 100 + 4 = 104, and a bold one at 9 scores 0.
        const int score = (face.traits == traits ? 0 : 100 * __builtin_popcount(unsigned(face.traits ^ traits)))
            + std::abs(face.weight - weight);
        // On a tie the face earlier in the table wins.
        if (score < bestScore) {
            bestScore = score;
            best = &face;
        }
    }
    return best ? QString::fromLatin1(best->name) : QString();
}

Ref<Font> FontManager::fontWithFamily(const QString& family, int traits, int weight, float size) const
{
    const QString name = postScriptName(family, traits, weight);
    return name.isEmpty() ? nullptr : Font::fontWithName(name, size);
}

QString FontManager::familyOfFont(const QString& name) const
{
    return StandardFaces::familyOf(name);
}

int FontManager::traitsOfFont(const QString& name) const
{
    const StandardFace* face = StandardFaces::named(name);
    return face ? face->traits : 0;
}

int FontManager::weightOfFont(const QString& name) const
{
    const StandardFace* face = StandardFaces::named(name);
    return face ? face->weight : 5;
}

QString FontManager::fontWithAddedTraits(const QString& name, int traits) const
{
    const StandardFace* face = StandardFaces::named(name);
    if (!face || (face->traits & traits) == traits)
        return name;
    const int wanted = face->traits | traits;
    // Adding bold also moves the weight to 9, or the old weight would pull the search towards a
    // lighter face; adding italic alone keeps the weight.
    const int weight = (wanted & BoldTrait) && !(face->traits & BoldTrait) ? 9 : face->weight;
    const QString found = postScriptName(QString::fromLatin1(face->family), wanted, weight);
    // postScriptName settles for the nearest face, so the result counts only if it has exactly the
    // wanted traits.
    return traitsOfFont(found) == wanted ? found : name;
}

namespace {

// The standard face a name other programs write stands for, or an empty string.
QString lookUpStandardFace(const FontManager& manager, const QString& name)
{
    QString family = familyForAlias(name);
    int traits = 0;
    if (family.isEmpty()) {
        // "Helvetica Bold Italic", "Arial-BoldMT": the family before the style words.
        QString rest = name;
        for (const char* word : {"Bold", "Italic", "Oblique"}) {
            if (rest.contains(QLatin1String(word), Qt::CaseInsensitive)) {
                traits |= QLatin1String(word) == QLatin1String("Bold") ? FontManager::BoldTrait : FontManager::ItalicTrait;
                rest.remove(QLatin1String(word), Qt::CaseInsensitive);
            }
        }
        // "Arial-BoldMT" is "Arial-MT" by now; it loses "MT", the hyphen turns into a space that
        // simplified() trims, and "Arial" leads to Helvetica with the bold trait.
        rest.remove(QLatin1String("MT"));
        rest.replace(QLatin1Char('-'), QLatin1Char(' '));
        family = familyForAlias(rest.simplified());
    }
    return family.isEmpty() ? QString() : manager.postScriptName(family, traits, traits & FontManager::BoldTrait ? 9 : 5);
}

// The name with what a PostScript name cannot hold left out ("Comic Sans MS" becomes "ComicSansMS"),
// and the backslash and semicolon, which an RTF font table cannot hold either.
QString asPostScriptName(const QString& name)
{
    QString result;
    for (QChar c : name) {
        const char16_t u = c.unicode();
        if (u > 0x20 && u < 0x7f && !QStringLiteral("()<>[]{}/%\\;").contains(c))
            result += c;
    }
    // Cut before the check, so that the name checked is the name returned.
    result.truncate(127);
    return PSSyntax::isValidName(result) ? result : QStringLiteral("Helvetica");
}

}

QString FontManager::standardFaceFor(const QString& name) const
{
    // An exact face name is returned before the looser matching can change it.
    if (StandardFaces::named(name))
        return name;
    QString found = lookUpStandardFace(*this, name);
    if (found.isEmpty()) {
        // The second try catches names that only stray characters kept from matching: "(Arial)"
        // fails at first, then matches as "Arial".
        const QString postScript = asPostScriptName(name);
        found = lookUpStandardFace(*this, postScript);
        if (found.isEmpty())
            found = postScript;
    }
    return found;
}
