#pragma once
#include "platform/foundation/Object.h"

// The print or EPS job running now: while one lasts, what draws can ask which sheet is being made.
class PrintOperation : public Object {
    QUILLO_CLASS(PrintOperation)
public:
    explicit PrintOperation(bool isEPS = false) : isEPS_(isEPS) {}

    // The job running, or null; a job runs from beginOperation to endOperation.
    static PrintOperation* currentOperation();
    void beginOperation();
    void endOperation();

    bool isEPSOperation() const { return isEPS_; }
    // The sheet being made, 1-based; 0 before the first.
    int currentPage() const { return currentPage_; }
    void setCurrentPage(int page) { currentPage_ = page; }

private:
    bool isEPS_;
    int currentPage_ = 0;
};
