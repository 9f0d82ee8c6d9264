#pragma once
#include "platform/dps/FontFace.h"
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// Fonts by PostScript name. The 35 standard names map to the metric-compatible URW faces that
// Ghostscript uses too; any other name is looked up by its PostScript name through fontconfig, and
// failing that the closest face fontconfig offers stands in (logged once per name). The name asked for
// stays the face's identity, so documents and PostScript output keep it.
// Faces load through QRawFont, which needs a QGuiApplication.
class FontService {
public:
    static FontService& shared();

    // The face for the name; null only when no font at all can be loaded.
    const FontFace* face(const QString& postScriptName);
    // Whether the face for the name stands in for a font that is not installed.
    bool isStandIn(const QString& postScriptName);
    // Forgets the faces that stood in for missing fonts, so that fonts installed since are found.
    void forgetStandIns();

    // The URW face name of a standard name ("Helvetica" -> "NimbusSans-Regular"), or an empty string.
    static QString standardFaceName(const QString& postScriptName);
    static QStringList standardFontNames();
    // Whether the name is a symbol or dingbat face, which keeps its own built-in encoding.
    static bool isSymbolicName(const QString& postScriptName);

    // The font file fontconfig has for a PostScript face name, preferring OpenType (CFF) and Type 1
    // outlines; empty when it has none.
    static QString fileForPostScriptName(const QString& faceName);

private:
    FontService() = default;
    std::unique_ptr<FontFace> load(const QString& postScriptName, bool* standIn);
    static QString closestFile(const QString& postScriptName);

    QHash<QString, std::shared_ptr<FontFace>> faces_;
    QSet<QString> standIns_;
    std::vector<std::shared_ptr<FontFace>> retired_;
};
