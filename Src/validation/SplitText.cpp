#include "validation/SplitText.hpp"

namespace Gridmark {

BV::Array<std::string> SplitText(std::string text, char separator)
{
    BV::Array<std::string> pieces;
    std::size_t from = 0;
    // Each round is one read up to the separator; a read that starts at the end of the text takes nothing.
    while (from < text.size()) {
        const std::size_t at = text.find(separator, from);
        if (at == std::string::npos) {
            pieces.Push(text.substr(from));
            break;
        }
        pieces.Push(text.substr(from, at - from));
        from = at + 1;
    }
    return pieces;
}

}  // namespace Gridmark
