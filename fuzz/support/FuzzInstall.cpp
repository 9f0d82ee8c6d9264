// Each libFuzzer target wires the libraries as the program does before its first input.
#include "program/ProgramInstall.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    ProgramInstall::installLibraries();
    return 0;
}
