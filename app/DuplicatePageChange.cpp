/*
 * Defines DuplicatePageChange as an abstract class under AddPageChange, adding no behaviour of its
 * own.
 */
#include "app/DuplicatePageChange.h"

QUILLO_DEFINE_ABSTRACT_CLASS(DuplicatePageChange, AddPageChange)
