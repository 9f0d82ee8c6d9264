#pragma once

class GraphicView;
class GXGraphic;

// Places a ready-made text effect on a page as one undoable creation: the page's
// selection and tool are dropped, the graphic takes its copy rectangle's size at the visible origin
// snapped to the grid (centred in the visible area when it fits there), becomes selected and active,
// and is inserted and scrolled into view.
void autoCreateIn(GXGraphic& graphic, GraphicView& view);
