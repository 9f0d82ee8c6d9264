#pragma once
#include "canvas/page/GraphicView.h"
#include "platform/foundation/MutableArray.h"

// The archive rows of one page's GraphicView part: the zoom, the grid, the graphic list, the flag
// bytes, the patterns the graphics use, the layers, the title and the page's dictionary, in the layout
// of every version a page was ever stored with.
class PageArchive {
public:
    explicit PageArchive(GraphicView& page) : page_(page) {}

    // A stored grid spacing that is not positive gives the default of 10.
    static float usableGridSpacing(float spacing);
    // The objects as an archived array.
    template <class T>
    static Ref<MutableArray> arrayOf(const QList<Ref<T>>& objects)
    {
        QList<Ref<Object>> elements;
        elements.reserve(objects.size());
        for (const Ref<T>& object : objects)
            elements.append(Ref<Object>(object.get()));
        return makeRef<MutableArray>(std::move(elements));
    }

    static void encode(const GraphicView& page, Archiver& coder);
    static void writeGViewFlags(const GraphicView& page, Archiver& coder);
    static void writeThemOtherFlags(const GraphicView& page, Archiver& coder);
    void decode(Unarchiver& coder);
    void readGViewFlags(Unarchiver& coder);
    void readThemOtherFlags(Unarchiver& coder);
    // The 16-bit flag word of older pages, bit 0 first.
    void setGViewFlagsWord(std::uint16_t word);
    // The version of GraphicView the archive stores; a damaged archive when it stores none.
    static int storedPageVersion(Unarchiver& coder);

private:
    void readPageFields(Unarchiver& coder, int version);
    void readOldPageFields(Unarchiver& coder, int version);
    static Ref<Object> readGraphicList(Unarchiver& coder);
    void readOldPatternsAndFlags(Unarchiver& coder, int version);
    void readEditView(Unarchiver& coder);
    void handOverPatterns(const Ref<Object>& patterns);
    void finishReadingPage();
    void fitFrameToZoom();

    GraphicView& page_;
};
