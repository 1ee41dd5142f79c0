#pragma once
// Collects the message ids a header declares: every enumerator or constant
// named MSG_... (and the message classes MSGC_..., which ids may be written
// against) with the expression that gives its number. The expressions are
// numbers (decimal or hex), other such names, and sums and differences of
// them; an id written as just another id's name is that id's alias.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct IdDecl {
    std::string name;
    std::string expr;      // as written, blanks removed
    std::string file;      // where it is declared
    uint32_t line = 0;
};

// The declarations in one header's text (comments and literals skipped).
std::vector<IdDecl> ScanIdDecls(const std::string& text, const std::string& file);

struct IdValues {
    std::map<std::string, uint64_t> value;      // name -> number
    std::map<std::string, std::string> aliasOf; // name -> the name it is defined by
    std::vector<std::string> errors;            // what could not be worked out
};

// Works out every declaration's number; the first declaration of a name is
// the one used.
IdValues ResolveIds(const std::vector<IdDecl>& decls);
