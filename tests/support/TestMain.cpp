// The main of every test program: the libraries are wired as the program wires them, then the tests run.
#include "program/ProgramInstall.h"
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    ProgramInstall::installLibraries();
    return RUN_ALL_TESTS();
}
