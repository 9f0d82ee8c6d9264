/*
 * Checks how link records and animation records are archived, read back and, for links, built from
 * and split into attribute strings. Most tests send a record through the archiver and unarchiver
 * and compare the fields. Others write the rows by hand with ArchivedRows, either to compare bytes
 * with what the record writes or to feed the reader an older or mismatched layout. Damaged
 * archives must raise an Exception, while the animation file functions report failure through
 * their result instead.
 */
#include "tests/support/GraphicArchiveFixture.h"
#include "graphics/AnimationRecord.h"
#include "graphics/HTMLRecord.h"
#include "graphics/text/TextLinkRecord.h"
#include "platform/foundation/ArchiveCString.h"
#include "platform/foundation/List.h"
#include "platform/foundation/Unarchiver.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Archives the object as the root, reads the bytes back and casts to the same type, so what a test
// sees afterwards has come from the archive and not from the object it built.
template <class T>
Ref<T> recordRoundTrip(const Ref<T>& object)
{
    return refCast<T>(Unarchiver::unarchiveObjectWithData(Archiver::archivedDataWithRootObject(object.get())));
}

TEST(HTMLRecordArchive, KeepsEveryFieldAndTheChapters)
{
    // The comment holds characters beyond ASCII that the Windows code page has, so it can come
    // back unchanged; one outside that page would return as a question mark.
    Ref<HTMLRecord> r = makeRef<HTMLRecord>("page.html", QString::fromUtf16(u"Caf\u00E9 \u2013 \u201Cquoted\u201D"), true, 7,
                                            "src", "dest");
    r->setAltImageURL("images/alt.gif");
    r->addPageSummary(makeRef<HTMLRecord>("a.html", "A"));
    // A link record joins the same list as a page summary. Its start and length have to survive
    // too, which shows that the archive keeps the class of each chapter.
    r->addTextLink(makeRef<TextLinkRecord>("b.html", "B", 12, 4u, false, 1, "", ""));
    Ref<HTMLRecord> back = recordRoundTrip(r);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->HREF(), "page.html");
    EXPECT_EQ(back->comment(), r->comment());
    EXPECT_TRUE(back->linksToThisDoc());
    EXPECT_EQ(back->pageNumber(), 7);
    EXPECT_EQ(back->altImageURL(), "images/alt.gif");
    EXPECT_EQ(back->sourceAnchor(), "src");
    EXPECT_EQ(back->destinationAnchor(), "dest");
    ASSERT_TRUE(back->chapterList());
    ASSERT_EQ(back->chapterList()->size(), 2);
    Ref<TextLinkRecord> link = refCast<TextLinkRecord>(back->chapterList()->at(1));
    ASSERT_TRUE(link);
    EXPECT_EQ(link->start(), 12);
    EXPECT_EQ(link->length(), 4u);
    EXPECT_EQ(link->HREF(), "b.html");
}

TEST(HTMLRecordArchive, TheDictionaryIsWrittenOnlyWhenItHoldsAnAnchor)
{
    // An anchor lives in the record's dictionary, so this record has to write it or the anchor
    // would be lost.
    Ref<HTMLRecord> anchorOnly = HTMLRecord::forSourceAnchor("here");
    EXPECT_EQ(recordRoundTrip(anchorOnly)->sourceAnchor(), "here");

    Ref<HTMLRecord> otherValues = makeRef<HTMLRecord>("x.html", "X");
    // A value under another key gives the record a dictionary in memory but no reason to write it,
    // so the copy read back has none.
    otherValues->addStringValue("kept only in memory", "Other");
    Ref<HTMLRecord> back = recordRoundTrip(otherValues);
    EXPECT_FALSE(back->hasDict());
    // Without the dictionary the archive is the same as that of a record that never had one.
    EXPECT_EQ(Archiver::archivedDataWithRootObject(otherValues.get()),
              Archiver::archivedDataWithRootObject(makeRef<HTMLRecord>("x.html", "X").get()));
}

TEST(HTMLRecordArchive, NilStringsReadAsEmpty)
{
    Ref<HTMLRecord> r = makeRef<HTMLRecord>();
    Ref<HTMLRecord> back = recordRoundTrip(r);
    // Null and empty are told apart here: a comment that was never set reads back as an empty
    // string that is not null, whereas the alternate image URL stays null.
    EXPECT_FALSE(back->comment().isNull());
    EXPECT_TRUE(back->comment().isEmpty());
    EXPECT_EQ(back->chapterList(), nullptr);
    EXPECT_TRUE(back->altImageURL().isNull());
}

TEST(HTMLRecordArchive, VersionNineKeptTheChapterListAsAnOldList)
{
    QByteArray data;
    {
        // The version applies only within this block. The archive is written as version 9 and read
        // after the block, when the class has its usual version again, so the reader must go by
        // the version stored in the data.
        ClassVersionForTest version(HTMLRecord::staticClass(), 9);
        Ref<List> list = makeRef<List>(QList<Ref<Object>>{makeRef<HTMLRecord>("one.html", "1"), makeRef<HTMLRecord>("two.html", "2")});
        data = ArchivedRows::archive(HTMLRecord::staticClass(), [&](Archiver& a) {
            // The type string describes the row: three C strings and two objects, then in the next
            // row an unsigned char, two ints and an object. Codes, order and grouping must match
            // what the reader asks for, as the values carry no field names.
            a.encodeValues("***@@", QByteArray("Title"), QByteArray("old.html"), QByteArray(), static_cast<const Object*>(nullptr), list);
            a.encodeValues("Cii@", std::uint8_t(0), 1, 0, static_cast<const Object*>(nullptr));
        });
    }
    Ref<HTMLRecord> r = refCast<HTMLRecord>(Unarchiver::unarchiveObjectWithData(data));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->HREF(), "old.html");
    // The third string was written as a null byte array and still reads as empty text.
    EXPECT_EQ(r->summary(), "");
    ASSERT_TRUE(r->chapterList());
    ASSERT_EQ(r->chapterList()->size(), 2);
    EXPECT_EQ(r->chapterList()->at(1)->HREF(), "two.html");
}

TEST(HTMLRecordArchive, ChapterListsHoldOnlyLinkRecords)
{
    Ref<List> list = makeRef<List>(QList<Ref<Object>>{makeRef<HTMLRecord>("one.html", "1")});
    // The same layout as the version 9 test, but with no version set, so the data claims to be
    // current. This shows that the old list is accepted because of the version, not because of
    // what the object turns out to be.
    const QByteArray data = ArchivedRows::archive(HTMLRecord::staticClass(), [&](Archiver& a) {
        a.encodeValues("***@@", QByteArray("Title"), QByteArray("x.html"), QByteArray(""), static_cast<const Object*>(nullptr), list);
        a.encodeValues("Cii@", std::uint8_t(0), 1, 0, static_cast<const Object*>(nullptr));
    });
    // A current record holds an array there, not the old list.
    EXPECT_THROW(Unarchiver::unarchiveObjectWithData(data), Exception);
}

TEST(HTMLRecordArchive, CStringsUseTheWindowsCodePage)
{
    const QString text = QString::fromUtf16(u"\u00E9\u2013\u20AC\u65E5");
    // The four characters become E9, 96, 80 and a question mark, since the last has no place in
    // the code page. The loss is final: reading the bytes back gives the question mark, not the
    // character. The flag decides whether null text becomes a null C string or an empty one.
    const QByteArray bytes = cStringFromText(text, false);
    EXPECT_EQ(bytes, QByteArray("\xE9\x96\x80?"));
    EXPECT_EQ(textFromCString(bytes), QString::fromUtf16(u"\u00E9\u2013\u20AC?"));
    EXPECT_TRUE(cStringFromText({}, true).isNull());
    EXPECT_FALSE(cStringFromText({}, false).isNull());
}

TEST(TextLinkStrings, BuildAndReadTheAttributeValue)
{
    // A link to another document is the URL, with a newline and the source anchor if there is one;
    // its destination anchor is left out. A link within the document is LOCAL, the page number and
    // a tab, then the destination anchor. The newline follows when either anchor is given, so
    // "LOCAL 12\ttop\n" ends in one even without a source anchor.
    const struct { bool local; const char* source; const char* dest; const char* value; } forms[] = {
        {false, "", "top", "http://x.org/"},
        {false, "here", "", "http://x.org/\nhere"},
        {true, "", "", "LOCAL 12\t"},
        {true, "", "top", "LOCAL 12\ttop\n"},
        {true, "here", "", "LOCAL 12\t\nhere"},
        {true, "here", "top", "LOCAL 12\ttop\nhere"},
    };
    for (auto f : forms)
        EXPECT_EQ(TextLinkRecord::HREF("http://x.org/", f.local, 12, f.source, f.dest), f.value) << f.value;

    EXPECT_EQ(TextLinkRecord::pageNumberForLink("LOCAL 12\ttop\n"), 12);
    EXPECT_EQ(TextLinkRecord::destinationAnchor("LOCAL 12\ttop\n"), "top");
    EXPECT_EQ(TextLinkRecord::sourceAnchor("LOCAL 12\ttop\n"), "");
    // The trailing newline makes the source anchor present but empty. Without a newline, as in
    // "LOCAL 3\t", it is null, so callers can tell the two forms apart.
    EXPECT_FALSE(TextLinkRecord::sourceAnchor("LOCAL 12\ttop\n").isNull());
    EXPECT_TRUE(TextLinkRecord::destinationAnchor("LOCAL 3\t").isNull());
    EXPECT_TRUE(TextLinkRecord::sourceAnchor("LOCAL 3\t").isNull());
    EXPECT_EQ(TextLinkRecord::HREFOnly("http://x.org/"), "http://x.org/");
    // A string that is not a local link has no page number in it, and the answer is then 1.
    EXPECT_EQ(TextLinkRecord::pageNumberForLink("http://x.org/"), 1);
    EXPECT_TRUE(TextLinkRecord::HREFOnly("\nhere").isNull());

    Ref<TextLinkRecord> r = TextLinkRecord::textLinkRecordFromString("LOCAL 4\tend\nstart");
    EXPECT_TRUE(r->linksToThisDoc());
    EXPECT_EQ(r->pageNumber(), 4);
    // The HREF keeps the local part with its destination anchor, but the newline and the source
    // anchor after it are cut off and held separately.
    EXPECT_EQ(r->HREF(), "LOCAL 4\tend");
    EXPECT_EQ(r->sourceAnchor(), "start");
    EXPECT_EQ(r->destinationAnchor(), "end");
    Ref<HTMLRecord> copy = r->copy();
    // copy() is declared to return the base type, so the cast checks that the object behind it is
    // still a text link.
    ASSERT_TRUE(refCast<TextLinkRecord>(copy));
    EXPECT_EQ(copy->destinationAnchor(), "end");
}

AnimationRecord::Parameters someParameters()
{
    // Start and end values mostly differ, and so do the x and y loop flags, so a pair exchanged by
    // the writer or the reader shows up. The fractions are exact in binary and can be compared
    // without a tolerance. The background colour is left unset for the tests that need a record
    // without one.
    AnimationRecord::Parameters p;
    p.bbox = NSMakeRect(5, 6, 70, 80);
    p.numFrames = 24;
    p.startFrame = 3;
    p.sxStart = 1;
    p.syStart = 1;
    p.sxEnd = 2;
    p.syEnd = 0.5f;
    p.txEnd = 100;
    p.tyStart = -10;
    p.rotStart = 10;
    p.rotEnd = 350;
    p.useAlpha = true;
    p.loopYScale = true;
    p.loopXTrans = true;
    p.clockWise = true;
    p.scaleInterp = 1;
    p.transInterp = 2;
    p.rotInterp = 3;
    return p;
}

// Compares the plain values through the getters. The background colour is an object and may be
// absent, so the tests that set one compare it themselves with isEqual.
void expectSameParameters(const AnimationRecord& a, const AnimationRecord& b)
{
    EXPECT_EQ(a.bRect(), b.bRect());
    EXPECT_EQ(a.numFrames(), b.numFrames());
    EXPECT_EQ(a.startFrame(), b.startFrame());
    EXPECT_EQ(a.sxEnd(), b.sxEnd());
    EXPECT_EQ(a.syEnd(), b.syEnd());
    EXPECT_EQ(a.txEnd(), b.txEnd());
    EXPECT_EQ(a.tyStart(), b.tyStart());
    EXPECT_EQ(a.rotStart(), b.rotStart());
    EXPECT_EQ(a.rotEnd(), b.rotEnd());
    EXPECT_EQ(a.hasAlpha(), b.hasAlpha());
    EXPECT_EQ(a.loopYScale(), b.loopYScale());
    EXPECT_EQ(a.loopXScale(), b.loopXScale());
    EXPECT_EQ(a.loopXTrans(), b.loopXTrans());
    EXPECT_EQ(a.loopYTrans(), b.loopYTrans());
    EXPECT_EQ(a.clockwise(), b.clockwise());
    EXPECT_EQ(a.scaleInterpolation(), b.scaleInterpolation());
    EXPECT_EQ(a.transInterpolation(), b.transInterpolation());
    EXPECT_EQ(a.rotInterpolation(), b.rotInterpolation());
}

TEST(AnimationRecordArchive, WritesTheRowsInOrder)
{
    AnimationRecord::Parameters p = someParameters();
    p.bgColor = Color::red();
    Ref<AnimationRecord> r = makeRef<AnimationRecord>(p);
    // Spells out the expected layout by hand, because a round trip alone would still pass if
    // writer and reader changed together, and files already written could then no longer be read.
    const QByteArray expected = ArchivedRows::archive(AnimationRecord::staticClass(), [&](Archiver& a) {
        a.encodeValues("i", 0);
        a.encodeRect(p.bbox);
        a.encodeObject(Color::red());
        a.encodeValues("ccccccciiiii", 1, 0, 1, 0, 1, 0, 1, 1, 3, 2, 24, 3);
        // The floats run as scale start x and y, scale end x and y, then the translation in the
        // same order, then rotation start and end: -10 is tyStart and 100 is txEnd. Fields not set
        // in someParameters appear as 0.
        a.encodeValues("ffffffffff", 1.0f, 1.0f, 2.0f, 0.5f, 0.0f, -10.0f, 100.0f, 0.0f, 10.0f, 350.0f);
    });
    EXPECT_EQ(Archiver::archivedDataWithRootObject(r.get()).toHex(), expected.toHex());

    Ref<AnimationRecord> back = recordRoundTrip(r);
    expectSameParameters(*back, *r);
    EXPECT_TRUE(back->bgColor()->isEqual(Color::red().get()));
    // A record without a background colour must come back without one, and not with some default
    // colour.
    EXPECT_FALSE(recordRoundTrip(makeRef<AnimationRecord>(someParameters()))->bgColor());
}

TEST(AnimationRecordArchive, AFrameCountBeyondAnyAnimationIsDamage)
{
    AnimationRecord::Parameters p = someParameters();
    // The limit is enforced when reading: a record with one frame too many can be built and
    // archived, and only the unarchiver throws.
    p.numFrames = AnimationRecord::MaxFrames + 1;
    const QByteArray data = Archiver::archivedDataWithRootObject(makeRef<AnimationRecord>(p).get());
    EXPECT_THROW(Unarchiver::unarchiveObjectWithData(data), Exception);

    p.numFrames = 0;  // readable, but not playable
    EXPECT_FALSE(recordRoundTrip(makeRef<AnimationRecord>(p))->isPlayable());
}

TEST(AnimationRecordFiles, TheBareFormRoundTripsAndFailuresAreReported)
{
    QTemporaryDir folder;
    // The bare form holds the rows of the record without a root object around them, and is written
    // and read by the record's own file functions. The folder and its files go away with the
    // QTemporaryDir.
    const QString path = folder.filePath("Spin.cmovie");
    AnimationRecord::Parameters p = someParameters();
    p.bgColor = Color::calibratedWhite(0.5f);
    ASSERT_TRUE(makeRef<AnimationRecord>(p)->writeAnimationToFile(path));
    Ref<AnimationRecord> back = AnimationRecord::fromFile(path);
    ASSERT_TRUE(back);
    expectSameParameters(*back, AnimationRecord(p));
    EXPECT_TRUE(back->bgColor()->isEqual(p.bgColor.get()));

    // The parent folder does not exist, so the file cannot be created; the result is false and no
    // exception reaches the caller.
    EXPECT_FALSE(makeRef<AnimationRecord>(p)->writeAnimationToFile(folder.filePath("missing/folder/x.cmovie")));
    EXPECT_FALSE(AnimationRecord::fromFile(folder.filePath("none.cmovie")));

    QFile garbage(folder.filePath("garbage.cmovie"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("not an archive at all");
    // Closing writes out the buffered bytes; before that, fromFile could find the file empty and
    // the test would not reach the case of unreadable content.
    garbage.close();
    EXPECT_FALSE(AnimationRecord::fromFile(garbage.fileName()));

    // A record file of the other form (the record as a root object) is not the bare form.
    const QString rooted = folder.filePath("rooted.cmovie");
    ASSERT_TRUE(Archiver::archiveRootObjectToFile(makeRef<AnimationRecord>(p).get(), rooted));
    // Reading into an existing record reports failure by returning false, and the record's
    // parameters must still match those it was made with.
    Ref<AnimationRecord> kept = makeRef<AnimationRecord>(someParameters());
    EXPECT_FALSE(kept->animationRecordFromFile(rooted));
    expectSameParameters(*kept, AnimationRecord(someParameters()));
}

}
