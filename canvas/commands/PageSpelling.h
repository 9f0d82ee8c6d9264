#pragma once

class GraphicViewGravix;
class Object;

// The spelling commands of one product page, on the program's shared spell checker.
class PageSpelling {
public:
    explicit PageSpelling(GraphicViewGravix& page) : page_(page) {}

    // The tag of the page's ignored words, obtained from the spell checker on first use.
    int spellDocumentTag();
    // The sender's word (a text field's, or a string) is ignored on this page from now on.
    void ignoreSpelling(Object* sender);
    void showGuessPanel(Object* sender);
    // The next misspelt word of the page's texts, in reading order from the text being edited.
    void checkSpelling(Object* sender);

private:
    GraphicViewGravix& page_;
};
