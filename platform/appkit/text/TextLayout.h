#pragma once
#include "platform/appkit/text/AttributedString.h"
#include "platform/foundation/Geometry.h"
#include <QList>
#include <memory>
#include <vector>

class DrawContext;
class QTextLayout;

// Lays rich text out in a container of a given width, as the platform's text system did: design
// metrics at 72 dpi, no hinting, no font merging, no kerning, so that lines break the same at every
// zoom and on paper. Each paragraph is broken into lines on its own, one after the other, so that the
// time grows with the length of the text. Drawing goes through the current drawing context as
// selectfont, moveto and show of each word at the position the layout gave it, so screen and
// PostScript set the same glyphs on the same lines. Coordinates here are points from the container's
// top-left corner, y down.
class TextLayout {
public:
    // A word (or, underlined, the span of a run on a line) placed on its line.
    struct Piece {
        QString text;
        float x = 0;
        float baseline = 0;
        float width = 0;
        TextAttributes attributes;
    };
    struct Line {
        float top = 0;
        float height = 0;
        float baseline = 0;
        float left = 0;   // where the line's text starts and ends, alignment included
        float right = 0;
        int start = 0;    // the characters of the line, its end included
        int end = 0;
        int block = 0;        // the paragraph that holds the line, and the line's place in it
        int lineInBlock = 0;
    };

    TextLayout(const AttributedString& text, float containerWidth);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    const QList<Line>& lines() const { return lines_; }
    const QList<Piece>& words() const { return words_; }
    // The rectangle the text uses: its lines' extent across and their total height.
    NSRect usedRect() const { return used_; }

    // Where the insertion point stands before the character at the index: a line's height, in container
    // coordinates. An index at a line break belongs to the line it ends.
    NSRect caretRect(int index) const;
    // The index of the insertion point nearest to a point in container coordinates.
    int indexAt(NSPoint point) const;
    // The line that holds the index (the last line past the end), -1 without lines.
    int lineOfIndex(int index) const;

    // Draws the text with the container's top-left corner at the frame's top-left corner (page
    // coordinates, y up), clipped to the frame unless it is empty.
    void draw(DrawContext& context, const NSRect& frame) const;

private:
    void layOut();
    void reserveFor(const QString& string);
    // The lines of the paragraph with the number, broken again (insertion points are asked for one at
    // a time, each on one paragraph, so the last one broken is kept).
    const QTextLayout& paragraphLayout(int block) const;
    // The insertion point's x before the character at the index, on the line.
    float caretX(const Line& line, int index) const;

    AttributedString text_;
    float containerWidth_ = 0;
    std::vector<int> runStarts_;
    std::vector<int> paragraphStarts_;
    mutable std::unique_ptr<QTextLayout> paragraph_; // the one last asked for
    mutable int paragraphShown_ = -1;
    QList<Line> lines_;
    QList<Piece> words_;
    QList<Piece> underlines_;
    NSRect used_{};
};
