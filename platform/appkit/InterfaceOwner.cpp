/*
 * Defines the class InterfaceOwner for the object system, under Responder.
 */
#include "platform/appkit/InterfaceOwner.h"

QUILLO_DEFINE_CLASS(InterfaceOwner, Responder)
