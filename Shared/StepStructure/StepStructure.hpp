#pragma once
// One linear pass over a STEP physical file (an IFC file) before a parser sees it. IfcOpenShell parses
// nested lists by recursion, so a file nested many thousands of levels deep overflows its stack; and it
// takes a file that stops part-way as if it were whole. The pass skips quoted strings and comments, so
// neither parentheses nor keywords inside them count.

#include <cstddef>
#include <string>

namespace StepStructure {

// Deeper than any IFC entity needs: a list of points in a list of curves in a typed value is a handful.
inline constexpr std::size_t DeepestNesting = 64;

struct Scan {
    enum class Verdict {
        Whole,          // nesting within the limit, DATA sections closed, END-ISO-10303-21; present
        Unopened,       // the file cannot be read
        TooDeep,        // parentheses nested deeper than the limit
        UnnamedInstance,  // a "#" outside texts without a number behind it, which crashes IfcOpenShell's parser
        BareInstance,     // an instance without attributes ("#1=IFCWALL;" or "#1=IFCWALL();"), which crashes it too
        BadBinary,        // a binary value ("0FF") with other bytes in it or without its closing quote, the same
        StrayByte,        // a control character or non-ASCII byte outside texts and comments, the same
        NulByte,          // a NUL byte anywhere: the parser ends a text there and reads on outside it
        BadEnumeration,   // an enumeration value (".T.") empty, open or holding other bytes, the same
        BareWord,         // a word inside a list that is no typed value's type ("IFCDOOR(C)"), the same
        BadStatement,     // a second "=", a ")" closing no list or more after the outermost list, the same
        BadValue,         // an empty value in a list ("(1,,2)", "(1,)") or a byte that begins none ("(:1)"), the same
        DataNotClosed,  // a DATA section has no ENDSEC
        NoEnd           // no END-ISO-10303-21; after the last section
    };
    Verdict verdict = Verdict::Unopened;
    std::size_t line = 0;  // every verdict but Whole, Unopened and the cut-short ones: the line where the pass stopped
};

// Reads path once from start to end (stopping early only when too deep).
Scan ScanFile(const std::string& path, std::size_t deepest = DeepestNesting);

// The same for a text in memory.
Scan ScanText(const std::string& text, std::size_t deepest = DeepestNesting);

// A short reason in words, for a report line: "it is nested deeper than 64 levels of parentheses (line 3)".
std::string Describe(const Scan& scan, std::size_t deepest = DeepestNesting);

}  // namespace StepStructure
