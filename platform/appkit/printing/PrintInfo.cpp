/*
 * Keeps print settings as entries of one mutable dictionary, which is also what is copied,
 * compared and archived. The setters wrap plain values in Value, Number or String objects. The
 * getters check the type of what they find and fall back when it is absent or of another kind, so
 * a dictionary from an archive may hold unexpected values. A shared instance is made from the
 * defaults when first asked for.
 */
#include "platform/appkit/printing/PrintInfo.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/String.h"
#include "platform/foundation/Unarchiver.h"
#include "platform/foundation/Value.h"
#include <cmath>

QUILLO_DEFINE_NAMED_CLASS(PrintInfo, Object, "NSPrintInfo")
QUILLO_ARCHIVABLE(PrintInfo, PrintInfo::ClassVersion)

namespace {

// A static inside a function is built on first use, so other static objects can ask for the shared
// info during startup.
Ref<PrintInfo>& sharedSlot()
{
    static Ref<PrintInfo> shared;
    return shared;
}

QString keyString(const char* key)
{
    return QString::fromLatin1(key);
}

}

// attributes_ is dereferenced without a null check throughout, so whatever replaces it must put a
// dictionary there.
PrintInfo::PrintInfo() : attributes_(makeRef<MutableDictionary>()) {}

// Makes a new object on each call, so a caller may change the result without affecting the
// defaults or the shared info.
Ref<PrintInfo> PrintInfo::defaultPrintInfo()
{
    Ref<PrintInfo> info = makeRef<PrintInfo>();
    info->setPaperName(QStringLiteral("Letter"));
    info->setPaperSize(NSMakeSize(612, 792));
    info->setOrientation(Portrait);
    info->setLeftMargin(72);
    info->setRightMargin(72);
    info->setTopMargin(90);
    info->setBottomMargin(90);
    info->setScalingFactor(1);
    return info;
}

Ref<PrintInfo> PrintInfo::sharedPrintInfo()
{
    Ref<PrintInfo>& shared = sharedSlot();
    if (!shared)
        shared = defaultPrintInfo();
    return shared;
}

// Passing null clears the slot, and the next sharedPrintInfo call fills it with fresh defaults.
void PrintInfo::setSharedPrintInfo(Ref<PrintInfo> printInfo)
{
    sharedSlot() = std::move(printInfo);
}

Ref<PrintInfo> PrintInfo::copy() const
{
    Ref<PrintInfo> other = makeRef<PrintInfo>();
    // A dictionary of its own lets the copy set and remove entries without touching this object,
    // which PageLayout relies on when the panel is cancelled.
    other->attributes_ = makeRef<MutableDictionary>(attributes_->entries());
    return other;
}

void PrintInfo::takeEntriesOf(const PrintInfo& other)
{
    attributes_ = makeRef<MutableDictionary>(other.attributes_->entries());
}

bool PrintInfo::hasEntry(const char* key) const
{
    return bool(attributes_->objectForKey(keyString(key)));
}

NSSize PrintInfo::paperSize() const
{
    auto* value = dynamic_cast<const Value*>(attributes_->objectForKey(keyString(PaperSizeKey)).get());
    if (!value || value->values().size() != 2)
        return NSSize();
    try {
        return NSMakeSize(float(value->values()[0].toDouble()), float(value->values()[1].toDouble()));
    } catch (const Exception&) {
        return NSSize();
    }
}

void PrintInfo::setPaperSize(NSSize size)
{
    // Width goes first and height second, the order in which paperSize reads them back. Nothing is
    // checked here, so test with isUsablePaperSize before storing a size from outside.
    Ref<Value> value = makeRef<Value>(QByteArray("{_NSSize=ff}"),
                                      std::vector<ArchiveValue>{ArchiveValue::from(size.width), ArchiveValue::from(size.height)});
    attributes_->setObject(value, keyString(PaperSizeKey));
}

void PrintInfo::removePaperSize()
{
    const Ref<String> key = makeRef<String>(keyString(PaperSizeKey));
    attributes_->removeObjectForKey(key.get());
}

bool PrintInfo::isUsablePaperSize(NSSize size)
{
    // Written as comparisons that must hold, so NaN is refused along with zero, negative and
    // oversized sides.
    return size.width > 0 && size.height > 0 && size.width <= MaxPaperExtent && size.height <= MaxPaperExtent;
}

NSSize PrintInfo::usablePaperSize() const
{
    const NSSize size = paperSize();
    // A missing or unusable size gives the default paper, 612 x 792, so callers can compute with
    // the result directly.
    return isUsablePaperSize(size) ? size : defaultPrintInfo()->paperSize();
}

QString PrintInfo::paperName() const
{
    auto* name = dynamic_cast<const String*>(attributes_->objectForKey(keyString(PaperNameKey)).get());
    return name ? name->string() : QString();
}

void PrintInfo::setPaperName(const QString& name)
{
    attributes_->setObject(makeRef<String>(name), keyString(PaperNameKey));
}

int PrintInfo::orientation() const
{
    auto* number = dynamic_cast<const Number*>(attributes_->objectForKey(keyString(OrientationKey)).get());
    // Any number other than Landscape reads as portrait, and setOrientation narrows its argument
    // the same way.
    return number && number->intValue() == Landscape ? Landscape : Portrait;
}

void PrintInfo::setOrientation(int orientation)
{
    attributes_->setObject(Number::numberWithInt(orientation == Landscape ? Landscape : Portrait), keyString(OrientationKey));
}

float PrintInfo::floatFor(const char* key, float fallback) const
{
    auto* number = dynamic_cast<const Number*>(attributes_->objectForKey(keyString(key)).get());
    if (!number)
        return fallback;
    const float value = number->floatValue();
    // An archived NaN or infinity would spread through the page arithmetic, so it is treated like
    // a missing entry.
    return std::isfinite(value) ? value : fallback;
}

void PrintInfo::setFloat(const char* key, float value)
{
    attributes_->setObject(Number::numberWithFloat(value), keyString(key));
}

QString PrintInfo::stringFor(const char* key) const
{
    auto* text = dynamic_cast<const String*>(attributes_->objectForKey(keyString(key)).get());
    return text ? text->string() : QString();
}

void PrintInfo::setString(const char* key, const QString& value)
{
    attributes_->setObject(makeRef<String>(value), keyString(key));
}

QString PrintInfo::jobDisposition() const
{
    const QString disposition = stringFor(JobDispositionKey);
    // An empty string counts as unset, so both cases give the spool job.
    return disposition.isEmpty() ? QString::fromLatin1(SpoolJob) : disposition;
}

NSRect PrintInfo::imageablePageBounds() const
{
    const NSSize paper = usablePaperSize();
    // The origin is the lower left corner inside the margins. The defaults give 72, 90 for it, 612
    // - 72 - 72 = 468 for the width and 792 - 90 - 90 = 612 for the height.
    return NSMakeRect(leftMargin(), bottomMargin(), paper.width - leftMargin() - rightMargin(),
                      paper.height - topMargin() - bottomMargin());
}

bool PrintInfo::isEqual(const Object* other) const
{
    auto* info = dynamic_cast<const PrintInfo*>(other);
    // Null or an object of another class fails the cast and is unequal; otherwise the entries
    // decide.
    return info && attributes_->isEqual(info->attributes_.get());
}

void PrintInfo::encodeWithCoder(Archiver& coder) const
{
    // initWithCoder reads in this same order, superclass first and then the dictionary, so change
    // the two together.
    Object::encodeWithCoder(coder);
    coder.encodeObject(attributes_);
}

void PrintInfo::initWithCoder(Unarchiver& coder)
{
    Object::initWithCoder(coder);
    Ref<Dictionary> attributes = coder.decodeObjectOfClass<Dictionary>();
    // Only the keys are checked, since the getters look entries up by string and test the values
    // themselves. A missing dictionary passes as an empty list.
    for (const auto& entry : attributes ? attributes->entries() : QList<Dictionary::Entry>())
        if (!dynamic_cast<const String*>(entry.first.get()))
            coder.raiseDamaged(QStringLiteral("print settings hold a key that is not a string"));
    // The decoded object may be a plain Dictionary, so its entries move into a mutable one that
    // the setters can change; a null one becomes an empty dictionary.
    attributes_ = attributes ? makeRef<MutableDictionary>(attributes->entries()) : makeRef<MutableDictionary>();
}
