/*
 * Takes numbers off the top, testing before removing, so a refused pop leaves both stack and
 * *value unchanged.
 */
#include "platform/dps/PSOperandStack.h"

bool PSOperandStack::popInteger(int* value)
{
    if (values_.isEmpty() || !values_.last().integer)
        return false;
    *value = int(values_.takeLast().value);
    return true;
}

bool PSOperandStack::popReal(float* value)
{
    if (values_.isEmpty())
        return false;
    *value = float(values_.takeLast().value);
    return true;
}
