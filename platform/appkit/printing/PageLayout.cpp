/*
 * Runs the page layout panel on a copy of a print info and carries the result back on OK.
 * runModalWithPrintInfo copies the info, readPrintInfo fills paper_ from the copy, the current
 * presenter edits paper_ through the request, and writePrintInfo stores it in the copy before the
 * original takes over the entries. Both steps work on printInfo_, which is why it points at the
 * copy during the run.
 */
#include "platform/appkit/printing/PageLayout.h"
#include "platform/foundation/StringTable.h"
#include <algorithm>

QUILLO_DEFINE_CLASS(PageLayout, Object)

const QList<PageLayout::Paper>& PageLayout::papers()
{
    static const QList<Paper> list = {
        {QStringLiteral("Letter"), 612, 792},  {QStringLiteral("Legal"), 612, 1008},
        {QStringLiteral("Tabloid"), 792, 1224}, {QStringLiteral("Executive"), 522, 756},
        {QStringLiteral("A3"), 842, 1191},     {QStringLiteral("A4"), 595, 842},
        {QStringLiteral("A5"), 420, 595},      {QStringLiteral("B5"), 516, 729},
    };
    return list;
}

int PageLayout::runModalWithPrintInfo(PrintInfo* printInfo)
{
    original_ = printInfo ? Ref<PrintInfo>(printInfo) : PrintInfo::sharedPrintInfo();
    printInfo_ = original_->copy();
    readPrintInfo();
    PageLayoutRequest request;
    request.title = localized("vorlanLib", "Page Layout");
    request.paper = &paper_;
    request.accessory = accessory_;
    const int answer = Presenter::current()->runPageLayout(request);
    if (answer == 1) {
        writePrintInfo();
        // The entries go into the original object instead of replacing it, so others that hold it
        // see the new settings, including entries the accessory changed in the copy.
        original_->takeEntriesOf(*printInfo_);
    }
    printInfo_ = original_;
    original_ = nullptr;
    return answer;
}

void PageLayout::readPrintInfo()
{
    if (!printInfo_)
        return;
    const NSSize size = printInfo_->usablePaperSize();
    paper_.name = printInfo_->paperName();
    paper_.width = size.width;
    paper_.height = size.height;
    // orientation() answers portrait for a missing entry, so the shape decides then: 842 x 595
    // gives 1, while 595 x 842 or a square gives 0.
    paper_.orientation = printInfo_->hasEntry(PrintInfo::OrientationKey) ? printInfo_->orientation()
                                                                         : (size.width > size.height ? 1 : 0);
}

// The paper size stored is the one of the orientation: landscape is the wider way round.
void PageLayout::writePrintInfo()
{
    if (!printInfo_)
        return;
    NSSize size = NSMakeSize(paper_.width, paper_.height);
    // An unusable size leaves the name and orientation unwritten too, so the three entries stay
    // consistent.
    if (!PrintInfo::isUsablePaperSize(size))
        return;
    const float shorter = std::min(size.width, size.height), longer = std::max(size.width, size.height);
    // A4 given as 595 x 842 with landscape is stored as 842 x 595.
    size = paper_.orientation == PrintInfo::Landscape ? NSMakeSize(longer, shorter) : NSMakeSize(shorter, longer);
    printInfo_->setPaperSize(size);
    printInfo_->setOrientation(paper_.orientation);
    if (!paper_.name.isEmpty())
        printInfo_->setPaperName(paper_.name);
}
