#pragma once
#include "canvas/GraphicView.h"
#include "graphics/Guide.h"

// The framework's page view: the page that draws, from its offscreen cache, and archives its own part.
class GraphicViewVorlanDesign : public GraphicView {
    QUILLO_CLASS(GraphicViewVorlanDesign)
public:
    GraphicViewVorlanDesign() = default;
    explicit GraphicViewVorlanDesign(NSRect frame) : GraphicView(frame) {}

    // ==== Page archive: the drawing page's stored fields and its archive part (canvas/GraphicViewArchive.cpp) ====
public:
    // Measuring unit codes of a page.
    enum Units { Inches = 0, Centimetres = 1, Points = 2, Picas = 3 };

    Ref<Color> bgColor() const { return bgColor_; }
    // A colour equal to the current one changes nothing; another one redraws the page.
    void setBgColor(Ref<Color> color);
    int units() const { return units_; }
    void setUnits(int units) { units_ = units & 3; }
    bool tooBigToCache() const { return tooBigToCache_; }
    void setTooBigToCache(bool flag) { tooBigToCache_ = flag; }
    bool displayDisabled() const { return displayDisabled_; }
    // The page's web-export settings record, null when the page has none.
    Ref<Object> pageHtmlRecord() const { return pageHtmlRecord_; }
    void setPageHtmlRecord(Ref<Object> record) { pageHtmlRecord_ = std::move(record); }
    const QList<Ref<Guide>>& guideList() const { return guideList_; }
    void setGuideList(const QList<Ref<Guide>>& guides);
    // The largest identifier among the top-level graphics, 0 for an empty page.
    int highestIdentifier() const;

    void encodeWithCoder(Archiver& coder) const override;
    void initWithCoder(Unarchiver& coder) override;
    void writeGVVDFlags(Archiver& coder) const;
    void readGVVDFlags(Unarchiver& coder, int version);

protected:
    void setGVVDFlagsWord(std::uint16_t word);
    QList<Ref<Guide>> guideList_;
    bool useBgColor_ = false;
    bool displayDisabled_ = false;
    bool tooBigToCache_ = false;
    int units_ = 0;
    Ref<Color> bgColor_ = Color::white();
    Ref<Object> pageHtmlRecord_;
    // ==== end of the page archive block ====
};
