#pragma once
// The one reader of an IFC file's exchange structure (ISO 10303-21, the edition IFC files use) before
// IfcOpenShell parses it. IfcOpenShell's parser trusts its input: a file it does not expect can crash it,
// or be read as something else than it is. So a file reaches it only when it is what the standard defines
// and what its schema declares; otherwise the reader names the first thing that is not, and its line.
//
// Read: the tokens as the standard defines them; the grammar (ISO-10303-21;, a HEADER section with
// FILE_DESCRIPTION, FILE_NAME and FILE_SCHEMA, one DATA section of simple and complex entity instances,
// END-ISO-10303-21;); the schema FILE_SCHEMA names, from IfcOpenShell's own schema objects: every instance
// is of an entity of it with exactly that entity's number of attributes, every value is of its attribute's
// type, every reference names an instance of an entity the attribute admits, no instance number is given
// twice and no GlobalId either. Nesting is counted, never recursed into.

#include "ExchangeStructure/FileBytes.hpp"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace ExchangeStructure {

// Deeper than any IFC entity needs; IfcOpenShell's parser recurses once per level.
inline constexpr std::size_t DeepestNesting = 64;

struct Reading {
    enum class Outcome {
        Read,      // the file is what the standard and its schema define
        Unopened,  // the file cannot be read at all
        Refused    // problem says why
    };
    Outcome outcome = Outcome::Unopened;
    std::string schema;   // the schema FILE_SCHEMA names, once the header was read ("IFC4")
    std::string problem;  // "it is nested deeper than 64 levels of parentheses (line 22)"
};

// A mandatory attribute a caller reads, named by an entity and the attribute's name: the attribute of that
// name of the entity and of every subtype. Unset ($) there, the file is refused; exporters write $ in
// mandatory attributes nobody reads, so elsewhere it is let through.
struct ReadAttribute {
    std::string_view entity;     // "IfcRoot"
    std::string_view attribute;  // "GlobalId"
};

// Reads the file once into bytes, which keep what was read for IfcOpenShell to parse (nothing when the file
// cannot be read), and reads its exchange structure from them.
Reading ReadFile(const std::string& path, FileBytes& bytes, std::span<const ReadAttribute> read = {});
Reading ReadFile(const std::string& path, std::span<const ReadAttribute> read = {});
Reading ReadText(std::string_view text, std::span<const ReadAttribute> read = {});

// The problem in words, or for an unopened file that it cannot be opened.
std::string Describe(const Reading& reading);

}  // namespace ExchangeStructure
