#pragma once
// Collects the message ids a header declares: every enumerator, constant or
// macro named MSG_... or kMsg... (and the message classes MSGC_..., which ids
// may be written against, and the object kinds OBJKIND_... and record types
// KVWREC_...) with the expression that gives its number. The expressions are
// numbers (decimal or hex), other such names, and sums and differences of
// them; an id written as just another id's name is that id's alias.

#include <cstdint>
#include <functional>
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

// A source file of a library or plug-in, as text.
struct IdSource {
    std::string file;
    std::string text;
};

// A message id a source file declares for itself, outside every protocol
// header, and its number.
struct PrivateId {
    IdDecl decl;
    uint64_t value = 0;
};

struct PrivateIdScan {
    std::vector<PrivateId> ids;
    std::vector<std::string> faults;   // one line each: where, which id, what is wrong
};

// Whether two names are one id: an alias, or a reuse stated with why.
using SameMeaning = std::function<bool(const std::string&, const std::string&)>;

// The message ids the sources declare for themselves, and what is wrong with
// them. Such an id is right only when its own class answers it (a case of a
// handler in its file, or in the header or source of the same name in the
// same folder) and no other id shares its number: not a protocol id
// (publicDecls, whose names another object answers by), not another class's
// private id. An id another object receives belongs in the receiver's
// protocol header. The expressions may use the protocol ids' names.
PrivateIdScan ScanPrivateIds(const std::vector<IdSource>& sources, const std::vector<IdDecl>& publicDecls,
                             const SameMeaning& sameMeaning);

// Where the sources write an object kind other than by its name in the
// kinds header: a declaration of an OBJKIND_ or KVWREC_ name, a kind's
// number as a literal, or a ...Type or ...Kind constant whose name holds a
// kind's short name ("line2") with that kind's record type as its number. kinds holds the
// kinds header's names and numbers. One line each.
std::vector<std::string> ScanKindFaults(const std::vector<IdSource>& sources, const IdValues& kinds);
