/*
 * Shows a date as text that can renew itself when drawn. The day number last taken is the shared
 * state: getCurrentTime() updates it and reports a change, setNewDateString() turns it into text
 * in the current format, and draw() runs both only if updating is on. Loading accepts two archive
 * layouts, chosen by class version.
 */
#include "graphics/text/DateText.h"
#include "graphics/ApplicationServices.h"
#include "graphics/AttributeRows.h"
#include "graphics/text/Calendar.h"
#include "graphics/InspectorServices.h"
#include "graphics/SwapBits.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/Unarchiver.h"
#include <cstdint>

QUILLO_DEFINE_CLASS(DateText, TextGraphic)
QUILLO_ARCHIVABLE(DateText, DateText::ClassVersion)

namespace {

// Its initializer runs with the other static ones, so the starting year and the inspector rows are
// set without an explicit call.
const bool dateInitialized = [] {
    initializeDate();
    // The date inspector's settings reach the selected dates through these.
    AttributeRows<DateText> t;
    t.getter("dateFormatTag", &DateText::dateFormatTag);
    t.setter("setDateFormat:", &DateText::setDateFormat);
    t.getter("alwaysUpdate", &DateText::alwaysUpdate);
    t.setter("setAlwaysUpdate:", &DateText::setAlwaysUpdate);
    return true;
}();

}

void DateText::initFrame(const NSRect& frame, const Ref<Font>& font)
{
    init();
    bounds_ = frame;
    recalcOuterBounds();
    setFont(font);
    dateFormat_ = DefaultFormat;
    updateDate_ = true;
    // Day 0 differs from today's number, so the update below sets the first text. Font and format
    // must be in place before it.
    lastUpdateTime_ = 0;
    updateCurrentTime();
}

bool DateText::getCurrentTime()
{
    const int now = today();
    if (now == lastUpdateTime_)
        return false;
    lastUpdateTime_ = now;
    return true;
}

void DateText::updateCurrentTime()
{
    if (getCurrentTime())
        setNewDateString();
}

void DateText::setNewDateString()
{
    // The text is replaced in place: the graphic keeps its bounds.
    const NSRect kept = bounds_;
    // setText() may alter the bounds, so they are put back before the outer bounds are worked out
    // from them.
    setText(stringValueForTime(lastUpdateTime_), font(), textAlignment(), nullptr);
    bounds_ = kept;
    recalcOuterBounds();
}

QString DateText::stringValueForTime(int dayNumber) const
{
    // Format -2 is shown as format 1, while the stored value stays -2.
    return getStringValueForDate(dayNumber, dateFormat_ == -2 ? 1 : dateFormat_);
}

void DateText::setDateFormat(int format)
{
    dateFormat_ = format;
    // The answer is ignored because a new format needs new text even on the same day. The date
    // moves to today even when updating is off.
    getCurrentTime();
    setNewDateString();
}

bool DateText::draw()
{
    if (updateDate_)
        updateCurrentTime();
    return TextGraphic::draw();
}

QString DateText::title() const
{
    return localized(QStringLiteral("vorlanLib"), QStringLiteral("Date Marker"));
}

Object* DateText::defaultInspector()
{
    InspectorServices* controller = ApplicationServices::shared().inspector();
    return controller ? controller->dateInspector() : nullptr;
}

void DateText::encodeWithCoder(Archiver& coder) const
{
    TextGraphic::encodeWithCoder(coder);
    coder.encodeValues("ii", dateFormat_, lastUpdateTime_);
    // One byte per flag, in the order the newer branch of initWithCoder reads them.
    coder.encodeValues("CC", std::uint8_t(updateDate_), std::uint8_t(needsUpdate_));
}

void DateText::initWithCoder(Unarchiver& coder)
{
    TextGraphic::initWithCoder(coder);
    // Versions before 300 hold the flags in one short ahead of the format and day; after the bit
    // swap, the lowest bit is the update flag.
    if (coder.versionForClassName(QStringLiteral("DateText")) < 300) {
        std::int16_t flags = 0;
        coder.decodeValues("sii", &flags, &dateFormat_, &lastUpdateTime_);
        const std::uint16_t bits = VDSwapShortBitFields(std::uint16_t(flags));
        updateDate_ = bits & 1;
    } else {
        std::uint8_t update = 0, needs = 0;
        coder.decodeValues("ii", &dateFormat_, &lastUpdateTime_);
        // The second byte is read only to keep the place in the archive; needsUpdate_ becomes true
        // in either case.
        coder.decodeValues("CC", &update, &needs);
        updateDate_ = update != 0;
    }
    needsUpdate_ = true;
}
