/*
 * Defines the class; everything but the change's name is inherited.
 */
#include "app/pages/PastePageChange.h"

QUILLO_DEFINE_ABSTRACT_CLASS(PastePageChange, AddPageChange)
