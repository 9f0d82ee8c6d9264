#include "AppTestSupport.h"
#include "app/documents/DocumentGravix.h"
#include "canvas/page/GraphicViewVorlanDesign.h"
#include "canvas/undo/ChangeScope.h"
#include "canvas/undo/SelectorChange.h"
#include "graphics/shapes/Rectangle.h"
#include "platform/appkit/views/Window.h"

namespace {

// An inspector edit tells the document through attributesChanged: outside the undo list the document is
// changed at once; inside a record the undo list decides, so undoing back to the saved state is clean.
class DocumentAttributes : public DocumentsAppTest {
protected:
    void SetUp() override
    {
        DocumentsAppTest::SetUp();
        document = DocumentGravix::newDocument();
        shape = Graphic::make<Rectangle>();
        shape->setBounds(NSMakeRect(50, 50, 80, 60));
        document->view()->insertGraphic(shape.get());
        document->view()->selectGraphic(shape.get());
        document->clean();
    }
    // As the inspector controller does: through the delegate of the page's window.
    void tellDocument()
    {
        auto* delegate = dynamic_cast<Responder*>(document->view()->window()->delegate());
        ASSERT_TRUE(delegate && delegate->performAction(QStringLiteral("attributesChanged"), nullptr));
    }

    Ref<DocumentGravix> document;
    Ref<Graphic> shape;
};

TEST_F(DocumentAttributes, AnUnrecordedEditMarksTheDocumentChanged)
{
    shape->changeUseFill(true);
    tellDocument();
    EXPECT_TRUE(document->isDirty());
    EXPECT_TRUE(document->window()->isDocumentEdited());
}

TEST_F(DocumentAttributes, ARecordedEditLeavesTheDocumentCleanOnceUndone)
{
    {
        ChangeScope record(makeRef<SelectorChange>(document->view(), QStringLiteral("useFill"),
                                                   QStringLiteral("changeUseFill:"), 3, QStringLiteral("Use Fill")),
                           document->view());
        document->view()->graphicsPerform(QStringLiteral("changeUseFill:"), AttributeValue(true));
        tellDocument();
    }
    EXPECT_TRUE(document->isDirty());
    document->undoChange();
    EXPECT_FALSE(shape->useFill());
    EXPECT_FALSE(document->isDirty());
    EXPECT_FALSE(document->window()->isDocumentEdited());
}

}
