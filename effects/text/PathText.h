#pragma once
#include "effects/paths/MPolyBez.h"
#include <QByteArray>
#include <functional>

class Font;
class GXGraphic;

// A string set along a Bezier path, each character turned to the path's direction where it stands. It is
// made by binding a text effect to a Bezier path and taken apart again into the two. Only the string is
// drawn, in the graphic's colour: the path and the effects are not. The string is held as the bytes of
// the text faces' encoding.
class PathText : public MPolyBez {
    QUILLO_CLASS(PathText)
public:
    // The longest string and font name an archive may hold.
    static constexpr int MaxArchivedString = 1 << 20;
    static constexpr int MaxArchivedFontName = 1024;

    QString title() const override;

    // A text effect and a Bezier path in either order; false (and nothing made) for another pair, or for
    // a text whose characters the text faces' encoding cannot hold.
    bool initList(const QList<Ref<Graphic>>& list);
    void initFromBez(MBezier* path);
    void initFromGxg(GXGraphic* text);

    const QByteArray& bytes() const { return string_; }
    QString string() const override;
    void setStringValue(const QString& text) override;
    Ref<Font> font() const { return font_; }
    void setFont(const Ref<Font>& font);
    float fsize() const { return fsize_; }
    // The font panel's change of font.
    void changeFont();
    void getNewFontSize(const float* size);
    Ref<Color> textColor() const override { return color(); }
    void changeTextColor(Ref<Color> color) { changeColor(std::move(color)); }

    using MPolyBez::draw;
    bool draw() override;
    // The text may stand out by one font size on every side of the path.
    void getCopyRect() override;
    bool isValid() override { return true; }
    void acceptColor(Ref<Color> color, NSPoint point) override;
    // Unbinds: a Bezier path of the same points and attributes, then in front of it a text effect with
    // the string, font, colour and bounds, both selected and inserted at the index.
    void transferSubGraphicsTo(const std::function<void(Graphic*, int)>& insert, int index) const;
    // The page's Ungroup: the path and the text, as transferSubGraphicsTo makes them.
    QList<Ref<Graphic>> takenApart() const override;

    void encodeWithCoder(Archiver& coder) const override;
    void initWithCoder(Unarchiver& coder) override;

    static void registerAttributes();

private:
    // The font of the name at the size; a missing one (or a stand-in face) gives the user font, logged.
    void lookUpFont(const QString& name, float size);

    QByteArray string_;
    Ref<Font> font_;
    float fsize_ = 0;
};
