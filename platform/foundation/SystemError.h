#pragma once
#include <QString>

// The system's text for the error errno holds now, in the locale's encoding.
QString systemError();
