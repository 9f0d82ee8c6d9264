#include "console/ZadWindow.h"

QUILLO_DEFINE_CLASS(ZadWindow, Window)
