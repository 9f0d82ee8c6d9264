#pragma once
#include "canvas/page/GraphicViewVorlanDesign.h"

// The archive rows a drawing page adds after its GraphicView part: the background image, the next
// layer number, the page colour, the units, the guides and the web-export record, in the layout of
// every version a page was ever stored with.
class DrawingPageArchive {
public:
    explicit DrawingPageArchive(GraphicViewVorlanDesign& page) : page_(page) {}

    static void encode(const GraphicViewVorlanDesign& page, Archiver& coder);
    static void writeGVVDFlags(const GraphicViewVorlanDesign& page, Archiver& coder);
    // Reads the drawing page's part; the GraphicView part has been read.
    void decode(Unarchiver& coder);
    void readGVVDFlags(Unarchiver& coder, int version);
    // gvvdFlags of older pages: ten unused bits, then useBgColor, displayDisabled, tooBigToCache, two
    // bits of units.
    void setGVVDFlagsWord(std::uint16_t word);

private:
    GraphicViewVorlanDesign& page_;
};
