#pragma once
#include "graphics/pictures/Image.h"

class EPSImageRep;

// The picture a page shows behind its graphics: a template to trace or a page background. The page
// owns it apart from its graphic list; it is locked and never selected. It shows a copy of the picture
// dissolved into the page's background colour by a fraction, and prints that copy, or the EPS itself
// when the picture has an EPS representation and is not dissolved.
class BackgroundImage : public Image {
    QUILLO_CLASS(BackgroundImage)
public:
    // What the image asks of its page.
    class Page {
    public:
        virtual ~Page() = default;
        virtual NSSize pageSize() const = 0;
        virtual Ref<Color> pageColor() const = 0;
        virtual float pageZoom() const = 0;
    };

    void init() override;
    // The picture of the file centred in the page; NO when the file holds no picture.
    bool initFromFile(const QString& path, Page* page);
    void setPage(Page* page);
    Page* page() const { return page_; }

    float dissolve() const { return dissolve_; }
    // A different fraction is stored and the dissolved copy made again.
    void setDissolve(float fraction);
    bool isTiled() const { return isTiled_; }
    void setIsTiled(bool flag) { isTiled_ = flag; }
    // Around printing: the dissolved copy is made without alpha for the paper.
    void getPrintMap();
    void releasePrintMap();
    // The last EPS representation of the picture, or null.
    EPSImageRep* epsRep() const;
    // The dissolved picture at its natural size, for the caller to keep (web export).
    Ref<RotImage> dissolvedImage(const Color* color = nullptr);
    RotImage* currentDissolvedImage() const { return dissolvedImage_.get(); }
    // How often the dissolved copy was made; a test sees whether a setting remade it.
    int dissolveCount() const { return dissolveCount_; }

    void getNewDissolveImage();
    void getNewDissolveImage(const Color* color);

    void imageDidNotDraw(PlatformImage&, const NSRect&) override {}
    void zoomGraphicTo(const float* newZoom, const float* oldZoom) override;

    using Graphic::draw;
    bool draw() override;

    void encodeWithCoder(Archiver& coder) const override;
    void initWithCoder(Unarchiver& coder) override;

protected:
    void setUp() override;

private:
    Ref<RotImage> dissolvedImage_;
    float dissolve_ = 1;
    bool isTiled_ = true;
    bool inPrint_ = false;
    Page* page_ = nullptr;
    int dissolveCount_ = 0;
};
