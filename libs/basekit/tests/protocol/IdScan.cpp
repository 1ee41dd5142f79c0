/*
 * Finds the message and kind ids declared in C++ source text and checks them against the
 * protocol's public ids. ScanIdDecls blanks comments and literals, then walks every word. It takes
 * #define lines and "name = value" forms whose name has an id prefix (MSG_, MSGC_, kMsg plus a
 * capital, OBJKIND_, KVWREC_) and keeps the value with its whitespace removed. ResolveIds works
 * each value out as a sum and difference of numbers and other ids, recursing through names with
 * cycle detection and cutting results to 32 bits. ScanPrivateIds and ScanKindFaults build on these
 * to report redeclared ids, ids no handler of their class answers, number clashes, and kinds or
 * record types written outside their names.
 */
#include "IdScan.h"

#include <cctype>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>

namespace {

// A leading digit is allowed, so numbers such as 0x1Fu are read as words too.
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The text with comments and string and character literals blanked out, so
// that positions and line numbers stay as they were.
std::string BlankComments(const std::string& s)
{
    // The copy keeps the length of s: each blanked character becomes a space and newlines stay, so
    // an offset or line number found in the result holds for the original.
    std::string out = s;
    size_t i = 0;
    while (i < out.size()) {
        // A line comment is blanked up to its newline, which is kept.
        if (out.compare(i, 2, "//") == 0) {
            while (i < out.size() && out[i] != '\n')
                out[i++] = ' ';
        } else if (out.compare(i, 2, "/*") == 0) {
            size_t end = out.find("*/", i + 2);
            // An unclosed block comment runs to the end of the text.
            end = end == std::string::npos ? out.size() : end + 2;
            for (; i < end; ++i)
                if (out[i] != '\n')
                    out[i] = ' ';
        } else if (out[i] == '"' || out[i] == '\'') {
            // The quote characters themselves stay and only what lies between them is blanked. A
            // literal ends at its matching quote or at the end of the line.
            const char quote = out[i++];
            while (i < out.size() && out[i] != quote && out[i] != '\n') {
                // A backslash and the character after it are both blanked, so an escaped quote
                // inside the literal does not end it.
                if (out[i] == '\\' && i + 1 < out.size())
                    out[i++] = ' ';
                out[i++] = ' ';
            }
            // Steps over the closing quote, or over the newline when the literal was cut short;
            // that newline is left in place.
            ++i;
        } else {
            ++i;
        }
    }
    return out;
}

// A message id written as a constant of a class's own: kMsg and a capital.
bool IsConstantMessageName(const std::string& word)
{
    // kMsgOpen matches, while kMsg alone and kMsgopen do not.
    return word.size() > 4 && word.rfind("kMsg", 0) == 0 && std::isupper(static_cast<unsigned char>(word[4]));
}

bool IsKindName(const std::string& word) { return word.rfind("OBJKIND_", 0) == 0 || word.rfind("KVWREC_", 0) == 0; }

bool IsIdName(const std::string& word)
{
    return word.rfind("MSG_", 0) == 0 || word.rfind("MSGC_", 0) == 0 || IsConstantMessageName(word) || IsKindName(word);
}

// Whether the word at i is the name of a preprocessor directive: only
// blanks and one '#' stand before it on its line.
bool IsDirective(const std::string& s, size_t i)
{
    // For example, "  #  define" at the start of a line matches, while "x #define" and "##define"
    // do not.
    size_t p = i;
    while (p > 0 && (s[p - 1] == ' ' || s[p - 1] == '\t'))
        --p;
    if (p == 0 || s[p - 1] != '#')
        return false;
    --p;
    while (p > 0 && (s[p - 1] == ' ' || s[p - 1] == '\t'))
        --p;
    return p == 0 || s[p - 1] == '\n';
}

// A "#define NAME value" of an id: the value is the rest of the line. Returns
// where the scan goes on (the line's end); a macro with parameters is none.
size_t ScanDefine(const std::string& s, size_t at, const std::string& file, uint32_t line,
                  std::vector<IdDecl>& found)
{
    // at is just past the word define, and the directive is taken to be one line.
    size_t eol = s.find('\n', at);
    if (eol == std::string::npos)
        eol = s.size();
    size_t p = at;
    while (p < eol && (s[p] == ' ' || s[p] == '\t'))
        ++p;
    size_t end = p;
    while (end < eol && IsIdentChar(s[end]))
        ++end;
    const std::string name = s.substr(p, end - p);
    // A name followed directly by '(' is a function-like macro and yields nothing. A missing name,
    // or one without an id prefix, is skipped as well.
    if (!IsIdName(name) || end == p || (end < eol && s[end] == '('))
        return eol;
    IdDecl d{name, {}, file, line};
    // Whitespace is dropped from the value, so "#define MSG_A  MSG_BASE + 2" gives expr
    // "MSG_BASE+2".
    for (size_t k = end; k < eol; ++k)
        if (!std::isspace(static_cast<unsigned char>(s[k])))
            d.expr += s[k];
    // A define with no value records nothing.
    if (!d.expr.empty())
        found.push_back(d);
    // Resuming at the line's end means the value's words are not visited as separate words.
    return eol;
}

// Only MSG_ and kMsg names are messages; MSGC_ and the kind prefixes are ids but not messages.
bool IsMessageName(const std::string& word) { return word.rfind("MSG_", 0) == 0 || IsConstantMessageName(word); }

// A class's files: the header and the sources named after it in one folder.
std::string ClassOf(const std::string& file)
{
    const std::filesystem::path p(file);
    // Folder plus stem: "src/Foo.h" and "src/Foo.cpp" both give "src/Foo", while "src/Foo.Bar.cpp"
    // gives "src/Foo.Bar".
    return (p.parent_path() / p.stem()).string();
}

// Whether the text (comments blanked) has a handler case for the name.
bool HasCase(const std::string& s, const std::string& name)
{
    for (size_t at = s.find("case"); at != std::string::npos; at = s.find("case", at + 4)) {
        // "case" must stand as a whole word, so "showcase" and "cases" are passed over.
        if ((at > 0 && IsIdentChar(s[at - 1])) || (at + 4 < s.size() && IsIdentChar(s[at + 4])))
            continue;
        size_t p = at + 4;
        while (p < s.size() && std::isspace(static_cast<unsigned char>(s[p])))
            ++p;
        // The label must be exactly the name as a whole word: for MSG_A, "case MSG_AB:" does not
        // match.
        if (s.compare(p, name.size(), name) != 0 || (p + name.size() < s.size() && IsIdentChar(s[p + name.size()])))
            continue;
        p += name.size();
        while (p < s.size() && std::isspace(static_cast<unsigned char>(s[p])))
            ++p;
        // Whitespace may stand on either side of the name, so "case MSG_A :" matches.
        if (p < s.size() && s[p] == ':')
            return true;
    }
    return false;
}

// Calls visit(word, at, end, line) for every identifier and number of the
// blanked text s, in order; visit answers where the walk goes on (end, or
// further when it read on).
template <class Visit>
void ForEachWord(const std::string& s, Visit visit)
{
    // Lines count from 1, and every newline is counted, including those inside a stretch that
    // visit skipped.
    uint32_t line = 1;
    size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '\n') {
            ++line;
            ++i;
            continue;
        }
        // A word starts only at an identifier character that does not follow another one, so each
        // word is visited once, from its first character.
        if (!IsIdentChar(s[i]) || (i > 0 && IsIdentChar(s[i - 1]))) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < s.size() && IsIdentChar(s[end]))
            ++end;
        // visit must answer end or a later position; an earlier one would send the walk back.
        const size_t next = visit(s.substr(i, end - i), i, end, line);
        for (size_t k = end; k < next && k < s.size(); ++k)
            if (s[k] == '\n')
                ++line;
        i = next;
    }
}

// Where the value begins when the word that ends at end is given one: a
// declaration gives it with one "="; "==" compares. npos for none.
size_t ValueAfter(const std::string& s, size_t end)
{
    size_t eq = end;
    while (eq < s.size() && (s[eq] == ' ' || s[eq] == '\t'))
        ++eq;
    // "MSG_A = 5" and "MSG_A=5" give the position after '='. "MSG_A == 5", "MSG_A <= 5" and "MSG_A
    // += 1" give npos, because the first character after the blanks is not a lone '='.
    if (eq < s.size() && s[eq] == '=' && (eq + 1 >= s.size() || s[eq + 1] != '='))
        return eq + 1;
    return std::string::npos;
}

// A number as C++ writes it (decimal or hex, with any u and l suffixes);
// false for anything else.
bool ParseNumber(const std::string& token, uint64_t& value)
{
    size_t digits = token.size();
    // Trailing u, U, l and L are dropped, so "0x1Fu" parses as 31 and "10ul" as 10.
    while (digits > 0 && std::strchr("uUlL", token[digits - 1]))
        --digits;
    // Hex needs something after 0x: "0x" alone is read as decimal and fails, because the x is left
    // over.
    const bool hex = token.size() > 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X');
    const char* first = token.data() + (hex ? 2 : 0);
    const char* last = token.data() + digits;
    auto [ptr, ec] = std::from_chars(first, last, value, hex ? 16 : 10);
    // Every digit must be consumed and at least one must exist, so "12ab" and "u" fail.
    return ec == std::errc() && ptr == last && first != last;
}

} // namespace

std::vector<IdDecl> ScanIdDecls(const std::string& text, const std::string& file)
{
    // Scanning the blanked copy keeps ids named in comments or strings out of the result while
    // line numbers stay right.
    const std::string s = BlankComments(text);
    std::vector<IdDecl> found;
    ForEachWord(s, [&](const std::string& word, size_t at, size_t end, uint32_t line) {
        if (word == "define" && IsDirective(s, at))
            return ScanDefine(s, end, file, line, found);
        const size_t value = ValueAfter(s, end);
        // Any id-named word followed by a lone '=' is taken. For example, the enumerator "MSG_A =
        // MSG_BASE + 3," gives expr "MSG_BASE+3", while an enumerator without '=' gives nothing.
        if (IsIdName(word) && value != std::string::npos) {
            size_t stop = value;
            // The value runs to the next ',', ';' or '}', which ends an enumerator, a constant, or
            // an enum's last entry.
            while (stop < s.size() && s[stop] != ',' && s[stop] != ';' && s[stop] != '}')
                ++stop;
            IdDecl d{word, {}, file, line};
            for (size_t k = value; k < stop; ++k)
                if (!std::isspace(static_cast<unsigned char>(s[k])))
                    d.expr += s[k];
            found.push_back(d);
        }
        // Returning end lets the words of the value be visited as well.
        return end;
    });
    return found;
}

IdValues ResolveIds(const std::vector<IdDecl>& decls)
{
    IdValues out;
    // emplace keeps the first declaration of each name, so a later duplicate is neither evaluated
    // nor reported.
    std::map<std::string, const IdDecl*> byName;
    for (const IdDecl& d : decls)
        byName.emplace(d.name, &d);

    std::set<std::string> busy;   // names being worked out: a cycle is an error
    // std::function lets the lambda call itself for names inside an expression. Successful results
    // are memoised in out.value, so each name is worked out once.
    std::function<bool(const std::string&, uint64_t&)> valueOf = [&](const std::string& name, uint64_t& v) {
        if (auto known = out.value.find(name); known != out.value.end()) {
            v = known->second;
            return true;
        }
        auto it = byName.find(name);
        // An unknown name fails, and so does one that is already busy. With MSG_A = MSG_B and
        // MSG_B = MSG_A, the second visit of MSG_A finds it busy.
        if (it == byName.end() || !busy.insert(name).second)
            return false;
        const std::string& e = it->second->expr;
        uint64_t sum = 0;
        // The expression is read as terms of identifier characters joined by '+' or '-'; anything
        // else, such as '(' or "<<", fails it.
        bool ok = !e.empty();
        size_t p = 0;
        int sign = 1;
        while (ok && p < e.size()) {
            size_t q = p;
            while (q < e.size() && IsIdentChar(e[q]))
                ++q;
            const std::string term = e.substr(p, q - p);
            uint64_t t = 0;
            // An empty term comes from a leading sign or from two signs in a row, as in "-1" or
            // "1+-2", and fails.
            if (term.empty()) {
                ok = false;
            } else if (std::isdigit(static_cast<unsigned char>(term[0]))) {
                ok = ParseNumber(term, t);
            } else {
                // A name term must itself have an id prefix; any other constant makes the
                // expression fail.
                ok = IsIdName(term) && valueOf(term, t);
            }
            // Subtraction wraps in 64 bits and the mask below keeps the low 32, so "0-1" gives
            // 0xFFFFFFFF. Likewise, MSG_BASE = 0x100 with MSG_A = MSG_BASE+2 gives 0x102.
            sum += sign > 0 ? t : uint64_t(0) - t;
            p = q;
            if (ok && p < e.size()) {
                if (e[p] != '+' && e[p] != '-')
                    ok = false;
                else
                    sign = e[p++] == '+' ? 1 : -1;
                // A trailing sign, as in "5+", fails.
                if (p == e.size())
                    ok = false;
            }
        }
        // busy is cleared on both outcomes. A failed name is not memoised, so a later reference
        // tries it again and fails the same way.
        busy.erase(name);
        if (!ok)
            return false;
        out.value[name] = v = sum & 0xFFFFFFFFu;
        return true;
    };

    // byName is ordered, so errors come out sorted by name. A name that fails only because a name
    // it uses fails is reported as well.
    for (const auto& [name, d] : byName) {
        uint64_t v = 0;
        // An alias is a value that is a single id name. The '+'/'-' check is needed because
        // IsIdName tests only the prefix and would accept "MSG_B+1".
        if (!valueOf(name, v))
            out.errors.push_back(d->file + ":" + std::to_string(d->line) + ": " + name + " = " + d->expr +
                                 " cannot be worked out");
        else if (IsIdName(d->expr) && d->expr.find_first_of("+-") == std::string::npos)
            out.aliasOf[name] = d->expr;
    }
    return out;
}

PrivateIdScan ScanPrivateIds(const std::vector<IdSource>& sources, const std::vector<IdDecl>& publicDecls,
                             const SameMeaning& sameMeaning)
{
    PrivateIdScan out;
    // The public ids are resolved once. Each source is then resolved with the public declarations
    // plus its own message declarations only, so one source's private ids cannot refer to another
    // source's.
    const IdValues publicIds = ResolveIds(publicDecls);
    std::map<std::string, std::string> blanked;   // file -> text without comments
    for (const IdSource& src : sources) {
        std::vector<IdDecl> own;
        // Only MSG_ and kMsg names are checked here; MSGC_ and kind names found in the source are
        // dropped.
        for (IdDecl& d : ScanIdDecls(src.text, src.file))
            if (IsMessageName(d.name))
                own.push_back(std::move(d));
        if (own.empty())
            continue;
        std::vector<IdDecl> all = publicDecls;
        for (const IdDecl& d : own) {
            // A name that already resolves as a public id is reported and left out of all, so the
            // public value stands for it.
            if (publicIds.value.count(d.name))
                out.faults.push_back(d.file + ":" + std::to_string(d.line) + ": " + d.name +
                                     " is a protocol id declared again");
            else
                all.push_back(d);
        }
        const IdValues v = ResolveIds(all);
        // A redeclared public name resolves through the public declaration and is kept out of ids,
        // because it was already reported above.
        for (const IdDecl& d : own) {
            auto it = v.value.find(d.name);
            if (it == v.value.end())
                out.faults.push_back(d.file + ":" + std::to_string(d.line) + ": " + d.name + " = " + d.expr +
                                     " cannot be worked out");
            else if (!publicIds.value.count(d.name))
                out.ids.push_back({d, it->second});
        }
    }
    // Blanked texts are keyed by file name, so a file given twice keeps its last text.
    for (const IdSource& src : sources)
        blanked[src.file] = BlankComments(src.text);

    for (const PrivateId& id : out.ids) {
        const IdDecl& d = id.decl;
        const std::string where = d.file + ":" + std::to_string(d.line) + ": " + d.name + " (" +
                                  std::to_string(id.value) + ")";
        bool answered = false;
        // A private id counts as answered if any file of its class, that is any file sharing its
        // folder and stem, has a "case name:" label. The defining file itself counts.
        for (const auto& [file, text] : blanked)
            if (ClassOf(file) == ClassOf(d.file) && HasCase(text, d.name))
                answered = true;
        if (!answered)
            out.faults.push_back(where + " is received by another object: its protocol header declares it");
        // sameMeaning is called with the private name first and the public name second; a true
        // answer lets the two names share a number.
        for (const auto& [name, value] : publicIds.value)
            if (value == id.value && IsMessageName(name) && !sameMeaning(d.name, name))
                out.faults.push_back(where + " has the number of the protocol id " + name);
        // A clash between private ids of two different classes is reported from each side, once at
        // each declaration. Ids of one class may share a number.
        for (const PrivateId& other : out.ids)
            if (other.value == id.value && ClassOf(other.decl.file) != ClassOf(d.file) &&
                !sameMeaning(d.name, other.decl.name))
                out.faults.push_back(where + " has the number of " + other.decl.name + " of " + other.decl.file);
    }
    return out;
}

namespace {

std::string Lower(std::string s)
{
    // Each byte is cast through unsigned char before std::tolower, so bytes above 127 are valid
    // input.
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

} // namespace

std::vector<std::string> ScanKindFaults(const std::vector<IdSource>& sources, const IdValues& kinds)
{
    std::map<uint64_t, std::string> kindByNumber;      // OBJKIND_ number -> its name
    std::map<std::string, std::pair<uint64_t, std::string>> records;   // "line2" -> 2, KVWREC_LINE2
    for (const auto& [name, value] : kinds.value) {
        // Only OBJKIND_ values from 0x60000 to 0x6FFFF are looked for as bare numbers. If two
        // kinds share a number, the first one met is kept.
        if (name.rfind("OBJKIND_", 0) == 0 && (value & 0xFFFF0000u) == 0x60000u)
            kindByNumber.emplace(value, name);
        else if (name.rfind("KVWREC_", 0) == 0)
            records.emplace(Lower(name.substr(7)), std::make_pair(value, name));
    }
    std::vector<std::string> faults;
    for (const IdSource& src : sources) {
        const std::string s = BlankComments(src.text);
        ForEachWord(s, [&](const std::string& word, size_t, size_t end, uint32_t line) {
            const std::string where = src.file + ":" + std::to_string(line) + ": ";
            uint64_t number = 0;
            // A number token equal to one of those kind values is reported, e.g. 0x60003 when some
            // OBJKIND_ equals 0x60003.
            if (std::isdigit(static_cast<unsigned char>(word[0]))) {
                if (ParseNumber(word, number))
                    if (auto k = kindByNumber.find(number); k != kindByNumber.end())
                        faults.push_back(where + word + " is the kind " + k->second + " written as a number");
                return end;
            }
            size_t value = ValueAfter(s, end);
            // From here on only declarations count, that is, words followed by a lone '='.
            if (value == std::string::npos)
                return end;
            // Any OBJKIND_ or KVWREC_ name given a value in these sources is reported.
            if (IsKindName(word))
                faults.push_back(where + word + " is declared outside the kinds header");
            // A type or kind constant of a kind's short name given that kind's
            // record type.
            while (value < s.size() && std::isspace(static_cast<unsigned char>(s[value])))
                ++value;
            size_t last = value;
            while (last < s.size() && IsIdentChar(s[last]))
                ++last;
            size_t after = last;
            while (after < s.size() && std::isspace(static_cast<unsigned char>(s[after])))
                ++after;
            // The value must be a single token that ends the declaration: in "kLine2Type = 2;" it
            // is "2", while "2 + 1" or "-2" is not checked.
            const bool whole = after < s.size() && (s[after] == ',' || s[after] == ';' || s[after] == '}');
            const std::string lower = Lower(word);
            const bool asKind = lower.ends_with("type") || lower.ends_with("kind");
            // The constant's name must end in "type" or "kind" and contain a record's short name,
            // and its value must equal that record's number. With KVWREC_LINE2 = 2, "kLine2Type =
            // 2;" is reported.
            if (asKind && whole && last > value && ParseNumber(s.substr(value, last - value), number)) {
                for (const auto& [shortName, record] : records)
                    if (record.first == number && lower.find(shortName) != std::string::npos)
                        faults.push_back(where + word + " is the record type " + record.second + " declared again");
            }
            return end;
        });
    }
    return faults;
}
