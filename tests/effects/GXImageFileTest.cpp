/*
 * Checks how a GXGraphic is made from GXimage records, read from a file, from bytes in memory, or
 * from inside an old document's archived GravixGraphic. GXImageRecord supplies valid records that
 * a test adjusts field by field before they are turned into bytes. Bad input ends in two ways: the
 * GXGraphic readers answer null, while unarchiving a document throws an Exception.
 */
#include "tests/support/GXImageRecord.h"
#include "effects/text/GXGraphic.h"
#include "effects/GravixGraphic.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Unarchiver.h"
#include "tests/support/GuiApp.h"
#include "tests/support/GraphicArchiveFixture.h"
#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>

namespace {

class GXImageFile : public ::testing::Test {
protected:
    void SetUp() override { guiApp(); }

    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // A missing colour gives -1, which no grey can equal, so the comparison fails instead of
    // dereferencing null.
    static float white(const Ref<Color>& color) { return color ? color->whiteComponent() : -1; }

    QTemporaryDir folder;
};

TEST_F(GXImageFile, ReadsTheRecordsSettingsAsTheEarlierProductMeantThem)
{
    GXImageRecord r;
    r.xPercent = 150;
    r.yPercent = 50;
    r.dx = 30;
    r.dy = 10;
    r.rotation = 30;
    r.textGrey = 0.5f;
    r.fill = false;
    r.outline = true;
    r.kerning = true;
    r.kerns = {1, 2, 3};
    r.shadowX = 4;
    const QString path = write("Hello.GXimage", r.file());

    Ref<GXGraphic> g = GXGraphic::newGXGfromGXImageFile(path, NSMakePoint(200, 100));
    ASSERT_TRUE(g);
    EXPECT_FLOAT_EQ(g->xscale(), 1.5f);
    EXPECT_FLOAT_EQ(g->yscale(), 0.5f);
    // 30 / 1.5 is 20, and 10 / 0.5 is 20 with its sign turned. The division uses the scale of the
    // same axis.
    EXPECT_FLOAT_EQ(g->deltaX(), 20) << "the copy offsets are divided by the scales";
    EXPECT_FLOAT_EQ(g->deltaY(), -20) << "and y points the other way";
    // Rotation and the horizontal shadow slope also change sign on the way in.
    EXPECT_FLOAT_EQ(g->rotation(), -30);
    EXPECT_FLOAT_EQ(g->shadX(), -4);
    EXPECT_EQ(g->string(), "Hello");
    EXPECT_FLOAT_EQ(g->fontSize(), 24);
    EXPECT_FLOAT_EQ(white(g->textColor()), 0.5f);
    EXPECT_FALSE(g->useBgColor()) << "a background grey of 1.0 is no background";
    EXPECT_TRUE(g->fillIfNeeded()) << "outline only";
    EXPECT_TRUE(g->useKern());
    ASSERT_TRUE(g->kernArray());
    // The record holds three kerns for a text of five letters, so the rest are filled with 0 to
    // match its length.
    EXPECT_EQ(*g->kernArray(), (std::vector<float>{1, 2, 3, 0, 0}));
    EXPECT_GT(g->bounds().size.width, 0);
    EXPECT_NEAR(NSMidX(g->bounds()), 200, 0.5) << "centred on the point";
    EXPECT_NEAR(NSMidY(g->bounds()), 100, 0.5);
}

TEST_F(GXImageFile, AnyOtherBackgroundGreyIsTheBackgroundAndFillKeepsFillIfNeededOff)
{
    GXImageRecord r;
    r.backgroundGrey = 0.75f;
    r.outline = true;
    Ref<GXGraphic> g = GXGraphic::newGXGfromGXImageData(r.file(0), NSMakePoint(0, 0));
    ASSERT_TRUE(g) << "version 0 is read as well";
    EXPECT_TRUE(g->useBgColor());
    EXPECT_FLOAT_EQ(white(g->bgColor()), 0.75f);
    // The outline is on here as well, but the record's fill was not switched off, and that alone
    // keeps this false.
    EXPECT_FALSE(g->fillIfNeeded());
    EXPECT_FALSE(g->useKern());
}

TEST_F(GXImageFile, FilesThatGiveNoGraphicAnswerNull)
{
    GXImageRecord good;
    const QByteArray whole = good.file();
    GXImageRecord zeroScale;
    zeroScale.xPercent = 0;
    Archiver lying;
    lying.encodeValues("i", 1);
    // The count claims 2 to the power of 30 bytes while only a few follow. It has to be checked
    // against what is left before anything is reserved or read on its word.
    lying.encodeValues("ffi", 100.0f, 100.0f, 1 << 30);
    lying.encodeBytes("short");
    struct Case {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"a later version", good.file(2)},
        {"not an archive", "GXimage but no archive"},
        {"cut short", whole.left(whole.size() - 9)},
        {"an empty file", ""},
        {"a scale of 0 that would divide the offsets by 0", zeroScale.file()},
        {"a record count beyond the bytes left", lying.archiverData()},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(GXGraphic::newGXGfromGXImageData(c.bytes, NSMakePoint(0, 0))) << c.what;
    EXPECT_FALSE(GXGraphic::newGXGfromGXImageFile(folder.filePath("Missing.GXimage"), NSMakePoint(0, 0)));
    const QString pipe = folder.filePath("Pipe.GXimage");
    // Opening a pipe for reading normally waits for a writer, and there is none here, so a reader
    // that did not check the file type would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_FALSE(GXGraphic::newGXGfromGXImageFile(pipe, NSMakePoint(0, 0))) << "a pipe is not read";
}

// An old document's text effect: the stored PostScript, the width and height, then the record; it gives
// way to the text effect it describes with the same bounds, selection and lock.
TEST_F(GXImageFile, AnOldDocumentsTextEffectBecomesATextEffectInItsPlace)
{
    GXImageRecord r;
    r.text = "Old";
    const QByteArray record = r.inner();
    Ref<Graphic> part = Graphic::make<Graphic>();
    part->setBounds(NSMakeRect(10, 20, 90, 30));
    part->deselect();
    part->lockGraphic();
    // The values are written in the order the old graphic reads them back, so the sequence must
    // not change. The record count is passed separately from the bytes so that it can disagree
    // with them.
    auto stream = [&](int recordCount, const QByteArray& recordBytes) {
        return ArchivedRows::archive(GravixGraphic::staticClass(), [&](Archiver& a) {
            part->Graphic::encodeWithCoder(a);
            a.encodeValues("ffffi", 0.0f, 0.0f, 90.0f, 30.0f, 4);
            a.encodeBytes("%!PS");
            a.encodeValues("ffi", 90.0f, 30.0f, recordCount);
            a.encodeBytes(recordBytes);
        });
    };
    // The reader expects the record as an archive of its own nested in the document, which is what
    // this stream produces; the bare inner bytes are used only for the failing case at the end.
    Archiver recordStream;
    r.writeTo(recordStream);
    const QByteArray gx = recordStream.archiverData();

    Ref<GravixGraphic> old = refCast<GravixGraphic>(Unarchiver::unarchiveObjectWithData(stream(int(gx.size()), gx)));
    ASSERT_TRUE(old);
    EXPECT_EQ(old->newData(), "%!PS");
    EXPECT_FLOAT_EQ(old->originalWidth(), 90);
    Ref<GXGraphic> g = refCast<GXGraphic>(old->replaceWithImage());
    ASSERT_TRUE(g);
    EXPECT_EQ(g->string(), "Old");
    // These are the bounds stored with the old graphic, not a size measured from the text "Old".
    EXPECT_EQ(g->bounds(), NSMakeRect(10, 20, 90, 30));
    EXPECT_FALSE(g->isSelected());
    EXPECT_TRUE(g->isLocked());

    EXPECT_THROW(Unarchiver::unarchiveObjectWithData(stream(int(gx.size()) + 1000, gx)), Exception)
        << "a record count beyond the bytes left";
    // The count is honest this time, so it is the content of the bytes that gets refused.
    EXPECT_THROW(Unarchiver::unarchiveObjectWithData(stream(int(record.size()), record)), Exception)
        << "a record that is not one fails the read";
}

}
