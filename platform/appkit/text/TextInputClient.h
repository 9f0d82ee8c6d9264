#pragma once
#include "platform/foundation/Geometry.h"
#include <QString>

// A first responder that takes text from the window's input method: the text it committed, the text
// still being composed (empty when composing ends) and where the insertion point is, in the window's
// base coordinates, so that the input method's candidates show beside it.
class TextInputClient {
public:
    virtual ~TextInputClient() = default;
    virtual void insertComposedText(const QString& text) = 0;
    virtual void setComposingText(const QString& text) = 0;
    virtual NSRect caretRectInBase() const = 0;
};
