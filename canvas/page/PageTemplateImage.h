#pragma once
#include "canvas/page/GraphicViewVorlanDesign.h"
#include "graphics/pictures/BackgroundImage.h"

class MenuItem;

// The background image of one drawing page: a picture or graphic-list file shown behind the graphics,
// kept apart from the graphic list and remembered by its file's path, with the commands that load,
// find again, hide and remove it.
class PageTemplateImage {
public:
    explicit PageTemplateImage(GraphicViewVorlanDesign& page) : page_(page), adapter_(page) {}

    void registerCommands();
    // Asks for a picture or graphic-list file and makes it the page's background image.
    void loadTemplateImage();
    // Makes the file the background image; NO (after an alert) when it holds no picture.
    bool initTemplateFromFile(const QString& path);
    // The graphics of a graphic-list file drawn into one background picture; null when it reads none.
    Ref<BackgroundImage> imageFromQuilloFile(const QString& path);
    // Loads the background image again from its file; when the file is gone, offers to find it and
    // otherwise removes the background. Always YES.
    bool reinitTemplateFromFile(const QString& path);
    // Asks for the moved file; YES when one was chosen.
    bool findTemplate();
    void unlinkTemplate();
    void removeTemplateImage();
    void hideShowBgImage();
    // The image takes the page's colour and zoom.
    void adoptTemplateImage(Ref<BackgroundImage> image);
    // Whether the page lost its background while it was read; answering clears it.
    bool takeChangedWhileRead();
    // Whether the menu item is enabled; none for an item that is no background-image command.
    std::optional<bool> validateMenuItem(MenuItem* item);

private:
    // What the background image asks of its page: the page's size, colour and zoom.
    class Adapter : public BackgroundImage::Page {
    public:
        explicit Adapter(const GraphicViewVorlanDesign& page) : page_(page) {}
        NSSize pageSize() const override { return page_.bounds().size; }
        Ref<Color> pageColor() const override { return page_.bgColor(); }
        float pageZoom() const override { return page_.zoom(); }

    private:
        const GraphicViewVorlanDesign& page_;
    };

    void showTemplateImage(Ref<BackgroundImage> image, const QString& path);

    GraphicViewVorlanDesign& page_;
    Adapter adapter_;
    bool changedWhileRead_ = false;
};
