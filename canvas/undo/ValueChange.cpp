/*
 * Reads and writes the page settings that the ValueChange template records. The template calls
 * read before the change and again at undo, and write at undo and redo.
 */
#include "canvas/undo/ValueChange.h"
#include "canvas/page/GraphicViewVorlanDesign.h"
#include "canvas/page/PageGrid.h"
#include "graphics/pictures/BackgroundImage.h"

template <> QUILLO_DEFINE_ABSTRACT_CLASS(ZoomChange, Change)
template <> QUILLO_DEFINE_ABSTRACT_CLASS(ViewColorChange, Change)
template <> QUILLO_DEFINE_ABSTRACT_CLASS(GridChange, Change)
template <> QUILLO_DEFINE_ABSTRACT_CLASS(BackgroundOpacityChange, Change)

float ZoomSetting::read(const Page& page)
{
    return page.zoom();
}

void ZoomSetting::write(Page& page, float zoom)
{
    page.setZoom(zoom);
}

Ref<Color> PageColorSetting::read(const Page& page)
{
    return page.bgColor();
}

void PageColorSetting::write(Page& page, const Ref<Color>& color)
{
    page.setBgColor(color);
}

GridSetting::Value GridSetting::read(const Page& page)
{
    // The values fill the struct in its member order: spacing, colour, visible, enabled.
    // Reordering the members would swap the two flags unnoticed.
    return {page.gridSpacing(), page.gridColor(), PageGrid::gridIsVisible(page), PageGrid::gridIsEnabled(page)};
}

void GridSetting::write(Page& page, const Value& grid)
{
    PageGrid::setGridSpacingAndColor(page, grid.spacing, grid.gray);
    PageGrid::setGridVisible(page, grid.visible);
    PageGrid::setGridEnabled(page, grid.enabled);
}

float BackgroundOpacitySetting::read(const Page& page)
{
    const BackgroundImage* image = page.templateImage();
    // A page without a background image reads as 0, a value that write then ignores.
    return image ? image->dissolve() : 0;
}

void BackgroundOpacitySetting::write(Page& page, float dissolve)
{
    BackgroundImage* image = page.templateImage();
    // An equal value returns early, which spares caching the whole page again.
    if (!image || image->dissolve() == dissolve) return;
    image->setDissolve(dissolve);
    page.cache(page.bounds(), false);
}
