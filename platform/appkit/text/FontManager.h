#pragma once
#include "platform/appkit/text/Font.h"
#include "platform/appkit/text/StandardFaces.h"
#include <QString>
#include <QStringList>
#include <functional>

// The font panel's shared state and the naming of the standard faces: a family, traits and a weight
// name one of the 35 standard PostScript faces, and each of those names its family, traits and weight.
// Weights follow the platform's scale: 5 is regular, 3 light, 8 demi, 9 bold.
class FontManager {
public:
    enum Trait { ItalicTrait = StandardFace::Italic, BoldTrait = StandardFace::Bold };

    static FontManager& shared();

    // The font the font panel shows; the user font of size 14 until one is chosen.
    Ref<Font> selectedFont() const;
    void setSelectedFont(const Ref<Font>& font);
    // The font the panel shows for a selection; isMultiple says the selection holds several fonts.
    void setSelectedFont(const Ref<Font>& font, bool isMultiple);
    bool isMultiple() const { return multiple_; }
    // Whether a font has been chosen in the panel.
    bool hasSelectedFont() const { return bool(selected_); }
    // What a change of font from the panel makes of a font of the text: while a conversion runs, the
    // font with the parts the user changed in the panel replaced; otherwise the selected font.
    Ref<Font> convertFont(const Font& font) const;

    // The parts of a font the panel's Set changes; none means the whole font.
    enum ConversionPart { ConvertFamily = 1, ConvertFace = 2, ConvertSize = 4 };
    // Lasts while the panel's change of font goes to the text or the graphics, so that each font there
    // keeps what the user did not change (a new size leaves every family as it was).
    class Conversion {
    public:
        Conversion(const Ref<Font>& font, unsigned parts);
        ~Conversion();
        Conversion(const Conversion&) = delete;
        Conversion& operator=(const Conversion&) = delete;
    };

    // Told whenever the selected font changes (the font panel follows it); one observer at a time.
    void setObserver(std::function<void()> observer) { observer_ = std::move(observer); }

    QStringList availableFontFamilies() const;
    // The standard faces of a family, regular first.
    QStringList facesOfFamily(const QString& family) const;
    // How a face is named in its family: "Regular", "Bold Italic", "Demi Oblique".
    QString faceLabel(const QString& postScriptName) const;
    // The standard face of the family nearest to the traits and weight; empty for an unknown family.
    QString postScriptName(const QString& family, int traits, int weight) const;
    Ref<Font> fontWithFamily(const QString& family, int traits, int weight, float size) const;
    // For a standard face: its family, traits and weight; the name itself, 0 and 5 for any other.
    QString familyOfFont(const QString& postScriptName) const;
    int traitsOfFont(const QString& postScriptName) const;
    int weightOfFont(const QString& postScriptName) const;
    int traitsOfFont(const Font& font) const { return traitsOfFont(font.fontName()); }
    int weightOfFont(const Font& font) const { return weightOfFont(font.fontName()); }
    // The face of the same family with the traits added; the name itself when there is none.
    QString fontWithAddedTraits(const QString& postScriptName, int traits) const;
    // A face name as other programs write it ("Times New Roman", "Arial", "Helvetica Bold"): the
    // standard face it stands for, or the name as a PostScript name can hold it ("Comic Sans MS"
    // becomes "ComicSansMS"; Helvetica when nothing is left).
    QString standardFaceFor(const QString& name) const;

private:
    FontManager() = default;
    void selectionChanged() const;

    Ref<Font> selected_;
    bool multiple_ = false;
    Ref<Font> conversionFont_;
    unsigned conversionParts_ = 0;
    std::function<void()> observer_;
};
