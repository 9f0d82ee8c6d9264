#pragma once

class GXGraphic;
class View;

// Places a ready-made text effect on a page as one undoable creation: the page's
// selection and tool are dropped, the graphic takes its copy rectangle's size at the visible origin
// snapped to the grid (centred in the visible area when it fits there), becomes selected and active,
// and is inserted and scrolled into view. A view that is no page is left alone.
void autoCreateIn(GXGraphic& graphic, View& page);
