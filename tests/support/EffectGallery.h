#pragma once
// The gallery of effect graphics: each kind of effect graphic (arcs, stars, effect lines, point paths)
// on a page of its own, its shapes down the page and the looks a person gives them in the Effects
// inspector (graduated fill, neon outline, copies, shadow, arrow heads) across it. Each case is one
// shape in one look, named as a picture is, "StarOfStep2WithNeonOutline". tests/effects/EffectGalleryTest
// runs every case and page through the same checks; a new kind of effect graphic joins with a page, its
// shape makers and its looks in EffectGallery.cpp.
#include "effects/model/MetaGraphic.h"
#include <QSize>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

// A look: the effects given to a shape just made.
struct EffectLook {
    const char* name;  // how a case name ends: "WithNeonOutline"; empty for the plain shape
    std::function<void(MetaGraphic&)> give;
};

// The looks the pages share.
namespace effectlooks {
EffectLook plain();
// Two points wide with heads at both ends.
EffectLook arrowHeads();
// Five steps from red to yellow; closed first where an open path has no inside to fill.
EffectLook graduatedFill(bool closed = false);
// Three outlines from 1 to 5 points wide, red to yellow.
EffectLook neonOutline();
// The number of copies stepped (4, -3) from red to blue; closed first, as filled copies need an inside.
EffectLook copies(int number, bool closed = false);
// A grey shadow sheared by (0.5, 0.5); with a green fill that it shades where filled.
EffectLook shadow(bool filled);
}

// One page of the gallery and what each of its shapes must show alone.
struct GalleryPage {
    const char* name;  // "Arcs"
    QSize size;        // in points, drawn at zoom 1 for the shapes alone and at 4 against Ghostscript
    int leastInk;      // pixels each shape inks at least, drawn alone
    bool fromCacheToo; // each shape is also drawn on screen, the second time from its cache
};

struct GalleryCase {
    std::string name;
    const GalleryPage* page;
    // The shape in its look at its place on the page, ready to draw and not selected; null when the kind
    // could not be made (the star comes from its tool bundle).
    std::function<Ref<MetaGraphic>()> make;
};

const std::vector<GalleryPage>& galleryPages();
// Every case, page by page, each page's shapes in rows and its looks in columns.
const std::vector<GalleryCase>& galleryCases();
// The cases of the page, back to front as they are drawn.
std::vector<const GalleryCase*> casesOf(const GalleryPage& page);

// A case or page as the test runner prints it, by its name.
inline void PrintTo(const GalleryCase* c, std::ostream* os) { *os << c->name; }
inline void PrintTo(const GalleryPage* page, std::ostream* os) { *os << page->name; }
