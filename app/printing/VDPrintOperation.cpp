/*
 * Builds a print operation that saves to the given path without showing panels.
 */
#include "app/printing/VDPrintOperation.h"

QUILLO_DEFINE_CLASS(VDPrintOperation, PrintOperation)

Ref<PrintOperation> VDPrintOperation::printOperationWithView(View* view, const PrintInfo* printInfo, const QString& path)
{
    Ref<VDPrintOperation> job = makeRef<VDPrintOperation>();
    job->initWithView(view, printInfo);
    // The defaults come first so that they can't overwrite the disposition, path and panel choice
    // below.
    job->setUpPrintOperationDefaultValues();
    job->printInfo()->setJobDisposition(QString::fromLatin1(PrintInfo::SaveJob));
    job->printInfo()->setSavePath(path);
    job->setShowPanels(false);
    return job;
}
