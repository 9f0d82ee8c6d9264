/*
 * Supplies the out-of-line part of InterfaceOwner's class declaration, with Responder as
 * superclass.
 */
#include "platform/appkit/interface/InterfaceOwner.h"

QUILLO_DEFINE_CLASS(InterfaceOwner, Responder)
