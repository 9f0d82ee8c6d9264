#pragma once
#include "platform/appkit/images/PlatformImage.h"
#include <functional>

class Image;
class Pasteboard;

// The picture of an image graphic: its representations are drawn through the graphic's transform
// (its scale, rotation, skew and flips), so that the cache holds the picture as the page shows it. It
// always scales when resized and keeps its data. A graphic-list file or pasted graphic list becomes
// its PostScript, made in memory by the page subsystem, never through the general pasteboard.
class RotImage : public PlatformImage {
    QUILLO_CLASS(RotImage)
public:
    // Set by the page subsystem at load: the PostScript of the graphics of a list file, and of the
    // graphic list on a pasteboard; empty when there is none.
    struct ListConversion {
        std::function<QByteArray(const QString& path)> postScriptOfListFile;
        std::function<QByteArray(Pasteboard* pasteboard)> postScriptOfPastedList;
    };
    static void setListConversion(ListConversion conversion);
    static const ListConversion& listConversion();

    RotImage();

    // The image of another picture's representations.
    void initWithImage(const PlatformImage& other);
    bool initWithContentsOfFile(const QString& path) override;
    bool initWithPasteboard(Pasteboard* pasteboard);
    // The pasteboard types a picture is read from, in the order they are tried.
    static QStringList readableTypes();

    // The graphic whose transform the picture is drawn through (not owned).
    Image* owner() const { return owner_; }
    void setOwner(Image* owner);

    bool drawRepresentation(ImageRep& rep, const NSRect& rect) override;

private:
    Image* owner_ = nullptr;
};
