#pragma once
#include "platform/appkit/Color.h"
#include "platform/foundation/Object.h"
#include <QString>

class Archiver;
class Unarchiver;

// The web-export settings of one page, or of a whole document (its master record): the colours and
// BODY start tag of the exported page, the HTML written above and below the page, the prefix of the
// page title, the background image URL, the margins and coalesce grid of the page table, the JPEG
// quality, the navigation bars and the kind of table of contents.
class PageHtmlRecord : public Object {
    QUILLO_CLASS(PageHtmlRecord)
public:
    static constexpr int ClassVersion = 10;
    // textTOC: a thumbnail table of contents, a text list, or none.
    enum { ThumbnailTOC = 0, TextTOC = 1, NoTOC = -1 };
    static constexpr int DefaultQuality = 75;
    static constexpr int DefaultMargin = 10;

    // Empty texts, no colours (they count as white in the BODY tag), quality 75, margins 10.
    PageHtmlRecord() = default;

    struct Settings {
        QString header, footer, titlePrefix, imageURL;
        Ref<Color> bgColor, textColor, linkColor, alinkColor, vlinkColor;
        int textTOC = ThumbnailTOC;
        bool navigationBar = false, navigationBarBelow = false, bgColorIsFromView = false, gifsAlpha = false;
        int leftMargin = DefaultMargin, topMargin = DefaultMargin, gridSize = 0, factor = DefaultQuality;
    };
    // The designated initialiser: a negative grid becomes 0, a quality of 0 or less 75.
    explicit PageHtmlRecord(const Settings& settings);
    // A record from the HTML settings of the user defaults.
    static Ref<PageHtmlRecord> recordFromSettings();

    const QString& header() const { return header_; }
    const QString& footer() const { return footer_; }
    const QString& bodyString() const { return bodyString_; }
    const QString& pageTitlePrefix() const { return prefix_; }
    const QString& imageURL() const { return imageURL_; }
    Ref<Color> bgColor() const { return bgColor_; }
    Ref<Color> textColor() const { return textColor_; }
    Ref<Color> linkColor() const { return linkColor_; }
    Ref<Color> alinkColor() const { return alinkColor_; }
    Ref<Color> vlinkColor() const { return vlinkColor_; }
    bool useNavigationBar() const { return useNavigationBar_; }
    bool useNavigationBarBelow() const { return useNavigationBarBelow_; }
    bool gifsHaveAlpha() const { return gifsHaveAlpha_; }
    bool bgColorFromView() const { return bgColorFromView_; }
    bool userSetBody() const { return userSetBody_; }
    bool useMaster() const { return useMasterRecord_; }
    int textTOC() const { return textTOC_; }
    bool noTOC() const { return textTOC_ == NoTOC; }
    int leftMargin() const { return leftMargin_; }
    int topMargin() const { return topMargin_; }
    int gridSize() const { return gridSize_; }
    int compressionFactor() const { return qFactor_; }
    // The HTMLCenterTable setting; the record stores nothing for it.
    static bool centerTable();

    // Texts: a null argument is kept as the empty string. setBodyString neither marks the body as the
    // user's nor recomputes anything.
    void setHeader(const QString& text) { header_ = nonNull(text); }
    void setFooter(const QString& text) { footer_ = nonNull(text); }
    void setPageTitlePrefix(const QString& text) { prefix_ = nonNull(text); }
    void setImageURL(const QString& text) { imageURL_ = nonNull(text); }
    void setBodyString(const QString& text) { bodyString_ = nonNull(text); }
    // Colours recompute the BODY tag.
    void setBGColor(Ref<Color> color);
    void setTheTextColor(Ref<Color> color);
    void setLinkColor(Ref<Color> color);
    void setAlinkColor(Ref<Color> color);
    void setVlinkColor(Ref<Color> color);
    void setUseMaster(bool flag) { useMasterRecord_ = flag; }
    void setUseNavigationBar(bool flag) { useNavigationBar_ = flag; }
    void setUseNavigationBarBelow(bool flag) { useNavigationBarBelow_ = flag; }
    void setGifsHaveAlpha(bool flag) { gifsHaveAlpha_ = flag; }
    void setBgColorFromView(bool flag) { bgColorFromView_ = flag; }
    void setUserSetBody(bool flag) { userSetBody_ = flag; }
    void setTextTOC(int kind) { textTOC_ = kind; }
    void setCompressionFactor(int factor) { qFactor_ = factor; }
    void setGridSize(int size) { gridSize_ = size < 0 ? 0 : size; }

    // Replaces the BODY tag from the colours and the image URL, unless the body is the user's own.
    void calcBodyString();
    // "<BODY BACKGROUND=... BGCOLOR=... TEXT=... LINK=... ALINK=... VLINK=...>", BACKGROUND only with a URL.
    static QString bodyStringForBG(const Color* bg, const Color* text, const Color* link, const Color* alink,
                                   const Color* vlink, const QString& imageURL);

    bool isEqual(const Object* other) const override;
    void encodeWithCoder(Archiver& coder) const override;
    void initWithCoder(Unarchiver& coder) override;

private:
    static QString nonNull(const QString& text) { return text.isNull() ? QString(QLatin1String("")) : text; }
    void readFlags(Unarchiver& coder, int version);
    void readTexts(Unarchiver& coder, int version);

    bool useMasterRecord_ = false;
    bool useNavigationBar_ = false;
    bool gifsHaveAlpha_ = false;
    bool bgColorFromView_ = false;
    bool userSetBody_ = false;
    bool useNavigationBarBelow_ = false;
    int textTOC_ = ThumbnailTOC;
    int leftMargin_ = DefaultMargin;
    int topMargin_ = DefaultMargin;
    int gridSize_ = 0;
    int qFactor_ = DefaultQuality;
    Ref<Color> bgColor_;
    Ref<Color> textColor_;
    Ref<Color> vlinkColor_;
    Ref<Color> alinkColor_;
    Ref<Color> linkColor_;
    QString bodyString_ = QLatin1String("");
    QString header_ = QLatin1String("");
    QString footer_ = QLatin1String("");
    QString prefix_ = QLatin1String("");
    QString imageURL_ = QLatin1String("");
};

// An HTML colour "#RRGGBB" (upper-case hexadecimal) of the colour in calibrated RGB, alpha ignored;
// a null colour is white.
QString colorStringFor(const Color* color);
QString colorStringForRGB(int red, int green, int blue);
