#pragma once
#include "platform/appkit/printing/PrintOperation.h"

// A print operation that writes its job to a file and shows no panels (the data wells and printing to
// a path use it).
class VDPrintOperation : public PrintOperation {
    QUILLO_CLASS(VDPrintOperation)
public:
    static Ref<PrintOperation> printOperationWithView(View* view, const PrintInfo* printInfo, const QString& path);
};
