#pragma once
#include "graphics/HTMLRecord.h"

// A link on a range of characters of a text graphic: a link record that knows where in the text it sits.
// While the text is edited the link is the value of the text attribute "VDTextLink" on its characters:
// a first line with the href (or "LOCAL", the page number, a tab and the destination anchor) and, after
// the first newline, the source anchor.
class TextLinkRecord : public HTMLRecord {
    QUILLO_CLASS(TextLinkRecord)
public:
    static inline const char* const AttributeName = "VDTextLink";

    TextLinkRecord() = default;
    TextLinkRecord(const QString& href, const QString& comment, int start, unsigned length, bool linksToDoc,
                   int pageNumber, const QString& sourceAnchor, const QString& destAnchor);

    using HTMLRecord::destinationAnchor;
    using HTMLRecord::HREF;
    using HTMLRecord::sourceAnchor;

    // The attribute value of a link; empty anchors count as absent.
    static QString HREF(const QString& href, bool linksToDoc, int pageNumber, const QString& sourceAnchor,
                        const QString& destAnchor);
    static bool isLocal(const QString& link);
    // The first line; the whole value without a newline; null when the value begins with a newline.
    static QString HREFOnly(const QString& link);
    // After the first newline (empty when it is last); null without a newline.
    static QString sourceAnchor(const QString& link);
    // Between the first tab and the first newline of a local value that has both; else null.
    static QString destinationAnchor(const QString& link);
    // 1 for an outside link, else the number after "LOCAL " up to the tab.
    static int pageNumberForLink(const QString& link);
    static Ref<TextLinkRecord> textLinkRecordFromString(const QString& link);

    int start() const override { return start_; }
    unsigned length() const { return length_; }
    void setStart(int start) { start_ = start; }
    void setLength(unsigned length) { length_ = length; }

    Ref<HTMLRecord> copy() const override;
    Ref<TextLinkRecord> cloneTextLink() const;

    void encodeWithCoder(Archiver& coder) const override;
    void initWithCoder(Unarchiver& coder) override;

private:
    int start_ = 0;
    unsigned length_ = 0;
};
