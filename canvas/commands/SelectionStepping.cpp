// Stepping the drawing page's selection and selecting the graphics of one class.
#include "canvas/commands/SelectionStepping.h"
#include "graphics/Graphic.h"
#include "platform/appkit/Application.h"

int SelectionStepping::firstSelectedIndex() const
{
    const PageState& state = page_.state();
    // Only the first entry of the selection list counts when several graphics are selected; -1
    // stands for an empty selection.
    return state.slist.isEmpty() ? -1 : page_.indexOfGraphic(state.slist.first().get());
}

void SelectionStepping::selectNext()
{
    const int count = int(page_.state().glist.size());
    const int first = firstSelectedIndex();
    // With five graphics, a first index of 2 starts at 3, while 4 (the last) and -1 (none) both
    // start at 0.
    selectGraphicAt(first < 0 || first + 1 >= count ? 0 : first + 1, true);
}

void SelectionStepping::selectPrev()
{
    const int count = int(page_.state().glist.size());
    const int first = firstSelectedIndex();
    // With five graphics, both 0 and -1 start at 4. On an empty page this gives -1, which
    // selectGraphicAt turns away.
    selectGraphicAt(first <= 0 ? count - 1 : first - 1, false);
}

void SelectionStepping::selectGraphicAt(int index, bool next)
{
    const int count = int(page_.state().glist.size());
    // An empty page returns silently; the beep is kept for a page whose graphics are all locked or
    // invisible.
    if (count == 0 || index < 0 || index >= count)
        return;
    Graphic* graphic = nextGraphicFrom(page_.state().glist, index, next);
    if (!graphic) {
        Application::beep();
        return;
    }
    page_.selectGraphic(graphic);
    page_.updateInspector();
}

Graphic* SelectionStepping::nextGraphicFrom(const GraphicView::GraphicList& graphics, int index, bool next)
{
    const int count = int(graphics.size());
    if (index < 0 || index >= count)
        return nullptr;
    const int step = next ? 1 : -1;
    // Adding count keeps the remainder from going negative: with four graphics, stepping back from
    // 0 gives (0 - 1 + 4) % 4 = 3. Counting the visits ends the search after one full round, so a
    // sole eligible graphic is found from any start, even if it is the one already selected.
    for (int visited = 0, i = index; visited < count; ++visited, i = (i + step + count) % count)
        if (isEligible(*graphics[i]))
            return graphics[i].get();
    return nullptr;
}

// Locked graphics and those of hidden layers stay out, as for Select All: the next Delete must not
// remove what cannot be seen or was locked against editing.
void SelectionStepping::selectAllOfType()
{
    Graphic* selected = page_.selectedGraphic();
    if (!selected)
        return;
    const Class* graphicClass = selected->isa();
    // The loop touches only the graphics; the page's selection and drawing are brought up to date
    // once, after it.
    for (const Ref<Graphic>& graphic : page_.state().glist)
        if (graphic->isMemberOfClass(graphicClass) && isEligible(*graphic))
            graphic->select();
    page_.getSelection();
    page_.recacheSelection();
    page_.flushWindow();
}

void SelectionStepping::selectAllOfClass(const Class* graphicClass)
{
    if (!graphicClass)
        return;
    // The loop below only adds to the selection, so the old one has to go first. A null class has
    // returned by now and leaves the selection as it was.
    page_.deselectAll(&page_);
    PageState& state = page_.state();
    for (auto it = state.glist.crbegin(); it != state.glist.crend(); ++it)
        if ((*it)->isMemberOfClass(graphicClass) && isEligible(**it))
            (*it)->select();
    page_.getSelection();
    page_.redrawVisibleRect();
}

std::optional<bool> SelectionStepping::validateMenuItem(const QString& action) const
{
    // Needs exactly one selected graphic, since its class decides what is taken.
    if (action == QLatin1String("selectAllOfType"))
        return page_.state().slist.size() == 1;
    return std::nullopt;
}
