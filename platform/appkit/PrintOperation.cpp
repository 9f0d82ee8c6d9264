/*
 * Keeps one pointer to the running job for the whole program; ending a job clears it only while
 * that job holds it.
 */
#include "platform/appkit/PrintOperation.h"

QUILLO_DEFINE_ABSTRACT_CLASS(PrintOperation, Object)

namespace {
PrintOperation*& running()
{
    static PrintOperation* operation = nullptr;
    return operation;
}
}

PrintOperation* PrintOperation::currentOperation()
{
    return running();
}

void PrintOperation::beginOperation()
{
    running() = this;
}

void PrintOperation::endOperation()
{
    if (running() == this)
        running() = nullptr;
}
