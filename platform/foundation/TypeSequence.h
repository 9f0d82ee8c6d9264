#pragma once
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <vector>

// A type string of a typed stream ("i", "ffff", "[6c]", "{_NSRect={_NSPoint=ff}{_NSSize=ff}}")
// compiled to the flat sequence of scalar type characters it stands for. Structs disappear into their
// fields; arrays become repeat counts, so "[1000000c]" costs one node, not a million. An array of
// bytes ("[Nc]", "[NC]") stays one node marked as a byte array: it is read and written as one block.
class TypeSequence {
public:
    struct Node {
        char code = 0;            // the scalar type character; 0 for a repeat
        bool isByteArray = false; // "[Nc]" or "[NC]"
        std::uint64_t count = 0;  // leaves in a row, or repetitions of the body
        std::uint32_t bodyLength = 0; // for a repeat: the nodes that follow and form its body
    };

    static constexpr int MaxNesting = 16;
    static constexpr int MaxLength = 4096;
    static constexpr std::uint64_t MaxLeaves = std::uint64_t(1) << 40;

    // Compiles types; false with *why set when the string is malformed or too large.
    bool parse(QByteArrayView types, QString* why);

    const std::vector<Node>& nodes() const { return nodes_; }
    std::uint64_t leafCount() const { return leafCount_; }
    bool isEmpty() const { return leafCount_ == 0; }
    // The single scalar character when the sequence is exactly one leaf, else 0.
    char singleCode() const;

    // Inline: the reader and writer ask for every value.
    static bool isScalarCode(char code) { return codeTable().scalar[static_cast<unsigned char>(code)]; }
    static bool isIntegerCode(char code) { return codeTable().integer[static_cast<unsigned char>(code)]; }
    static bool isRealCode(char code) { return code == 'f' || code == 'd'; }
    // The one-byte forms written raw: c, C and B (a boolean).
    static bool isByteCode(char code) { return code == 'c' || code == 'C' || code == 'B'; }
    static bool isStringCode(char code) { return code == '*' || code == '+' || code == '%' || code == ':'; }
    static bool isUnsignedCode(char code)
    {
        return code == 'C' || code == 'B' || code == 'S' || code == 'I' || code == 'L' || code == 'Q';
    }
    static int integerBits(char code);
    // Whether a value written as `written` may be read as `wanted`: the same kind of value in the
    // same byte form.
    static bool isCompatible(char written, char wanted);

    // Walks the leaves of a sequence in order. take(n) moves on by n leaves of the current node.
    class Cursor {
    public:
        Cursor() = default;
        explicit Cursor(const TypeSequence* sequence) { reset(sequence); }
        // Starts over at the first leaf of sequence; clear() leaves the cursor at its end.
        void reset(const TypeSequence* sequence);
        void clear() { node_ = -1; left_ = 0; depth_ = 0; }

        bool atEnd() const { return node_ < 0; }
        char code() const { return current().code; }
        bool isByteArray() const { return current().isByteArray; }
        std::uint64_t leftInNode() const { return left_; }
        void take(std::uint64_t n);

    private:
        struct Frame { // left uninitialised until used: cursors are reset for every group
            int begin, end;
            std::uint64_t remaining;
        };
        const Node& current() const { return sequence_->nodes_[std::size_t(node_)]; }
        void settle(int index);

        const TypeSequence* sequence_ = nullptr;
        int node_ = -1;
        std::uint64_t left_ = 0;
        Frame frames_[MaxNesting + 2];
        int depth_ = 0;
    };

private:
    struct CodeTable {
        bool scalar[256] = {};
        bool integer[256] = {};
        constexpr CodeTable()
        {
            for (const char* c = "cCBsSiIlLqQfd*+%:@#"; *c; ++c)
                scalar[static_cast<unsigned char>(*c)] = true;
            for (const char* c = "cCBsSiIlLqQ"; *c; ++c)
                integer[static_cast<unsigned char>(*c)] = true;
        }
    };
    static const CodeTable& codeTable()
    {
        static constexpr CodeTable table;
        return table;
    }
    struct Parser;
    std::vector<Node> nodes_;
    std::uint64_t leafCount_ = 0;
};
