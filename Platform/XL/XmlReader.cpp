/*
 * Parses one workbook XML part with expat while the package inflates it, handing element starts,
 * ends and text to an XmlHandler under their local names. PieceParser owns the expat parser, feeds
 * it each inflated piece and turns a stop into a reason; Deliver runs each handler call, stops the
 * parser when the handler fails or throws, and keeps the exception until XML_Parse returns. Every
 * expat allocation goes through ChargedMalloc, ChargedRealloc and ChargedFree, which charge the
 * book's budget via a thread-local pointer that PieceParser sets for its lifetime and then
 * restores. A budget refusal surfaces as BudgetExceeded, which ParseXmlPart turns into an
 * over-budget reason.
 */
#include "XL/XmlReader.hpp"

#include "XL/MemoryBudget.hpp"
#include "XL/ZipPackage.hpp"

#include <expat.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>

namespace XL {

namespace {

struct ParseState {
    XML_Parser parser;
    XmlHandler* handler;
    // expat is C: an exception must not unwind through it, so it waits here until XML_Parse returns.
    std::exception_ptr raised;
};

template <typename Call>
void Deliver(void* data, Call call)
{
    auto& state = *static_cast<ParseState*>(data);
    // Once an exception is held, callbacks expat still makes before it stops are dropped, so the
    // handler sees nothing after the failure.
    if (state.raised) return;
    try {
        call(*state.handler);
    } catch (...) {
        state.raised = std::current_exception();
        XML_StopParser(state.parser, XML_FALSE);
        return;
    }
    // A failure recorded by Fail aborts the parse; Feed then sees an error status, and Finish
    // reports the handler's reason rather than a syntax error.
    if (!state.handler->Failure().empty()) XML_StopParser(state.parser, XML_FALSE);
}

void OnStart(void* data, const XML_Char* name, const XML_Char** attributes)
{
    Deliver(data, [&](XmlHandler& handler) { handler.StartElement(LocalName(name), attributes); });
}

void OnEnd(void* data, const XML_Char* name)
{
    Deliver(data, [&](XmlHandler& handler) { handler.EndElement(LocalName(name)); });
}

void OnText(void* data, const XML_Char* text, int length)
{
    Deliver(data, [&](XmlHandler& handler) { handler.Text(std::string_view(text, static_cast<std::size_t>(length))); });
}

// expat's own memory (its buffer holds a whole tag, however long its attributes) is charged to the book's
// budget. Its allocator takes no context, so the parser being made or fed on this thread names the charge.
struct ParserMemory {
    BudgetCharge charge;
    bool refused = false;
};
// ChargedMalloc reads this without a check, so expat may only allocate while a PieceParser is
// alive on this thread.
thread_local ParserMemory* activeMemory = nullptr;

// Each block records its charge and size, so free and realloc release the exact amount without
// activeMemory; the alignment keeps the caller's part as aligned as malloc's. With a 16-byte
// header, a 100-byte request charges 116.
struct alignas(std::max_align_t) BlockHeader {
    ParserMemory* memory;
    std::size_t size;
};

void* ChargedMalloc(std::size_t size)
{
    ParserMemory* memory = activeMemory;
    const std::size_t total = sizeof(BlockHeader) + size;
    // refused tells the budget's refusal from the system's, so OutOfMemory throws BudgetExceeded
    // rather than std::bad_alloc.
    if (!memory->charge.TryAdd(total)) {
        memory->refused = true;
        return nullptr;
    }
    auto* header = static_cast<BlockHeader*>(std::malloc(total));
    if (header == nullptr) {
        // The charge is undone so it only ever counts live blocks.
        memory->charge.Drop(total);
        return nullptr;
    }
    *header = BlockHeader{memory, size};
    return header + 1;
}

void ChargedFree(void* block)
{
    if (block == nullptr) return;
    BlockHeader* header = static_cast<BlockHeader*>(block) - 1;
    header->memory->charge.Drop(sizeof(BlockHeader) + header->size);
    std::free(header);
}

void* ChargedRealloc(void* block, std::size_t size)
{
    if (block == nullptr) return ChargedMalloc(size);
    BlockHeader* header = static_cast<BlockHeader*>(block) - 1;
    ParserMemory* memory = header->memory;
    const std::size_t old = header->size;
    // Only growth is charged before the call; growing 64 bytes to 100 charges 36. A shrink is
    // released after success, since on failure the old block still stands.
    if (size > old && !memory->charge.TryAdd(size - old)) {
        memory->refused = true;
        return nullptr;
    }
    auto* moved = static_cast<BlockHeader*>(std::realloc(header, sizeof(BlockHeader) + size));
    if (moved == nullptr) {
        // The old block and its recorded size are unchanged, so the growth charge is given back.
        if (size > old) memory->charge.Drop(size - old);
        return nullptr;
    }
    if (size < old) memory->charge.Drop(old - size);
    moved->size = size;
    return moved + 1;
}

const XML_Memory_Handling_Suite ChargedMemory = {ChargedMalloc, ChargedRealloc, ChargedFree};

// One expat parser over a document that arrives in pieces.
class PieceParser {
public:
    PieceParser(const std::string& partName, XmlHandler& handler, MemoryBudget& budget)
        : partName_(partName), handler_(handler), memory_{BudgetCharge(budget)}, outer_(activeMemory)
    {
        activeMemory = &memory_;
        // Creating the parser already allocates, so the charge must be active first.
        parser_ = XML_ParserCreate_MM("UTF-8", &ChargedMemory, nullptr);
        if (parser_ == nullptr) {
            activeMemory = outer_;
            // The constructor throws here, so the destructor never runs and the outer pointer has
            // to be restored now.
            OutOfMemory();
        }
        state_ = ParseState{parser_, &handler_, nullptr};
        XML_SetUserData(parser_, &state_);
        XML_SetElementHandler(parser_, OnStart, OnEnd);
        XML_SetCharacterDataHandler(parser_, OnText);
    }
    ~PieceParser()
    {
        XML_ParserFree(parser_);
        activeMemory = outer_;
    }
    PieceParser(const PieceParser&) = delete;
    PieceParser& operator=(const PieceParser&) = delete;

    // False once the document is known to be bad; Finish then says why.
    bool Feed(std::string_view piece, bool last)
    {
        // expat takes int lengths: feed large pieces in slices.
        constexpr std::size_t slice = 16 * 1024 * 1024;
        // A do-while, so an empty last piece still reaches XML_Parse marked final. A 40 MiB piece
        // goes as 16, 16 and 8 MiB, only the 8 marked final when last is true.
        do {
            const std::size_t length = std::min(slice, piece.size());
            const bool final = last && length == piece.size();
            if (XML_Parse(parser_, piece.data(), static_cast<int>(length), final ? XML_TRUE : XML_FALSE) !=
                XML_STATUS_OK) {
                // The handler's exception leaves through the package's stream callback;
                // ParseXmlPart catches only BudgetExceeded.
                if (state_.raised) std::rethrow_exception(state_.raised);
                // expat's allocation was refused, so the budget's or the system's reason wins over
                // a parse error.
                if (XML_GetErrorCode(parser_) == XML_ERROR_NO_MEMORY) OutOfMemory();
                wellFormed_ = false;
                return false;
            }
            piece.remove_prefix(length);
        } while (!piece.empty());
        return true;
    }

    bool Finish(bool fed, std::string& error)
    {
        // The empty final call lets expat report an unclosed document; skipped when the stream
        // stopped early.
        if (fed && wellFormed_ && !Feed(std::string_view(), true)) fed = false;
        if (!handler_.Failure().empty()) {
            error = partName_ + ": " + handler_.Failure();
            return false;
        }
        if (!wellFormed_) {
            error = partName_ + " is not well-formed XML (line " + std::to_string(XML_GetCurrentLineNumber64(parser_)) +
                    "): " + XML_ErrorString(XML_GetErrorCode(parser_));
            return false;
        }
        // With fed false the package stopped, and its reason already stands.
        return fed;
    }

private:
    // The budget's refusal, or the system's.
    [[noreturn]] void OutOfMemory() const
    {
        if (memory_.refused) throw BudgetExceeded();
        throw std::bad_alloc();
    }

    const std::string& partName_;
    XmlHandler& handler_;
    ParserMemory memory_;
    ParserMemory* outer_;
    XML_Parser parser_ = nullptr;
    ParseState state_{};
    bool wellFormed_ = true;
};

}  // namespace

std::string_view LocalName(const char* qualifiedName)
{
    const char* colon = std::strrchr(qualifiedName, ':');
    return colon != nullptr ? std::string_view(colon + 1) : std::string_view(qualifiedName);
}

const char* FindAttribute(const char** attributes, std::string_view localName)
{
    // Names and values alternate, and a null name ends the list.
    for (const char** at = attributes; at != nullptr && *at != nullptr; at += 2) {
        if (LocalName(at[0]) == localName) return at[1];
    }
    return nullptr;
}

bool ParseXmlPart(ZipPackage& package, const std::string& partName, XmlHandler& handler, MemoryBudget& budget,
                  std::string& error)
{
    error.clear();
    try {
        PieceParser parser(partName, handler, budget);
        if (package.Stream(partName, [&](std::string_view piece) { return parser.Feed(piece, false); }, error)) {
            return parser.Finish(true, error);
        }
        // The package's own reason (a missing part, a limit) stands; else the parser stopped and says why.
        if (error.empty()) parser.Finish(false, error);
        return false;
    } catch (const BudgetExceeded&) {
        error = OverBudget(budget, partName);
        return false;
    }
}

}  // namespace XL
