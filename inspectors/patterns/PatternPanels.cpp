/*
 * Passes calls on to the shared palette and the shared editor. Asking for the palette can build,
 * fill and show it, so even available() may have that effect. When the palette or the editor
 * cannot be had, the call does nothing or answers false.
 */
#include "inspectors/patterns/PatternPanels.h"
#include "app/documents/DocumentVorlanDesign.h"
#include "canvas/page/GraphicViewVorlanDesign.h"
#include "inspectors/patterns/MakePattern.h"
#include "effects/patterns/Pattern.h"
#include "inspectors/patterns/PatternPalette.h"
#include "platform/appkit/views/Window.h"

bool PatternPanels::available() { return PatternPalette::shared() != nullptr; }

bool PatternPanels::addPattern(const Ref<Pattern>& pattern, const QImage& image)
{
    PatternPalette* palette = PatternPalette::shared();
    return palette && palette->addPattern(pattern, image);
}

void PatternPanels::resizeMatrix()
{
    if (PatternPalette* palette = PatternPalette::shared())
        palette->resizeMatrix();
}

void PatternPanels::orderFrontPalette()
{
    if (PatternPalette* palette = PatternPalette::shared())
        palette->orderFrontPalette();
}

void PatternPanels::editPatternInGraphic(Graphic* graphic)
{
    if (MakePattern* editor = MakePattern::shared())
        editor->editPatternInGraphic(graphic);
}

void PatternPanels::editPattern(Pattern* pattern)
{
    MakePattern* editor = MakePattern::shared();
    if (!editor)
        return;
    // A null pattern leaves the editor's present content alone and just brings it forward.
    if (pattern)
        editor->editPattern(Ref<Pattern>(pattern));
    editor->orderFront();
}

void PatternPanels::orderFrontEditor(Window* topDocument)
{
    // The page is null when there is no window, when its delegate is not such a document, or when
    // the document is the editor itself. existing() is asked instead of shared(), so the
    // comparison alone does not make an editor.
    auto* document = dynamic_cast<DocumentVorlanDesign*>(topDocument ? topDocument->delegate() : nullptr);
    Graphic* filled = nullptr;
    if (GraphicViewVorlanDesign* page = document && document != MakePattern::existing() ? document->view() : nullptr)
        for (const Ref<Graphic>& graphic : page->selectedGraphics())
            if (graphic->usePattern()) {
                filled = graphic.get();
                break;
            }
    editPatternInGraphic(filled);
}
