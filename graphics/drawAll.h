#pragma once
#include <QByteArray>

class DrawContext;

// The PostScript procedure library that every drawing context holds: the plain shapes, a line, two
// arrowheads, the graphics-state set-up, the flips, text along a path and the one-letter aliases.
// The drawing operations (PSOperations.h) call its procedures by name; PSProcedureSet holds the same
// procedures natively for the contexts that do not interpret PostScript.

// The library as PostScript text, in definition order.
const QByteArray& PSInitText();

// Defines the library in the current drawing context (or the given one). A writer of PostScript
// writes the text; a native context forgets the variables the procedures keep between calls, as a
// fresh definition of their dictionary would. Sending it again redefines the same names.
void PSInit();
void PSInit(DrawContext& context);
