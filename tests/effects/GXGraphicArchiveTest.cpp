/*
 * Checks that text effects come back from an archive with their text, font, size, kerning and
 * note. The fixture composes streams row by row for a chosen class version, so a test can pick
 * flags, counts and values freely, then reads them with the unarchiver and inspects the resulting
 * graphic. The missing-font test goes further: it swaps the process-wide fontconfig configuration
 * for the length of a block, saves what was read, and hands those bytes through a file to a child
 * process that runs the helper test at the end.
 */
#include "effects/text/GXGraphic.h"
#include "graphics/shapes/Rectangle.h"
#include "platform/dps/FontFace.h"
#include "platform/dps/FontService.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/String.h"
#include "platform/foundation/Unarchiver.h"
#include "tests/support/GuiApp.h"
#include "tests/support/WarningCatcher.h"
#include "tests/support/FakeServices.h"
#include "tests/support/GraphicArchiveFixture.h"
#include "tests/support/ChildTestRun.h"
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <fontconfig/fontconfig.h>
#include <cmath>
#include <functional>
#include <limits>

namespace {

using Rows = std::function<void(Archiver&)>;

class GXGraphicArchive : public ::testing::Test {
protected:
    void SetUp() override { guiApp(); }

    static QByteArray archive(const Graphic& g) { return Archiver::archivedDataWithRootObject(&g); }
    static Ref<GXGraphic> read(const QByteArray& data) { return refCast<GXGraphic>(Unarchiver::unarchiveObjectWithData(data)); }

    // A hand-made stream of a text effect at the class version: the graphic and effect parts written by
    // a plain effect graphic with the flags given, then the text rows.
    static QByteArray fixture(int version, int gxFlags, const Rows& textRows)
    {
        // The guard is a local of the whole function, so it spans both the preparation of the part
        // and the archive call below; in a narrower scope the rows would be written without it.
        ClassVersionForTest old(GXGraphic::staticClass(), version);
        Ref<MetaGraphic> part = Graphic::make<MetaGraphic>();
        part->setBounds(NSMakeRect(100, 200, 50, 40));
        part->setDrawRect(NSMakeRect(100, 200, 50, 40));
        // The flags have to be set before writeinfo writes the effect part. A kerning bit set here
        // promises kern values after the text, and textRows must keep that promise unless the test
        // wants a refused stream.
        part->setGxFlags(gxFlags);
        return ArchivedRows::archive(GXGraphic::staticClass(), [&](Archiver& a) {
            // The qualified call runs Graphic's own version whatever the part's class is, which
            // leaves the effect part to writeinfo. The order of the three steps is the order in
            // which the rows lie in the stream.
            part->Graphic::encodeWithCoder(a);
            part->writeinfo(a);
            textRows(a);
        });
    }
    static QByteArray current(const QString& text, const QString& font, float size, const std::vector<float>& kerns,
                              int extraFlags = 0)
    {
        // UseKern is a bit position, hence the shift. Deriving the flag from the list keeps it in
        // step with the kern row below, which is written under the same condition.
        const int kern = kerns.empty() ? 0 : 1 << MetaGraphic::UseKern;
        return fixture(420, kern | extraFlags, [&](Archiver& a) {
            a.encodeValues("@@f", makeRef<String>(text), makeRef<String>(font), size);
            if (!kerns.empty())
                a.encodeArrayOfObjCType("f", int(kerns.size()), kerns.data());
        });
    }
    // The effect part before version 400: colours in the old form, nothing optional.
    static void oldEffectRows(Archiver& a, int gxFlags)
    {
        // Bit b of gxFlags becomes entry b, lowest first, as a byte of 0 or 1. The lists must hold
        // as many values as their type strings have letters: sixteen here and twelve for the
        // second.
        std::vector<ArchiveValue> first, second;
        for (int b = 0; b < 16; ++b)
            first.push_back(ArchiveValue::from(std::uint8_t((gxFlags >> b) & 1)));
        for (int b = 0; b < 12; ++b)
            second.push_back(ArchiveValue::from(0));
        a.encodeValueList("CCCCCCCCCCCCCCCC", first);
        a.encodeValueList("CCCCCCCCCICC", second);
        a.encodeValues("i", 0);
        a.encodeRect(NSMakeRect(100, 200, 50, 40));
        for (float gray : {0.0f, 1.0f}) {
            a.encodeValues("c", 1);
            a.encodeValues("ffff", gray, gray, gray, 1.0f);
        }
        a.encodeValues("ffffffffff", 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f, 1.0f, 0.0f, 0.0f);
        a.encodeValues("iiii", 4, 4, 40, 5);
        a.encodeValues("cc", 0, 0);
        a.encodeValues("c", 0);
    }
    // Before version 400: the size, two unused numbers, the counted text, traits, weight and the counted
    // family; the kern values. The counts may lie.
    static QByteArray old(int version, const QByteArray& text, int textCount, const QByteArray& family, int familyCount,
                          const std::vector<float>& kerns)
    {
        const int kern = kerns.empty() ? 0 : 1 << MetaGraphic::UseKern;
        ClassVersionForTest oldVersion(GXGraphic::staticClass(), version);
        Ref<Graphic> part = makeRef<Rectangle>();
        part->setBounds(NSMakeRect(100, 200, 50, 40));
        return ArchivedRows::archive(GXGraphic::staticClass(), [&](Archiver& a) {
            part->Graphic::encodeWithCoder(a);
            oldEffectRows(a, kern);
            // The counts are passed apart from the bytes, so they can disagree: Hi with a count of
            // 1 << 20 announces 1048576 characters and supplies two.
            a.encodeValues("fiii", 18.0f, 0, 0, textCount);
            a.encodeArrayOfObjCType("c", int(text.size()), text.constData());
            a.encodeValues("lii", long(2), 5, familyCount);
            a.encodeArrayOfObjCType("c", int(family.size()), family.constData());
            if (!kerns.empty())
                a.encodeArrayOfObjCType("f", int(kerns.size()), kerns.data());
        });
    }

    FakeApplicationServices services;
    TestSettings settings;
};

TEST_F(GXGraphicArchive, AHandMadeArchiveWithKerningReadsAndWritesTheSameBytesAgain)
{
    const QByteArray made = current(QStringLiteral("AVA"), QStringLiteral("Times-Roman"), 36, {-2, 1.5f, 0});
    Ref<GXGraphic> g = read(made);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->string(), QStringLiteral("AVA"));
    EXPECT_EQ(g->font()->fontName(), QStringLiteral("Times-Roman"));
    EXPECT_EQ(g->fontSize(), 36);
    EXPECT_TRUE(g->useKern());
    EXPECT_EQ(g->kernForWhere(0), -2);
    EXPECT_EQ(g->kernForWhere(1), 1.5f);
    EXPECT_FALSE(g->fontNameInNote());

    const QByteArray first = archive(*g);
    Ref<GXGraphic> again = read(first);
    ASSERT_TRUE(again);
    EXPECT_EQ(archive(*again), first);
    EXPECT_EQ(again->kernForWhere(0), -2);
    EXPECT_EQ(again->bounds().size.width, g->bounds().size.width);
}

TEST_F(GXGraphicArchive, KerningWithoutValuesIsWrittenOff)
{
    Ref<GXGraphic> g = Graphic::make<GXGraphic>();
    g->setStringValue(QStringLiteral("Kern"));
    // The flag is set although there are no values. Were it archived as it stands, the stream
    // would promise a kern array that does not follow, which the reader refuses, as the last case
    // of the count test below shows.
    g->setGxFlags(g->gxFlags() | 1 << MetaGraphic::UseKern);
    g->setKernArray(std::nullopt);
    Ref<GXGraphic> back = read(archive(*g));
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->useKern());
    EXPECT_EQ(back->string(), QStringLiteral("Kern"));
}

TEST_F(GXGraphicArchive, OldVersionsHoldCountedBytesAndAFamily)
{
    // The text is stored as single bytes, where E9 stands for é, so the count is 4; UTF-8 would
    // need five bytes. The four kern values belong to the four characters, so index 3 gives 4.
    Ref<GXGraphic> g = read(old(350, "Caf\xe9", 4, "Times", 5, {1, 2, 3, 4}));
    ASSERT_TRUE(g);
    EXPECT_EQ(g->string(), QString::fromUtf16(u"Caf\u00e9"));
    EXPECT_EQ(g->font()->fontName(), QStringLiteral("Times-Bold"));
    EXPECT_EQ(g->fontSize(), 18);
    EXPECT_EQ(g->kernForWhere(3), 4);

    Ref<GXGraphic> unknown = read(old(350, "Hi", 2, "Nofamily", 8, {}));
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->font()->fontName(), Font::userFontOfSize(18)->fontName());
    EXPECT_EQ(unknown->fontSize(), 18);

    Ref<GXGraphic> early = read(old(300, "Early", 5, "Helvetica", 9, {}));
    ASSERT_TRUE(early);
    EXPECT_GT(early->bounds().size.width, 0) << "sized from scratch";
}

// Size and kern are judged apart from each other: a size of 0 falls back to the default while its
// kern of 2 stays. Being finite is not enough, since 1e30 is turned down both as a size and as a
// kern, whereas a negative kern such as -3 is ordinary.
TEST_F(GXGraphicArchive, AStoredSizeOrKernTextCannotBeSetInReadsAsTheDefaultSizeAndNoKern)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const struct {
        float size;
        float kern;
        float expectedSize;
        float expectedKern;
    } cases[] = {
        {nan, nan, Font::DefaultUserFontSize, 0},
        {1e30f, inf, Font::DefaultUserFontSize, 0},
        {-5, 1e30f, Font::DefaultUserFontSize, 0},
        {0, 2, Font::DefaultUserFontSize, 2},
        {36, -3, 36, -3},
    };
    for (const auto& c : cases) {
        Ref<GXGraphic> g = read(current(QStringLiteral("AVA"), QStringLiteral("Times-Roman"), c.size, {c.kern, 0, 0}));
        ASSERT_TRUE(g);
        EXPECT_EQ(g->fontSize(), c.expectedSize) << c.size;
        EXPECT_EQ(g->kernForWhere(0), c.expectedKern) << c.kern;
        const NSRect bounds = g->bounds();
        EXPECT_TRUE(std::isfinite(bounds.size.width) && bounds.size.width > 0 && bounds.size.width < 1000)
            << c.size << ": the text shows and can be hit";
    }
}

TEST_F(GXGraphicArchive, CountsBeyondTheBytesLeftRefuseTheStream)
{
    const struct {
        const char* what;
        QByteArray data;
    } cases[] = {
        {"text count", old(350, "Hi", 1 << 20, "Times", 5, {})},
        {"negative text count", old(350, "Hi", -3, "Times", 5, {})},
        {"family count", old(350, "Hi", 2, "Times", 1 << 20, {})},
        {"kern values missing", fixture(420, 1 << MetaGraphic::UseKern, [](Archiver& a) {
             // The flags promise kern values, but the rows stop after the font size.
             a.encodeValues("@@f", makeRef<String>(QStringLiteral("Long text")), makeRef<String>(QStringLiteral("Times-Roman")), 12.0f);
         })},
    };
    for (const auto& test : cases)
        EXPECT_THROW(read(test.data), Exception) << test.what;
}

// A fontconfig configuration that knows only the standard faces, so that another installed face is
// missing until its folder is added, as when the user installs it.
class StandardFacesOnly {
public:
    // FcConfigReference with null takes a reference to the current configuration, which keeps it
    // alive once another is made current. FcConfigCreate starts empty, with no system folders.
    StandardFacesOnly() : saved_(FcConfigReference(nullptr)), config_(FcConfigCreate())
    {
        // The path is looked up while the former configuration is still current, because the new
        // one holds no fonts yet. The whole folder is added, not just this face.
        const QString helvetica = FontService::fileForPostScriptName(QStringLiteral("NimbusSans-Regular"));
        FcConfigAppFontAddDir(config_, reinterpret_cast<const FcChar8*>(QFile::encodeName(QFileInfo(helvetica).path()).constData()));
        FcConfigSetCurrent(config_);
        FontService::shared().forgetStandIns();
    }
    ~StandardFacesOnly()
    {
        // The former configuration is made current before the references go. FcConfigSetCurrent
        // takes its own reference, so releasing saved_ afterwards gives back just the one taken in
        // the constructor.
        FcConfigSetCurrent(saved_);
        FcConfigDestroy(saved_);
        FcConfigDestroy(config_);
        FontService::shared().forgetStandIns();
    }
    void install(const QString& folder)
    {
        FcConfigAppFontAddDir(config_, reinterpret_cast<const FcChar8*>(QFile::encodeName(folder).constData()));
        FontService::shared().forgetStandIns();
    }

private:
    // One reference each, released in the destructor; a copy of this object would release them
    // twice.
    FcConfig* saved_;
    FcConfig* config_;
};

TEST_F(GXGraphicArchive, AMissingFontKeepsTheWantedNameInTheNoteAndComesBackOnceInstalled)
{
    const QString wanted = QStringLiteral("DejaVuSerifCondensed-Italic");
    // Looked up before the block below hides the face, since the file itself is copied there
    // later.
    const QString file = FontService::fileForPostScriptName(wanted);
    ASSERT_FALSE(file.isEmpty()) << "scripts/setup installs the face (fonts-dejavu-extra)";
    QByteArray saved;
    {
        StandardFacesOnly fonts;
        ASSERT_TRUE(FontService::shared().isStandIn(wanted));
        WarningCatcher warnings;
        Ref<GXGraphic> g = read(current(QStringLiteral("Wanted"), wanted, 30, {}));
        ASSERT_TRUE(g);
        EXPECT_TRUE(warnings.contains(wanted + QStringLiteral(": font not found, using your default font")));
        // The note carries the wanted name through the archive, and fontNameInNote marks it as a
        // font name and not the user's words.
        EXPECT_EQ(g->note(), wanted);
        EXPECT_TRUE(g->fontNameInNote());
        EXPECT_EQ(g->font()->fontName(), Font::userFontOfSize(30)->fontName());
        EXPECT_EQ(g->fontSize(), 30);
        saved = archive(*g);

        QTemporaryDir folder;
        ASSERT_TRUE(QFile::copy(file, QDir(folder.path()).filePath(QFileInfo(file).fileName())));
        fonts.install(folder.path());
        ASSERT_FALSE(FontService::shared().isStandIn(wanted));
        Ref<GXGraphic> back = read(saved);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->font()->fontName(), wanted);
        EXPECT_EQ(back->font()->face()->postScriptName(), wanted);
        EXPECT_EQ(back->note(), wanted);
    }
    // And in a process of its own, which starts with the face installed and has never looked for it.
    QTemporaryDir folder;
    const QString savedPath = QDir(folder.path()).filePath(QStringLiteral("saved.archive"));
    QFile savedFile(savedPath);
    ASSERT_TRUE(savedFile.open(QIODevice::WriteOnly) && savedFile.write(saved) == saved.size());
    savedFile.close();
    const ChildTestRun child = runTestInChild(QStringLiteral("GXGraphicReopenHelper.ReadSavedText"),
                                              {{QStringLiteral("QUILLO_SAVED_TEXT"), savedPath}});
    EXPECT_TRUE(child.passed()) << child.output.constData() << child.errors.constData();

    // A note of the user's is never overwritten.
    const QString missing = QStringLiteral("QuilloNoSuchFace-Regular");
    ASSERT_TRUE(FontService::shared().isStandIn(missing));
    Ref<GXGraphic> noted = Graphic::make<GXGraphic>();
    noted->setStringValue(QStringLiteral("Noted"));
    // The note is set before the font, so the missing face meets a note that is already taken, and
    // the text comes back in the user's font at 12.
    noted->setNote(QStringLiteral("my note"));
    noted->setFont(Font::fontWithName(missing, 12));
    Ref<GXGraphic> back = read(archive(*noted));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->note(), QStringLiteral("my note"));
    EXPECT_FALSE(back->fontNameInNote());
    EXPECT_EQ(back->font()->fontName(), Font::userFontOfSize(12)->fontName());
}

// Run by the test above in a process of its own: reads the text the environment names, whose font was
// missing when it was saved, with the fonts this machine has.
class GXGraphicReopenHelper : public GXGraphicArchive {};

// In an ordinary run of the whole program the variable is unset and the test skips. The face name
// has to match the one in the parent test, because just the path is passed along.
TEST_F(GXGraphicReopenHelper, ReadSavedText)
{
    const QString savedPath = qEnvironmentVariable("QUILLO_SAVED_TEXT");
    if (savedPath.isEmpty())
        GTEST_SKIP() << "only run by GXGraphicArchive.AMissingFontKeepsTheWantedNameInTheNoteAndComesBackOnceInstalled";
    const QString wanted = QStringLiteral("DejaVuSerifCondensed-Italic");
    QFile saved(savedPath);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    Ref<GXGraphic> back = read(saved.readAll());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->font()->fontName(), wanted);
    EXPECT_EQ(back->font()->face()->postScriptName(), wanted);
    EXPECT_EQ(back->note(), wanted);
}

} // namespace
