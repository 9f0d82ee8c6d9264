/*
 * Saves and restores a graphic's effect attributes as a list of values that runs parallel to one
 * static table. recordIt fills the old values, undoIt reads the new ones before it writes the old
 * ones back, and redoIt writes the new ones. A value is matched to its attribute by index alone,
 * so reading adds exactly one value for each table entry, even where there is nothing to save.
 * Flag words go through direct accessors and the rest through the shared attribute table.
 */
#include "canvas/undo/PasteEffectsDetail.h"
#include "canvas/page/GraphicKinds.h"
#include "graphics/Graphic.h"
#include "graphics/GraphicCapabilities.h"

QUILLO_DEFINE_CLASS(PasteEffectsDetail, ChangeDetail)

namespace {

// The three flag words of every graphic are not attribute messages; they are saved through these
// pseudo selectors.
constexpr const char* GFlags = "gFlags";
constexpr const char* G2Flags = "g2Flags";
constexpr const char* G3Flags = "g3Flags";
constexpr const char* PatternName = "patternName";

// Any getter other than the first two constants reads the third word, so callers test isFlagWord
// first.
AttributeValue readFlagWord(const Graphic& graphic, const char* getter)
{
    if (getter == GFlags)
        return graphic.gFlags();
    if (getter == G2Flags)
        return graphic.g2Flags();
    return graphic.g3Flags();
}

void writeFlagWord(Graphic& graphic, const char* getter, int value)
{
    if (getter == GFlags)
        graphic.setGFlags(value);
    else if (getter == G2Flags)
        graphic.setG2Flags(value);
    else
        graphic.setG3Flags(value);
}

// Compares addresses, not characters, so the table has to use the named constants; a separate
// literal with the same spelling need not match.
bool isFlagWord(const char* getter)
{
    return getter == GFlags || getter == G2Flags || getter == G3Flags;
}

}

const QList<PasteEffectsDetail::Attribute>& PasteEffectsDetail::attributes()
{
    // An entry's place here is also the index of its value in the saved lists. The setters named
    // for the three flag words are not looked up, since writeValues sends those words to
    // writeFlagWord.
    static const QList<Attribute> list{
        {GFlags, "setGFlags:"},
        {G2Flags, "setG2Flags:"},
        {G3Flags, "setG3Flags:"},
        {"lineWidth", "setLineWidth:"},
        {"color", "changeColor:"},
        {"borderColor", "changeBorderColor:"},
        {"gxFlags", "setGxFlags:", true},
        {"gx2Flags", "setGx2Flags:", true},
        {"miterLimit", "changeMiterLimit:"},
        {"flat", "changeFlat:"},
        {"textColor", "setTextColor:"},
        {"bgColor", "changeBgColor:"},
        {"number", "changeNumber:"},
        {"multipleStepMethod", "changeMultipleStepMethod:"},
        {"deltaX", "changeDeltaX:"},
        {"deltaY", "changeDeltaY:"},
        {"multipleReduction", "changeMultipleReduction:"},
        {"multipleEndColor", "changeMultipleEndColor:"},
        {"multipleStartColor", "changeMultipleStartColor:"},
        {"outStepMethod", "changeOutStepMethod:"},
        {"outlineNeonNumber", "changeOutlineNeonNumber:"},
        {"outlineNeonStepMethod", "changeOutlineNeonStepMethod:"},
        {"outWidth", "changeOutWidth:"},
        {"outEndWidth", "changeOutEndWidth:"},
        {"outColor", "changeOutColor:"},
        {"outEndColor", "changeOutEndColor:"},
        {"fillMethod", "changeFillMethod:"},
        {"fillDirection", "changeFillDirection:"},
        {"numFillSteps", "changeNumFillSteps:"},
        {"fillOffset", "changeFillOffset:"},
        {"fillLineWidth", "changeFillLineWidth:"},
        {"fillStartColor", "changeFillStartColor:"},
        {"fillEndColor", "changeFillEndColor:"},
        {"fillUnderLineColor", "changeFillUnderLineColor:"},
        {"xShear", "changeXShear:"},
        {"yShear", "changeYShear:"},
        {"shadX", "changeShadX:"},
        {"shadY", "changeShadY:"},
        {"shadColor", "changeShadColor:"},
        {"shadOff", "changeShadOff:"},
        {"numberRoseCopies", "changeNumberRoseCopies:"},
        {"roseStepMethod", "changeRoseStepMethod:"},
        {"roseAngle", "changeRoseAngle:"},
        {"roseStartColor", "changeRoseStartColor:"},
        {"roseEndColor", "changeRoseEndColor:"},
        {"radius", "changeRadius:"},
        {PatternName, "setPatternNameOnly:"},
    };
    return list;
}

void PasteEffectsDetail::initGraphic(Graphic* graphic, GraphicsChange* change)
{
    ChangeDetail::initGraphic(graphic, change);
    // Settled once, before the first recordIt, so that reading and writing agree on which entries
    // apply to this graphic.
    isMetaGraphic_ = GraphicCapabilities::can(graphic, Capability::CarriesEffects);
}

void PasteEffectsDetail::undoIt()
{
    // The pasted state has to be read before the old values overwrite it. Each undo reads it
    // afresh, so redo returns to the state the latest undo found.
    newValues_ = readValues();
    writeValues(oldValues_);
}

// A graphic that stores no pattern name saves none (a null name), so that undo clears the name the
// paste gave it rather than leave it with the source's pattern.
QList<AttributeValue> PasteEffectsDetail::readValues() const
{
    const AttributeTable& table = AttributeTable::shared();
    Graphic& graphic = *this->graphic();
    QList<AttributeValue> values;
    for (const Attribute& attribute : attributes()) {
        if (attribute.effectGraphicsOnly && !isMetaGraphic_) {
            // An empty value holds the place. Without the two for gxFlags and gx2Flags, at 6 and
            // 7, the value of miterLimit would land at 6 instead of 8 and be written to the wrong
            // attribute.
            values.append(AttributeValue());
            continue;
        }
        if (isFlagWord(attribute.getter)) {
            values.append(readFlagWord(graphic, attribute.getter));
            continue;
        }
        std::optional<AttributeValue> value = table.get(graphic, QLatin1String(attribute.getter));
        if (attribute.getter == PatternName) {
            // A graphic can answer with a pattern name without storing one, so it is also asked
            // whether it has one.
            std::optional<AttributeValue> stored = table.get(graphic, QStringLiteral("hasPatternName"));
            // If the graphic gives no answer about storing a name, a name that isn't empty is
            // enough. An answer of false makes the result null even when a name was read.
            const bool named = value && !value->toString().isEmpty() && (!stored || stored->toBool());
            // A null string is wrapped here instead of leaving the value empty, because
            // writeValues passes over empty values and the name would then stay.
            values.append(AttributeValue(named ? value->toString() : QString()));
            continue;
        }
        // An attribute the table could not read becomes an empty value, so that writing later
        // leaves it alone.
        values.append(value.value_or(AttributeValue()));
    }
    return values;
}

void PasteEffectsDetail::writeValues(QList<AttributeValue> values)
{
    const AttributeTable& table = AttributeTable::shared();
    Graphic& graphic = *this->graphic();
    const QList<Attribute>& list = attributes();
    // The second bound covers a list that was not filled yet: a redo with no undo before it has no
    // new values and writes nothing.
    for (qsizetype i = 0; i < list.size() && i < values.size(); ++i) {
        const Attribute& attribute = list[i];
        // isMetaGraphic_ is tested as in readValues, so the entries skipped there are skipped here
        // too.
        if ((attribute.effectGraphicsOnly && !isMetaGraphic_) || values[i].isNone())
            continue;
        if (isFlagWord(attribute.getter))
            writeFlagWord(graphic, attribute.getter, values[i].toInt());
        else
            table.set(graphic, QLatin1String(attribute.setter), values[i]);
    }
}
