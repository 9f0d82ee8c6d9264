#pragma once
#include "platform/appkit/text/AttributedString.h"
#include "platform/foundation/Geometry.h"
#include <QList>
#include <QtGlobal>
#include <memory>
#include <vector>

class DrawContext;
class QTextLayout;

// Lays rich text out in a container of a given width, as the platform's text system did: design
// metrics at 72 dpi, no hinting, no font merging, no kerning, so that lines break the same at every
// zoom and on paper. Each paragraph is broken into lines on its own, one after the other, and a long
// paragraph of simple scripts a stretch of some thousand characters at a time, each starting where a
// line of it starts, so that the time and the memory grow with the length of the text. Drawing goes through the current drawing context as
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
        // Those of the run the piece is of, held by the layout's text.
        const TextAttributes* attributes = nullptr;
    };
    struct Line {
        float top = 0;
        float height = 0;
        float baseline = 0;
        float left = 0;   // where the line's text starts and ends, alignment included
        float right = 0;
        int start = 0;    // the characters of the line, its end included
        int end = 0;
        int stretch = 0;          // the stretch of its paragraph laid out with it, and its place there
        int lineInStretch = 0;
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
    // A stretch of a paragraph broken into lines together: the paragraph, and the stretch within it.
    struct Stretch {
        int paragraphStart = 0, paragraphEnd = 0;
        int start = 0, end = 0;
    };

    void layOut();
    // Lays out the paragraph from start to end (its line break excluded) below the text before it.
    void layOutParagraph(int start, int end, qint64& top);
    // Places the first `count` lines of the stretch's layout below the ones before.
    void placeLines(const QTextLayout& layout, const Stretch& stretch, int count, qint64& top, qint64& bottom);
    void reserveFor(const QString& string);
    // The lines of the stretch with the number, broken again (insertion points are asked for one at
    // a time, each on one line, so the last one broken is kept).
    const QTextLayout& stretchLayout(int number) const;
    // The insertion point's x before the character at the index, on the line.
    float caretX(const Line& line, int index) const;

    AttributedString text_;
    float containerWidth_ = 0;
    std::vector<int> runStarts_;
    std::vector<Stretch> stretches_;
    mutable std::unique_ptr<QTextLayout> stretch_; // the one last asked for
    mutable int stretchShown_ = -1;
    float usedLeft_ = 0, usedRight_ = 0, usedHeight_ = 0;
    bool anyText_ = false;
    QList<Line> lines_;
    QList<Piece> words_;
    QList<Piece> underlines_;
    NSRect used_{};
};

Q_DECLARE_TYPEINFO(TextLayout::Piece, Q_RELOCATABLE_TYPE);
