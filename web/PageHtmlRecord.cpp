/*
 * Keeps the web-export settings of a page and moves them to and from archives. A record starts
 * from the user defaults, a Settings value or an archive. The colour setters and the Settings
 * constructor run calcBodyString, which rebuilds the BODY tag from the colours and the image URL,
 * so a caller that changes only the URL must call it afterwards. Reading takes the stored tag
 * instead and follows the writing order value by value, with the class version choosing the
 * layout.
 */
#include "web/PageHtmlRecord.h"
#include "graphics/GraphicCapabilities.h"
#include "graphics/HTMLRecord.h"
#include "graphics/VDDefaults.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/ArchiveCString.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Unarchiver.h"

QUILLO_DEFINE_CLASS(PageHtmlRecord, Object)
QUILLO_ARCHIVABLE(PageHtmlRecord, PageHtmlRecord::ClassVersion)
QUILLO_CAPABILITIES(PageHtmlRecord, Capability::HoldsPageHtml)

QString colorStringForRGB(int red, int green, int blue)
{
    // The width of 2 is a minimum, so the arguments must lie in 0 to 255 to give six digits: 255,
    // 128, 0 gives #FF8000.
    return QString::asprintf("#%02X%02X%02X", red, green, blue);
}

QString colorStringFor(const Color* color)
{
    if (!color)
        return colorStringForRGB(255, 255, 255);
    Ref<Color> rgb = color->toRGB();
    if (!rgb)
        return colorStringForRGB(255, 255, 255);
    // The conversion to int cuts the fraction off: a component of 0.5 gives 127.5, then 127,
    // written as 7F.
    return colorStringForRGB(int(rgb->redComponent() * 255), int(rgb->greenComponent() * 255),
                             int(rgb->blueComponent() * 255));
}

PageHtmlRecord::PageHtmlRecord(const Settings& s)
{
    setHeader(s.header);
    setFooter(s.footer);
    setPageTitlePrefix(s.titlePrefix);
    setImageURL(s.imageURL);
    setGridSize(s.gridSize);
    leftMargin_ = s.leftMargin;
    topMargin_ = s.topMargin;
    qFactor_ = s.factor > 0 ? s.factor : DefaultQuality;
    bgColorFromView_ = s.bgColorIsFromView;
    // The colours go straight into the fields, so the tag is built once below rather than at each
    // of five setters.
    bgColor_ = s.bgColor;
    textColor_ = s.textColor;
    linkColor_ = s.linkColor;
    alinkColor_ = s.alinkColor;
    vlinkColor_ = s.vlinkColor;
    calcBodyString();
    textTOC_ = s.textTOC;
    useNavigationBar_ = s.navigationBar;
    useNavigationBarBelow_ = s.navigationBarBelow;
    gifsHaveAlpha_ = s.gifsAlpha;
}

Ref<PageHtmlRecord> PageHtmlRecord::recordFromSettings()
{
    Settings s;
    auto text = [](const char* key) { return VDGetDefaultStringValue(QLatin1String(key)); };
    auto color = [](const char* key) { return VDGetDefaultColorValue(QLatin1String(key)); };
    auto number = [](const char* key) { return VDGetDefaultIntValue(QLatin1String(key)); };
    auto flag = [](const char* key) { return VDGetDefaultBoolValue(QLatin1String(key)); };
    s.header = text("HTMLHeader");
    s.footer = text("HTMLFooter");
    s.titlePrefix = text("HTMLTitle");
    s.imageURL = text("HTMLBackgroundImageURL");
    s.bgColor = color("HTMLBgColor");
    s.textColor = color("HTMLTextColor");
    s.linkColor = color("HTMLLinkColor");
    s.alinkColor = color("HTMLAlinkColor");
    s.vlinkColor = color("HTMLVlinkColor");
    s.textTOC = number("HTMLTOCIsText");
    s.navigationBar = flag("HTMLUseNavigationBar");
    s.navigationBarBelow = flag("HTMLUseNavigationBarBelow");
    s.bgColorIsFromView = flag("HTMLBColorIsFromView");
    s.gifsAlpha = flag("TIFFHasAlpha");
    s.leftMargin = number("HTMLLeftTableMargin");
    s.topMargin = number("HTMLTopTableMargin");
    s.gridSize = number("HTMLTableCoalesce");
    s.factor = number("JPEG_Compression");
    return makeRef<PageHtmlRecord>(s);
}

bool PageHtmlRecord::centerTable()
{
    return VDGetDefaultBoolValue(QStringLiteral("HTMLCenterTable"));
}

void PageHtmlRecord::setBGColor(Ref<Color> color)
{
    // Stored first, because calcBodyString reads the field. With userSetBody_ set, the colour
    // changes but the tag stays.
    bgColor_ = std::move(color);
    calcBodyString();
}

void PageHtmlRecord::setTheTextColor(Ref<Color> color)
{
    textColor_ = std::move(color);
    calcBodyString();
}

void PageHtmlRecord::setLinkColor(Ref<Color> color)
{
    linkColor_ = std::move(color);
    calcBodyString();
}

void PageHtmlRecord::setAlinkColor(Ref<Color> color)
{
    alinkColor_ = std::move(color);
    calcBodyString();
}

void PageHtmlRecord::setVlinkColor(Ref<Color> color)
{
    vlinkColor_ = std::move(color);
    calcBodyString();
}

void PageHtmlRecord::calcBodyString()
{
    // Keeps the user's own tag. Clearing the flag rebuilds nothing by itself, so this method has
    // to run again after setUserSetBody(false).
    if (userSetBody_)
        return;
    bodyString_ = bodyStringForBG(bgColor_.get(), textColor_.get(), linkColor_.get(), alinkColor_.get(),
                                  vlinkColor_.get(), imageURL_);
}

QString PageHtmlRecord::bodyStringForBG(const Color* bg, const Color* text, const Color* link, const Color* alink,
                                        const Color* vlink, const QString& imageURL)
{
    QString body = QStringLiteral("<BODY");
    auto attribute = [&body](const char* name, const QString& value) {
        // Both places are filled in one pass, so a URL that contains %1 or %20 is inserted as it
        // stands.
        body += QStringLiteral(" %1=\"%2\"").arg(QLatin1String(name), value);
    };
    if (!imageURL.isEmpty())
        attribute("BACKGROUND", imageURL);
    attribute("BGCOLOR", colorStringFor(bg));
    attribute("TEXT", colorStringFor(text));
    attribute("LINK", colorStringFor(link));
    attribute("ALINK", colorStringFor(alink));
    attribute("VLINK", colorStringFor(vlink));
    return body + QLatin1Char('>');
}

namespace {

bool sameColor(const Ref<Color>& a, const Ref<Color>& b)
{
    // Two missing colours are equal, one missing and one present are not; isEqual runs only when
    // both exist.
    return a ? bool(b) && a->isEqual(b.get()) : !b;
}

}

bool PageHtmlRecord::isEqual(const Object* other) const
{
    auto* r = dynamic_cast<const PageHtmlRecord*>(other);
    // A null or an object of another class fails the cast and is unequal. Each stored field takes
    // part, the BODY tag included, so a new field belongs here too.
    return r && r->useMasterRecord_ == useMasterRecord_ && r->useNavigationBar_ == useNavigationBar_
        && r->gifsHaveAlpha_ == gifsHaveAlpha_ && r->bgColorFromView_ == bgColorFromView_
        && r->userSetBody_ == userSetBody_ && r->useNavigationBarBelow_ == useNavigationBarBelow_
        && r->textTOC_ == textTOC_ && r->leftMargin_ == leftMargin_ && r->topMargin_ == topMargin_
        && r->gridSize_ == gridSize_ && r->qFactor_ == qFactor_ && sameColor(r->bgColor_, bgColor_)
        && sameColor(r->textColor_, textColor_) && sameColor(r->vlinkColor_, vlinkColor_)
        && sameColor(r->alinkColor_, alinkColor_) && sameColor(r->linkColor_, linkColor_)
        && r->bodyString_ == bodyString_ && r->header_ == header_ && r->footer_ == footer_ && r->prefix_ == prefix_
        && r->imageURL_ == imageURL_;
}

// ---- Archive

void PageHtmlRecord::encodeWithCoder(Archiver& coder) const
{
    Object::encodeWithCoder(coder);
    // One format letter per value, in the order readFlags takes them for versions above 8. A
    // change of layout needs a higher ClassVersion and a branch of its own there, or older
    // archives would be misread.
    coder.encodeValues("CCCCCCiii", useMasterRecord_, useNavigationBar_, gifsHaveAlpha_, bgColorFromView_, userSetBody_,
                       useNavigationBarBelow_, textTOC_, leftMargin_, topMargin_);
    auto html = [](const QString& text) { return htmlCStringFromText(text); };
    coder.encodeValues("****ii*", html(header_), html(bodyString_), html(footer_), cStringFromText(imageURL_, false),
                       gridSize_, qFactor_, html(prefix_));
    // The order matters to initWithCoder, which reads five objects in turn: vlinkColor_ comes
    // third and linkColor_ last.
    for (const Ref<Color>& color : {bgColor_, textColor_, vlinkColor_, alinkColor_, linkColor_})
        coder.encodeObject(color);
}

void PageHtmlRecord::initWithCoder(Unarchiver& coder)
{
    Object::initWithCoder(coder);
    const int version = coder.versionForClassName(QStringLiteral("PageHtmlRecord"));
    // The version must be known before the first value is read, since it decides which values
    // follow.
    if (version < 0)
        coder.raiseDamaged(QStringLiteral("the archive holds no version of PageHtmlRecord"));
    readFlags(coder, version);
    readTexts(coder, version);
    // Assigned without the setters, so the tag just read by readTexts is not recomputed.
    bgColor_ = coder.decodeObjectOfClass<Color>();
    textColor_ = coder.decodeObjectOfClass<Color>();
    vlinkColor_ = coder.decodeObjectOfClass<Color>();
    alinkColor_ = coder.decodeObjectOfClass<Color>();
    linkColor_ = coder.decodeObjectOfClass<Color>();
}

void PageHtmlRecord::readFlags(Unarchiver& coder, int version)
{
    // Bytes an older layout does not fill stay 0: at version 5 f[5] is unread, so
    // useNavigationBarBelow_ ends false.
    std::uint8_t f[7] = {};
    useNavigationBarBelow_ = false;
    // These stand where the layout lacks them: the contents kind up to version 6, the margins up
    // to version 8.
    textTOC_ = ThumbnailTOC;
    leftMargin_ = topMargin_ = DefaultMargin;
    if (version <= 5) {
        coder.decodeValues("CCCCC", &f[0], &f[1], &f[2], &f[3], &f[4]);
    } else if (version == 6) {
        coder.decodeValues("CCCCCC", &f[0], &f[1], &f[2], &f[3], &f[4], &f[5]);
    } else if (version <= 8) {
        coder.decodeValues("CCCCCCC", &f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &f[6]);
        // The kind of contents in one byte: 255 is the "none" of -1.
        textTOC_ = f[6] == 255 ? int(NoTOC) : int(f[6]);
    } else {
        coder.decodeValues("CCCCCCiii", &f[0], &f[1], &f[2], &f[3], &f[4], &f[5], &textTOC_, &leftMargin_, &topMargin_);
    }
    useMasterRecord_ = f[0];
    useNavigationBar_ = f[1];
    gifsHaveAlpha_ = f[2];
    bgColorFromView_ = f[3];
    userSetBody_ = f[4];
    useNavigationBarBelow_ = f[5];
}

void PageHtmlRecord::readTexts(Unarchiver& coder, int version)
{
    QByteArray header, body, footer, url, prefix;
    int grid = 0;
    qFactor_ = DefaultQuality;
    if (version <= 4)
        coder.decodeValues("****i", &header, &body, &footer, &url, &grid);
    else if (version <= 7)
        coder.decodeValues("****ii", &header, &body, &footer, &url, &grid, &qFactor_);
    else
        coder.decodeValues("****ii*", &header, &body, &footer, &url, &grid, &qFactor_, &prefix);
    header_ = nonNull(textFromCString(header));
    bodyString_ = nonNull(textFromCString(body));
    footer_ = nonNull(textFromCString(footer));
    imageURL_ = nonNull(textFromCString(url));
    // Versions up to 7 hold no prefix, so an empty byte array is converted here.
    prefix_ = nonNull(textFromCString(prefix));
    // The grid of versions up to 9 is read to keep the position in the archive, then dropped for
    // the user default.
    setGridSize(version >= 10 ? grid : VDGetDefaultIntValue(QStringLiteral("HTMLTableCoalesce")));
}
