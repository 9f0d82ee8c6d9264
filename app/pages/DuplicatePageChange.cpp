/*
 * Registers the record of a duplicated page as a subclass of AddPageChange.
 */
#include "app/pages/DuplicatePageChange.h"

QUILLO_DEFINE_ABSTRACT_CLASS(DuplicatePageChange, AddPageChange)
