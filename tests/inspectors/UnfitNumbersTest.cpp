/*
 * Types numbers too large or too small for their targets into an inspector's text fields and
 * checks that the edit leaves no mark. Each test hands its inspectors to typeIntoEveryField, which
 * selects two new graphics, loads the inspector, gathers its fields, and archives both graphics
 * before and after each edit. The fixture's a, b and controller carry the state between these
 * steps, and the selection is made first so that the inspector loads with the pair already
 * selected.
 */
#include "EffectInspectorFixture.h"
#include "app/controls/SliderDualActing.h"
#include "effects/text/GXGraphic.h"
#include "effects/shapes/MRoundBox.h"
#include "inspectors/effects/OutlineInspector.h"
#include "platform/appkit/text/TextEditingEnd.h"
#include "platform/appkit/controls/TextField.h"
#include "platform/dps/RecordingDrawContext.h"
#include "platform/foundation/Archiver.h"
#include <cmath>
#include <algorithm>

namespace {

// Every text field of every effect inspector, given numbers that do not fit the value it edits, over
// two selected graphics with every effect on: nothing the graphics hold changes, they still draw, and
// a graphic made next from the inspector's values draws too.
class UnfitNumbers : public EffectInspectorTest {
protected:
    template <class G>
    void selectTwo()
    {
        a = addGraphic<G>();
        b = addGraphic<G>(100, 100);
        for (MetaGraphic* g : {a.get(), b.get()}) {
            g->setDrawRect(g->bounds());
            g->changeUseMultiple(true);
            g->changeUseShadow(true);
            g->changeUseSkew(true);
            g->changeUseOutline(true);
            g->changeUseNeon(true);
            g->changeUseFill(true);
            // Comes after the switches, so each graphic is prepared with its effects already on
            // before it is selected and archived.
            g->getReadyToDisplay();
        }
        select({a.get(), b.get()});
    }
    static void collectFields(View* view, std::vector<TextField*>& fields)
    {
        // A slider's paired field can also turn up as a view in the tree, so the search keeps it
        // from being tested twice; a null from a failed cast or from textPal is dropped here.
        auto add = [&](TextField* field) {
            if (field && std::find(fields.begin(), fields.end(), field) == fields.end()) fields.push_back(field);
        };
        add(dynamic_cast<TextField*>(view));
        if (auto* slider = dynamic_cast<SliderDualActing*>(view)) add(slider->textPal());
        for (const Ref<View>& sub : view->subviews()) collectFields(sub.get(), fields);
    }
    // Comparing archived bytes catches a change in anything the graphic writes out, without naming
    // its properties one by one.
    static QByteArray archive(const Graphic& g) { return Archiver::archivedDataWithRootObject(&g); }
    // The graphic draws as it prints and its box is finite and no larger than a page can hold.
    static void expectDrawable(Graphic& g, const QString& where)
    {
        g.getReadyToDisplay();
        RecordingDrawContext printing(false);
        // Declared after the context it focuses, so it is destroyed first.
        DrawContext::Focus focus(printing);
        g.draw(NSRect());
        const NSRect box = g.extendedBounds();
        // The limit catches what isfinite lets through: a 3e9 that reached the box would be
        // finite, yet it is above 1e7 and fails.
        for (float v : {box.origin.x, box.origin.y, box.size.width, box.size.height})
            EXPECT_TRUE(std::isfinite(v) && std::fabs(v) < 1e7f) << where.toStdString() << ": " << v;
        EXPECT_GT(printing.lines().size(), 0) << where.toStdString();
    }
    template <class G>
    void typeIntoEveryField(Inspector* inspector)
    {
        selectTwo<G>();
        controller->loadInspector(inspector);
        ASSERT_TRUE(inspector->isLoaded());
        std::vector<TextField*> fields;
        collectFields(inspector->view(), fields);
        // The outline inspector's count field sits where the view tree does not reach.
        if (auto* outline = dynamic_cast<OutlineInspector*>(inspector); outline && outline->neonNumberSlider())
            fields.push_back(outline->neonNumberSlider()->textPal());
        // A fatal failure leaves only this function, so the calling test still goes on to its next
        // inspector.
        ASSERT_FALSE(fields.empty()) << inspector->className().toStdString();
        for (TextField* field : fields) {
            // 3e9 and -3e9 lie outside a 32-bit int, -1e30 fits a float but no integer type, 1e39
            // is above the largest float (about 3.4e38), and 1e-40 is below the smallest normal
            // one (about 1.2e-38).
            for (const char* text : {"3e9", "-3e9", "-1e30", "1e39", "1e-40"}) {
                const QString where = inspector->className() + QLatin1Char(' ') + field->stringValue() + QLatin1String(" <- ") + QLatin1String(text);
                // Taken afresh for each text, so a change is reported against the text that caused
                // it and not against later ones.
                const QByteArray before[] = {archive(*a), archive(*b)};
                const QString shown = field->stringValue();
                field->setStringValue(QString::fromLatin1(text));
                field->textDidEndEditing(NSReturnTextMovement);
                EXPECT_TRUE(archive(*a) == before[0]) << where.toStdString();
                EXPECT_TRUE(archive(*b) == before[1]) << where.toStdString();
                expectDrawable(*a, where);
                // The values are loaded before the size is set, so the new graphic takes its 50 by
                // 40 bounds with the inspector's values already in it.
                Ref<G> made = Graphic::make<G>();
                inspector->loadValuesIntoGXG(made.get());
                made->setBounds(NSMakeRect(0, 0, 50, 40));
                expectDrawable(*made, where + QLatin1String(" (made next)"));
                // Puts the old text back so that the next number starts from the same field
                // contents.
                field->setStringValue(shown);
            }
        }
    }
};

TEST_F(UnfitNumbers, AreNoValueInEveryFieldOfTheShapeInspectors)
{
    for (Inspector* inspector : {controller->outline(), controller->fillObj(), controller->multiple(), controller->skew(),
                                 controller->shadow()})
        typeIntoEveryField<MetaGraphic>(inspector);
}

TEST_F(UnfitNumbers, AreNoValueInEveryFieldOfTheTextEffectInspectors)
{
    for (Inspector* inspector : {controller->fontKern(), controller->roseObj(), controller->radiusObj()})
        typeIntoEveryField<GXGraphic>(inspector);
}

TEST_F(UnfitNumbers, AreNoValueInTheCornerField)
{
    typeIntoEveryField<MRoundBox>(controller->objectRadiusInspector());
}

}
