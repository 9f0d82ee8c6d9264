#include "platform/dps/FontService.h"
#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>
#include <fontconfig/fontconfig.h>
#include <utility>

namespace {

struct StandardFont {
    const char* name;
    const char* face;
};

// The order here is the order standardFontNames() returns. The second column must be the exact
// PostScript name of the installed face, since fileForPostScriptName() searches for it as it
// stands.
const StandardFont standardFonts[] = {
    {"Times-Roman", "NimbusRoman-Regular"},
    {"Times-Bold", "NimbusRoman-Bold"},
    {"Times-Italic", "NimbusRoman-Italic"},
    {"Times-BoldItalic", "NimbusRoman-BoldItalic"},
    {"Helvetica", "NimbusSans-Regular"},
    {"Helvetica-Bold", "NimbusSans-Bold"},
    {"Helvetica-Oblique", "NimbusSans-Italic"},
    {"Helvetica-BoldOblique", "NimbusSans-BoldItalic"},
    {"Helvetica-Narrow", "NimbusSansNarrow-Regular"},
    {"Helvetica-Narrow-Bold", "NimbusSansNarrow-Bold"},
    {"Helvetica-Narrow-Oblique", "NimbusSansNarrow-Oblique"},
    {"Helvetica-Narrow-BoldOblique", "NimbusSansNarrow-BoldOblique"},
    {"Courier", "NimbusMonoPS-Regular"},
    {"Courier-Bold", "NimbusMonoPS-Bold"},
    {"Courier-Oblique", "NimbusMonoPS-Italic"},
    {"Courier-BoldOblique", "NimbusMonoPS-BoldItalic"},
    {"AvantGarde-Book", "URWGothic-Book"},
    {"AvantGarde-BookOblique", "URWGothic-BookOblique"},
    {"AvantGarde-Demi", "URWGothic-Demi"},
    {"AvantGarde-DemiOblique", "URWGothic-DemiOblique"},
    {"Bookman-Light", "URWBookman-Light"},
    {"Bookman-LightItalic", "URWBookman-LightItalic"},
    {"Bookman-Demi", "URWBookman-Demi"},
    {"Bookman-DemiItalic", "URWBookman-DemiItalic"},
    {"NewCenturySchlbk-Roman", "C059-Roman"},
    {"NewCenturySchlbk-Bold", "C059-Bold"},
    {"NewCenturySchlbk-Italic", "C059-Italic"},
    {"NewCenturySchlbk-BoldItalic", "C059-BdIta"},
    {"Palatino-Roman", "P052-Roman"},
    {"Palatino-Bold", "P052-Bold"},
    {"Palatino-Italic", "P052-Italic"},
    {"Palatino-BoldItalic", "P052-BoldItalic"},
    {"ZapfChancery-MediumItalic", "Z003-MediumItalic"},
    {"Symbol", "StandardSymbolsPS"},
    {"ZapfDingbats", "D050000L"},
};

// Compares the names of the replacement faces, so "Symbol" must first be turned into
// "StandardSymbolsPS"; isSymbolicName() does that.
bool isSymbolicFace(const QString& faceName)
{
    return faceName == QLatin1String("StandardSymbolsPS") || faceName == QLatin1String("D050000L");
}

// Lower is better. A null or unlisted format gets 3, so such a file is still usable when nothing
// better turns up.
int formatRank(const char* format)
{
    QByteArray f(format ? format : "");
    if (f == "CFF")
        return 0;
    if (f == "Type 1")
        return 1;
    if (f == "TrueType")
        return 2;
    return 3;
}

bool initFontconfig()
{
    // The static runs FcInit once and remembers its result, so a failed start is not tried again.
    static bool ready = FcInit();
    return ready;
}

} // namespace

FontService& FontService::shared()
{
    // Never destroyed: the faces must go before the application object and the font engines it
    // tears down, so they are dropped when the application ends, not at exit.
    static FontService* service = [] {
        // The routine runs when the application object is destroyed. Retired faces are dropped
        // along with cached ones, as both own font data.
        qAddPostRoutine([] {
            FontService::shared().faces_.clear();
            FontService::shared().retired_.clear();
        });
        return new FontService;
    }();
    return *service;
}

QString FontService::standardFaceName(const QString& postScriptName)
{
    for (const StandardFont& font : standardFonts)
        if (postScriptName == QLatin1String(font.name))
            return QString::fromLatin1(font.face);
    return {};
}

bool FontService::isSymbolicName(const QString& postScriptName)
{
    QString faceName = standardFaceName(postScriptName);
    // A name outside the table is tested as it is, so asking for "D050000L" directly gives the
    // same answer as "ZapfDingbats".
    return isSymbolicFace(faceName.isEmpty() ? postScriptName : faceName);
}

QStringList FontService::standardFontNames()
{
    QStringList names;
    for (const StandardFont& font : standardFonts)
        names.append(QString::fromLatin1(font.name));
    return names;
}

QString FontService::fileForPostScriptName(const QString& faceName)
{
    if (!initFontconfig())
        return {};
    QByteArray name = faceName.toUtf8();
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_POSTSCRIPT_NAME, reinterpret_cast<const FcChar8*>(name.constData()));
    // Only the properties listed here come back in the results, so anything read in the loop below
    // must be named here.
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_FONTFORMAT, nullptr);
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    QString best;
    // Worse than any rank formatRank() gives, so the first file listed is always taken. The strict
    // comparison below then keeps the earlier of two files of equal rank.
    int bestRank = 99;
    for (int i = 0; set && i < set->nfont; ++i) {
        FcChar8* file = nullptr;
        FcChar8* format = nullptr;
        if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch)
            continue;
        FcPatternGetString(set->fonts[i], FC_FONTFORMAT, 0, &format);
        int rank = formatRank(reinterpret_cast<const char*>(format));
        if (rank < bestRank) {
            bestRank = rank;
            // The string belongs to the font set, so it is copied before the set is destroyed.
            best = QString::fromUtf8(reinterpret_cast<const char*>(file));
        }
    }
    if (set)
        FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return best;
}

QString FontService::closestFile(const QString& postScriptName)
{
    if (!initFontconfig())
        return {};
    // "Optima-BoldItalic": family before the first hyphen, weight and slant from the rest.
    QString family = postScriptName.section(QLatin1Char('-'), 0, 0);
    // Everything after the first hyphen: "Helvetica-Narrow-Bold" gives the family "Helvetica" and
    // the style "Narrow-Bold", which asks for bold. A name without a hyphen has an empty style and
    // adds neither weight nor slant.
    QString style = postScriptName.section(QLatin1Char('-'), 1);
    QByteArray familyUtf8 = family.toUtf8();
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(familyUtf8.constData()));
    if (style.contains(QLatin1String("Bold")) || style.contains(QLatin1String("Demi")))
        FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_BOLD);
    if (style.contains(QLatin1String("Italic")) || style.contains(QLatin1String("Oblique")))
        FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ITALIC);
    // Both substitutions must come before FcFontMatch, which expects a pattern already filled in
    // by the configuration's rules and the defaults.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    QString file;
    FcChar8* path = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
        file = QString::fromUtf8(reinterpret_cast<const char*>(path));
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return file;
}

// Sets standIn only to true, never to false, so the caller must initialise it. A null result means
// no GUI application, no file found, or a file that did not load.
std::unique_ptr<FontFace> FontService::load(const QString& postScriptName, bool* standIn)
{
    // Faces load through QRawFont, which needs the GUI application; a program without one (a tool
    // reading archives) loads no face.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        static const bool warned = (qWarning("FontService: no GUI application, so no font is loaded"), true);
        (void)warned;
        return nullptr;
    }
    QString faceName = standardFaceName(postScriptName);
    if (faceName.isEmpty())
        faceName = postScriptName;
    QString file = fileForPostScriptName(faceName);
    if (file.isEmpty()) {
        // Searches with the name asked for, not the replacement's, so that fontconfig can apply
        // its own aliases for the family.
        file = closestFile(postScriptName);
        *standIn = true;
        qWarning("FontService: no font named %s; using %s", qPrintable(postScriptName), qPrintable(file));
    }
    if (file.isEmpty())
        return nullptr;
    auto face = std::make_unique<FontFace>(postScriptName, file, isSymbolicName(postScriptName));
    if (!face->isValid()) {
        qWarning("FontService: cannot load %s for %s", qPrintable(file), qPrintable(postScriptName));
        return nullptr;
    }
    return face;
}

const FontFace* FontService::face(const QString& postScriptName)
{
    // A null face is cached too, so a name that failed is found here and not loaded or logged
    // again.
    auto found = faces_.constFind(postScriptName);
    if (found != faces_.constEnd())
        return found->get();
    bool standIn = false;
    std::shared_ptr<FontFace> face = load(postScriptName, &standIn);
    if (!face && postScriptName != QLatin1String("Helvetica")) {
        // Called for its effect of filling the cache; the shared pointer is then read from there,
        // so both names own the same face. The recursion goes one level deep, because Helvetica
        // itself skips this branch.
        this->face(QStringLiteral("Helvetica"));
        face = faces_.value(QStringLiteral("Helvetica"));
        standIn = true;
    }
    faces_.insert(postScriptName, face);
    if (standIn)
        standIns_.insert(postScriptName);
    return face.get();
}

bool FontService::isStandIn(const QString& postScriptName)
{
    face(postScriptName);
    return standIns_.contains(postScriptName);
}

void FontService::forgetStandIns()
{
    // Faces handed out stay alive: callers may still hold them.
    for (const QString& name : std::as_const(standIns_))
        retired_.push_back(faces_.take(name));
    standIns_.clear();
}
