#include "tests/support/WindowTestEnvironment.h"
#include "platform/appkit/interface/InterfaceLoader.h"
#include "platform/appkit/interface/InterfaceOwner.h"
#include "platform/appkit/views/Matrix.h"
#include "platform/appkit/controls/TextField.h"
#include <QAbstractButton>
#include <QTest>

namespace {

QString fixture(const char* name)
{
    return QStringLiteral(QUILLO_SOURCE_DIR "/tests/fixtures/interface/") + QLatin1String(name);
}

class FourTagsOwner : public InterfaceOwner {
public:
    explicit FourTagsOwner(bool fieldAsMatrix = false)
    {
        addOutlet(QStringLiteral("choices"), &choices);
        if (fieldAsMatrix)
            addOutlet(QStringLiteral("field"), &wrongKind);
        else
            addOutlet(QStringLiteral("field"), &field);
        addAction(QStringLiteral("choose"), [this](Object* sender) { senders.push_back(sender); });
        addAction(QStringLiteral("typed"), [](Object*) {});
    }
    Ref<Matrix> choices;
    Ref<TextField> field;
    Ref<Matrix> wrongKind;
    std::vector<Object*> senders;
};

class InterfaceLoaderTest : public ScriptedAppTest {};

}

TEST_F(InterfaceLoaderTest, AMatrixOfTaggedButtonsLoadsAndAClickReachesTheOwner)
{
    FourTagsOwner owner;
    QString error;
    Ref<View> content = InterfaceLoader::loadFile(fixture("FourTags.ui"), &owner, &error);
    ASSERT_TRUE(content) << error.toStdString();
    ASSERT_TRUE(owner.choices);
    ASSERT_TRUE(owner.field);
    EXPECT_EQ(owner.choices->numberOfColumns(), 4);
    // Frames are in points with y up, nested widgets at their place in the whole form.
    EXPECT_EQ(owner.choices->frame(), NSMakeRect(10, 80, 160, 30));
    EXPECT_EQ(owner.field->frame(), NSMakeRect(20, 26, 80, 24));

    Ref<Window> window = makeKeyWindow(200, 120);
    window->contentView()->addSubview(content);
    QAbstractButton* third = owner.choices->buttonAt(0, 2);
    ASSERT_TRUE(third);
    QTest::mouseClick(third, Qt::LeftButton);
    EXPECT_EQ(owner.choices->selectedTag(), 30);
    ASSERT_EQ(owner.senders.size(), 1u);
    EXPECT_EQ(owner.senders[0], owner.choices.get());
}

TEST_F(InterfaceLoaderTest, RefusesFilesThatDoNotFitTheOwner)
{
    struct Case {
        const char* file;
        bool fieldAsMatrix;
        const char* errorMentions;
    } cases[] = {
        {"Missing.ui", false, "Can't open"},
        {"WrongAction.ui", false, "noSuchAction"},
        {"FourTags.ui", true, "field"},
    };
    for (const Case& c : cases) {
        FourTagsOwner owner(c.fieldAsMatrix);
        QString error;
        EXPECT_FALSE(InterfaceLoader::loadFile(fixture(c.file), &owner, &error)) << c.file;
        EXPECT_TRUE(error.contains(QLatin1String(c.errorMentions))) << error.toStdString();
    }
}
