// The scripted application environment of the platform's window tests, shared by these tests.
#include "tests/appkit/WindowTestEnvironment.cpp"
