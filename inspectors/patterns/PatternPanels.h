#pragma once
#include "effects/patterns/PatternPaletteServices.h"
#include "inspectors/patterns/PatternEditing.h"

class Window;

// The pattern palette and the pattern editor as the registry, the fill inspector and the application
// reach them: each is made on first use.
class PatternPanels : public PatternPaletteServices, public PatternEditing {
public:
    // ---- The palette
    bool available() override;
    bool addPattern(const Ref<Pattern>& pattern, const QImage& image) override;
    void resizeMatrix() override;
    void orderFrontPalette() override;

    // ---- The editor
    void editPatternInGraphic(Graphic* graphic) override;
    void editPattern(Pattern* pattern) override;
    // Opens the editor on the pattern of the first selected graphic of the window's page that fills
    // with one, else as it was.
    void orderFrontEditor(Window* topDocument);
};
