#pragma once
#include "effects/patterns/PatternPaletteServices.h"
#include "inspectors/DragPalette.h"
#include "platform/appkit/views/WindowDelegate.h"

class Pattern;
class PatternMatrix;

// The floating "Patterns" window: one 28-point swatch per registered pattern, in the registry's order.
// Patterns enter the library through it: the editor saves here, and patterns and pattern files dropped
// on it are added; when a name is taken it asks whether to update, cancel or rename.
class PatternPalette : public DragPalette, public PatternPaletteServices, public WindowDelegate {
    QUILLO_CLASS(PatternPalette)
public:
    static constexpr int DefaultColumns = 10;
    static constexpr float CellSide = 28;
    static inline const QString FrameName = QStringLiteral("Pattern_Palette");

    PatternPalette();
    // The shared palette, made, filled and shown on first use; null when its interface does not load.
    // A failure while filling it is logged and raised again.
    static PatternPalette* shared();

    bool loadNib() override;
    void doWindowStuff();
    PatternMatrix* patternMatrix() const;
    int numberColumns() const { return numberColumns_; }
    static int patternCount();

    // Fills the grid from the registry, blank disabled cells after the last pattern.
    void loadMatrix();
    // Fills the cell at the position (adding a row when it lies past the grid) with the pattern's swatch,
    // or blanks and disables it for null.
    void addPatternToMatrixAt(Pattern* pattern, int position);
    // Shows a pattern just registered in the cell after the last one.
    void addPatternToMatrix(const Ref<Pattern>& pattern, const QImage& image);
    // Renews the grid to the column count and fills it again, when that count changed or when forced.
    void resizeMatrix(bool forced);

    // ---- The palette as the registry and the editor reach it
    bool available() override { return true; }
    bool addPattern(const Ref<Pattern>& pattern, const QImage& image) override;
    void resizeMatrix() override { resizeMatrix(true); }
    void orderFrontPalette() override;

    bool fillPasteboard(Pasteboard* pasteboard, Nifty2DMatrix::Cell* cell) override;
    NSSize windowWillResizeToSize(Window* window, NSSize proposed) override;
    void windowDidResize(Window* window) override;
    void windowDidMove(Window* window) override;

private:
    enum class NameAnswer { Update, Cancel, Rename };
    NameAnswer askAboutTakenName(const QString& name) const;
    bool updatePattern(const Ref<Pattern>& pattern, const QImage& image);
    // A new name for the pattern, asked for; null when none was given.
    QString askForNewName(const QString& name) const;
    void registerAndShow(const Ref<Pattern>& pattern, const QImage& image);
    void fitMatrix();
    void showChanges();
    void fillCell(Nifty2DMatrix::Cell* cell, Pattern* pattern, const QImage& image);
    int positionOf(const Pattern* pattern) const;
    static void redrawDocuments();

    int numberColumns_ = DefaultColumns;
};
