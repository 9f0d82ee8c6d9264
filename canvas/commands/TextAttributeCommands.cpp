// The selection's shared attribute values and the text commands of the drawing page.
#include "canvas/commands/TextAttributeCommands.h"
#include "canvas/undo/ChangeScope.h"
#include "canvas/undo/MultipleChange.h"
#include "canvas/undo/SelectorChange.h"
#include "graphics/Graphic.h"
#include "platform/appkit/text/TextView.h"

namespace {

// The value the graphics share, read from the last selected to the first; graphics that do not answer
// the getter are passed over. None when no graphic answers or two values differ.
template <class T>
std::optional<T> sharedValue(const GraphicView::GraphicList& selection, const QString& getter,
                             T (AttributeValue::*convert)() const)
{
    const AttributeTable& table = AttributeTable::shared();
    std::optional<T> candidate;
    for (auto it = selection.crbegin(); it != selection.crend(); ++it) {
        const std::optional<AttributeValue> value = table.get(**it, getter);
        if (!value)
            continue;
        const T read = ((*value).*convert)();
        if (!candidate)
            candidate = read;
        else if (read != *candidate)
            return std::nullopt;
    }
    return candidate;
}

}

int TextAttributeCommands::readIntAttribute(const GraphicList& selection, const QString& getter)
{
    return sharedValue<int>(selection, getter, &AttributeValue::toInt).value_or(-1);
}

float TextAttributeCommands::readFloatAttribute(const GraphicList& selection, const QString& getter)
{
    return sharedValue<float>(selection, getter, &AttributeValue::toFloat).value_or(MixedFloat);
}

// A graphic whose colour is the no-colour value counts as having none until another colour was met.
Ref<Color> TextAttributeCommands::readColorAttribute(const GraphicList& selection, const QString& getter,
                                                     const Ref<Color>& noColor)
{
    const AttributeTable& table = AttributeTable::shared();
    Ref<Color> candidate;
    for (auto it = selection.crbegin(); it != selection.crend(); ++it) {
        const std::optional<AttributeValue> value = table.get(**it, getter);
        const Ref<Color> color = value ? value->toColor() : nullptr;
        if (!color)
            continue;
        if (!candidate) {
            if (!color->isEqual(noColor.get()))
                candidate = color;
        } else if (!color->isEqual(candidate.get())) {
            return noColor;
        }
    }
    return candidate ? candidate : noColor;
}

// ---- Setting text attributes

TextView* TextAttributeCommands::editedText(const GraphicView& page)
{
    View* editView = page.editView();
    if (!editView || editView->subviews().empty())
        return nullptr;
    return dynamic_cast<TextView*>(editView->subviews().front().get());
}

void TextAttributeCommands::setTextAlignment(int alignment)
{
    if (TextView* editor = editedText(page_)) {
        static const char* const actions[] = {"alignLeft", "alignRight", "alignCenter", "alignJustified"};
        if (alignment >= 0 && alignment < 4)
            editor->performAction(QLatin1String(actions[alignment]), nullptr);
        return;
    }
    setOnSelection(QStringLiteral("textAlignment"), QStringLiteral("setTextAlignment:"), AttributeType::Int,
                   AttributeValue(alignment), QStringLiteral("Text Alignment"));
}

void TextAttributeCommands::setTextBorder(int border)
{
    setOnSelection(QStringLiteral("textBorder"), QStringLiteral("setTextBorder:"), AttributeType::Int,
                   AttributeValue(border), QStringLiteral("Text Border"));
}

// A text answers its graphic's colour as its text colour, while the command colours the letters, whose
// runs may each have their own colour: the record also keeps the RTF. Undoing gives the colour back
// first and the RTF last, so every run ends as it was.
void TextAttributeCommands::setTextColor(const Ref<Color>& color)
{
    if (!color || page_.state().slist.isEmpty())
        return;
    const QString name = QStringLiteral("Text Color");
    {
        ChangeScope whole(makeRef<MultipleChange>(Change::localizedOperationName(name)), &page_);
        ChangeScope text(makeRef<SelectorChange>(&page_, QStringLiteral("richTextData"),
                                                 QStringLiteral("setRichTextData:"), int(AttributeType::CString), name),
                         &page_);
        ChangeScope colour(makeRef<SelectorChange>(&page_, QStringLiteral("textColor"), QStringLiteral("setTextColor:"),
                                                   int(AttributeType::Color), name),
                           &page_);
        page_.graphicsPerform(QStringLiteral("setTextColor:"), AttributeValue(color), true);
    }
    page_.flushWindow();
}

// An empty selection records nothing: there is nothing to undo.
void TextAttributeCommands::setOnSelection(const QString& getter, const QString& setter, AttributeType type,
                                           const AttributeValue& value, const QString& name)
{
    if (page_.state().slist.isEmpty())
        return;
    {
        ChangeScope change(makeRef<SelectorChange>(&page_, getter, setter, int(type), name), &page_);
        page_.graphicsPerform(setter, value, true);
    }
    page_.flushWindow();
}
