/*
 * Turns a class name, a comment and fifteen wizard states into the source of a command class by
 * expanding text templates. Text first scans the states to mark which results any state's request
 * yields and whether any state accepts a right click, then expands the main template into m_out.
 * Expand copies template text and hands each %word to ExpandWord. ExpandWord writes fixed values
 * or generated lines, or expands a nested template with a Result as context for receivers and the
 * break handler. A state's request row names a result id, and that id picks the receiver the
 * state's case lands in.
 */
#include "dialogs/CCmdWizardSource.h"

#include <string_view>

#include "basekit/strings/NoCase.h"

namespace {

// One row of the request popup: the name written into the generated CmdMgrRunCmd call and the id
// of the Result the request yields, where 0 means no result.
struct RequestRow {
    const char16_t* name;
    uint32_t result;
};
// State::request indexes these rows, so their order must match the popup's entries, and row 0 is
// the empty choice. Each RO row shares its plain row's result id, so a state asking $REQPICK1RO
// lands in the same receiver as one asking $REQPICK1.
constexpr RequestRow kRequestRows[CCmdWizardSource::kRequests] = {
    {u"-", 0},
    {u"$REQPT2", 0xD28},
    {u"$REQPT3", 0xD29},
    {u"$REQWIN2", 0xD2A},
    {u"$REQWIN3", 0xD2B},
    {u"$REQPICK1", 0xD2C},
    {u"$REQPICK1RO", 0xD2C},
    {u"$REQPICKM", 0xD2D},
    {u"$REQPICKMRO", 0xD2D},
    {u"$REQPICKSS", 0xD2E},
    {u"$REQPICKSSRO", 0xD2E},
    {u"$REQINT", 0xD2F},
    {u"$REQDBL", 0xD30},
    {u"$REQDIST", 0xD31},
    {u"$REQBRNG", 0xD32},
    {u"$REQAWID", 0xD33},
    {u"$REQCOLOR", 0xD34},
    {u"$REQTEXT", 0xD01},
    {u"$REQLINKPT", 0xD35},
};

// One row of the cursor popup: its name, and the line pasted as it stands into the generated
// OnCmdDrawCsr, which uses that function's hGDraw and ppt3 locals; row 0 has no line.
struct CursorRow {
    const char16_t* name;
    const char16_t* line;
};
constexpr CursorRow kCursorRows[CCmdWizardSource::kCursors] = {
    {u"-", nullptr},
    {u"MSG_GPXHCsr2", u"\t\thGDraw->Msg(MSG_GPXHCsr2, ppt3);"},
    {u"MSG_GPXHCsr3", u"\t\thGDraw->Msg(MSG_GPXHCsr3, ppt3);"},
    {u"MSG_GPPickCsr", u"\t\thGDraw->Msg(MSG_GPPickCsr, ppt3);"},
    {u"MSG_GPLineCsr", u"\t\t{ MSGS_GPLineCsr line{ppt3 /* change this */, ppt3}; hGDraw->Msg(MSG_GPLineCsr, &line); }"},
    {u"MSG_GPWinCsr", u"\t\t{ MSGS_GPWinCsr win{ppt3, ppt3 /* change this */, pgp[hOverGDraw] ? pgp[hOverGDraw] : hGDraw}; "
                      u"hGDraw->Msg(MSG_GPWinCsr, &win); }"},
};

} // namespace

// What a request gives back: the message its receiver handles, with the
// receiver's parameter (none when the type is empty) and comment. Text
// arrives as this system's wide text.
struct CCmdWizardSource::Result {
    // Matched against RequestRow::result to tie a request to its receiver.
    uint32_t id;
    // Its part after the first four characters names the handler, so MSG_CmdInt gives OnCmdInt.
    const char16_t* message;
    // A type ending in * is read as a pointer and any other as an integer; an empty type means the
    // handler takes no parameter.
    const char16_t* type;
    const char16_t* name;
    const char16_t* comment;
};

namespace {

// The number of kResults rows; the header's m_used keeps one flag per row, indexed the same way.
constexpr uint32_t kResultCount = 15;

} // namespace

// The row order here is the order of the generated handler declarations, dispatch cases and
// receiver functions, whatever the ids are.
static constexpr CCmdWizardSource::Result kResults[kResultCount] = {
    {0xD28, u"MSG_CmdGPoint2", u"GPOINT2D*", u"pPt", u"Receive GPoint2 data"},
    {0xD29, u"MSG_CmdGPoint3", u"GPOINT3D*", u"pPt", u"Receive GPoint3 data"},
    {0xD2A, u"MSG_CmdGWin2", u"GWIN2*", u"pWin", u"Receive GWin2 data"},
    {0xD2B, u"MSG_CmdGWin3", u"GWIN3*", u"pWin", u"Receive GWin3 data"},
    {0xD2C, u"MSG_CmdEnt", u"IMObject*", u"hEnt", u"Receive single selected entity"},
    {0xD2D, u"MSG_CmdSelected", u"", u"", u"Return after selected enitites are mark as selected"},
    {0xD2E, u"MSG_CmdSelSet", u"IMObject*", u"hSelSet", u"Receive Entity selection"},
    {0xD2F, u"MSG_CmdInt", u"int", u"nValue", u"Receive integer value"},
    {0xD30, u"MSG_CmdDbl", u"double*", u"pValue", u"Receive double value pointer"},
    {0xD31, u"MSG_CmdDist", u"double*", u"pValue", u"Receive distance as double value pointer"},
    {0xD32, u"MSG_CmdBrng", u"double*", u"pValue", u"Receive bearing as double value pointer"},
    {0xD33, u"MSG_CmdAWid", u"double*", u"pValue", u"Receive angle width as double value pointer"},
    {0xD34, u"MSG_CmdColor", u"int", u"nColor", u"Receive color as integer value"},
    {0xD35, u"MSG_CmdLinkId", u"LINKID*", u"pLinkId", u"Receive link id"},
    {0xD01, u"MSG_CmdText", u"const char16_t*", u"pText", u"Receive text"},
};

namespace {

// The placeholder names, in the order of their expansions.
enum Word : uint32_t {
    // Each enumerator indexes kWords, so both lists must keep the same order; kWordCount is also
    // what ExpandWord's search ends on when no name matches.
    kWordClassName, kWordClassNameEx, kWordClassComment, kWordClassFunctions, kWordDefineStates, kWordFirstRequest, kWordCallMessages,
    kWordRequests, kWordCursors, kWordPrompts, kWordReceiverFuncs, kWordReceiveComment, kWordReceiveName, kWordReceiveVars, kWordReceiveStates,
    kWordCmdBreak, kWordCmdBreakStates, kWordCount,
};
constexpr const char16_t* kWords[kWordCount] = {
    u"ClassName", u"ClassNameEx", u"ClassComment", u"ClassFunctions", u"DefineStates", u"FirstRequest",
    u"CallMessages", u"Requests", u"Cursors", u"Prompts", u"ReceiverFuncs", u"ReceiveComment", u"ReceiveName",
    u"ReceiveVars", u"ReceiveStates", u"CmdBreak", u"CmdBreakStates",
};

// Adjacent u-prefixed literals concatenate, so these macros build each template as one
// compile-time string.
#define KV_RULE u"//\t=============================================================================="
#define KV_DASH u"//\t------------------------------------------------------------------------------"
#define KV_NL u"\r\n"
// A banner of rule, title and rule, each line ended by CR LF.
#define KV_SECTION(title) KV_RULE KV_NL u"//\t" title KV_NL KV_RULE KV_NL

// Each placeholder sits at the start of a line, with no CR LF between it and the text that
// follows, because every generated line ends in CR LF itself; a placeholder that writes nothing
// leaves that text starting the line. %ReceiverFuncs and %CmdBreak expand whole nested templates.
constexpr const char16_t* kMainTemplate =
    KV_RULE KV_NL
    u"//\t%ClassName - %ClassComment" KV_NL
    KV_DASH KV_NL
    u"//\tWritten by the command wizard: each state runs its request, draws its" KV_NL
    u"//\tcursor and shows its prompt; the receivers below say what the states do." KV_NL
    KV_RULE KV_NL
    KV_NL
    u"#include \"drawkit.h\"" KV_NL
    KV_NL
    u"class %ClassName : public CCmd" KV_NL
    u"{" KV_NL
    u"public:" KV_NL
    u"\t%ClassName(IDocFile* hDoc);" KV_NL
    u"\tvirtual ~%ClassName(void);" KV_NL
    u"\tvirtual void* Msg(MSGDISPATCH);" KV_NL
    u"%ClassFunctions\tvoid* OnCmdRestore(void);" KV_NL
    u"\tvoid* OnCmdDrawCsr(MSGP);" KV_NL
    u"\tvoid* OnAbort(void);" KV_NL
    u"public:" KV_NL
    u"\tvoid  DoRequest(void);" KV_NL
    u"public:" KV_NL
    u"\tIMObject*\thDoc;" KV_NL
    u"\tint state;" KV_NL
    u"};" KV_NL
    u"//\tOur states" KV_NL
    u"%DefineStates" KV_NL
    KV_NL
    KV_SECTION(u"Class Factory")
    KV_NL
    u"IMObject* Start%ClassNameEx(void)" KV_NL
    u"{" KV_NL
    u"\tIMObject* hDocs = pgp[hDocMgr];" KV_NL
    u"\tIMObject* hCanvas = hDocs ? static_cast<IMObject*>(hDocs->Msg(MSG_DMgrGetCurCanvas, nullptr)) : nullptr;" KV_NL
    u"\tIDocFile* hDoc = hCanvas ? static_cast<IDocFile*>(hCanvas->Msg(MSG_CtlGetDoc, nullptr)) : nullptr;" KV_NL
    u"\treturn new %ClassName(hDoc);" KV_NL
    u"}" KV_NL
    KV_NL
    KV_SECTION(u"Constructor")
    KV_NL
    u"%ClassName::%ClassName(IDocFile* hdoc) : CCmd(CMDTYPE_NORMAL)" KV_NL
    u"{" KV_NL
    u"\tfRepeatable = true;" KV_NL
    u"\thDoc = hdoc;" KV_NL
    u"\tif (IMObject* hUndo = pgp[hDbMasterList])" KV_NL
    u"\t\thUndo->Msg(MSG_DbMLMarkUndo, nullptr);" KV_NL
    KV_NL
    u"%FirstRequest\tDoRequest();" KV_NL
    u"}" KV_NL
    KV_NL
    KV_SECTION(u"Destructor")
    KV_NL
    u"%ClassName::~%ClassName(void)" KV_NL
    u"{" KV_NL
    KV_NL
    u"}" KV_NL
    KV_NL
    KV_SECTION(u"Variable length p->message receiver/dispatcher")
    KV_NL
    u"void* %ClassName::Msg(MSGDISPATCH)" KV_NL
    u"{" KV_NL
    u"\t" KV_NL
    KV_NL
    u"\t//\tprocess CDbObject messages" KV_NL
    u"\tif((MSGID & MSGC_MASK) == MSGC_DBOBJ)" KV_NL
    u"\t\treturn MSGFWDBASE(CDbObject,MSGID);" KV_NL
    KV_NL
    u"\tswitch(MSGID)" KV_NL
    u"\t{" KV_NL
    u"%CallMessages\tcase MSG_CmdRestore: return OnCmdRestore();" KV_NL
    u"\tcase MSG_CmdDrawCsr: return OnCmdDrawCsr(MPPTR);" KV_NL
    u"\tcase MSG_CmdAbort: return OnAbort();" KV_NL
    u"\t};" KV_NL
    KV_NL
    u"\t//\tprocess CCmd messages not otherwise handled" KV_NL
    u"\tif((MSGID & MSGC_MASK) == MSGC_CMD)" KV_NL
    u"\t\treturn MSGFWDBASE(CCmd,MSGID);" KV_NL
    KV_NL
    u"\treturn IM_RTN_IGNORED;" KV_NL
    u"}" KV_NL
    KV_NL
    KV_SECTION(u"Do the actual request for the current state")
    u"void %ClassName::DoRequest()" KV_NL
    u"{" KV_NL
    u"\tswitch(state)" KV_NL
    u"\t{" KV_NL
    u"%Requests\tdefault:" KV_NL
    u"\t\tERRTRAP(true, u\"The state has no request to run\");" KV_NL
    u"\t}" KV_NL
    u"}" KV_NL
    KV_NL
    KV_SECTION(u"Draw instance of the cursor")
    KV_NL
    u"void* %ClassName::OnCmdDrawCsr(MSGP)" KV_NL
    u"{" KV_NL
    u"\tMPARMPTR(MSGS_CmdDrawCsr*,pmsg);" KV_NL
    u"\tIMObject* hView = pmsg ? pmsg->view : nullptr;" KV_NL
    u"\tIGeoProc* hGDraw = pmsg ? pmsg->engine : nullptr;" KV_NL
    u"\tGPOINT3D* ppt3 = pmsg ? pmsg->point : nullptr;" KV_NL
    u"\tif (!hGDraw || !ppt3)" KV_NL
    u"\t\treturn IM_RTN_NOTHING;" KV_NL
    KV_NL
    u"\tswitch(state)" KV_NL
    u"\t{" KV_NL
    u"%Cursors\tdefault:" KV_NL
    u"\t\tbreak;" KV_NL
    u"}" KV_NL
    KV_NL
    u"\treturn IM_RTN_NOTHING;" KV_NL
    u"}" KV_NL
    KV_NL
    KV_SECTION(u"Restore prompt")
    KV_NL
    u"void* %ClassName::OnCmdRestore(void)" KV_NL
    u"{" KV_NL
    u"\tCmdMgrFocus();" KV_NL
    u"\tswitch(state)" KV_NL
    u"\t{" KV_NL
    u"%Prompts\tdefault:" KV_NL
    u"\t\tERRTRAP(true, u\"The state has no prompt to display\");" KV_NL
    u"\t}" KV_NL
    u"\tCmdMgrUpdate();" KV_NL
    u"\treturn IM_RTN_NOTHING;" KV_NL
    u"}" KV_NL
    KV_NL
    u"%ReceiverFuncs%CmdBreak"
    KV_SECTION(u"Abort operation")
    KV_NL
    u"void* %ClassName::OnAbort(void)" KV_NL
    u"{" KV_NL
    u"\t//\trestore original state, removing UNDO mark" KV_NL
    u"\tif (IMObject* hUndo = pgp[hDbMasterList])" KV_NL
    u"\t\thUndo->Msg(MSG_DbMLRollbackUndo, nullptr);" KV_NL
    KV_NL
    u"\tRelease();" KV_NL
    u"\treturn IM_RTN_NOTHING;" KV_NL
    u"}" KV_NL
    KV_NL
    KV_RULE KV_NL
    KV_NL;

// Expanded once per used result with that Result as context, which %ReceiveComment, %ReceiveName,
// %ReceiveVars and %ReceiveStates read; %ClassName still comes from the object.
constexpr const char16_t* kReceiverTemplate =
    KV_RULE KV_NL
    u"//\t%ReceiveComment" KV_NL
    KV_RULE KV_NL
    KV_NL
    u"void* %ClassName::%ReceiveName" KV_NL
    u"{" KV_NL
    u"%ReceiveVars" KV_NL
    u"\tswitch(state)" KV_NL
    u"\t{" KV_NL
    u"%ReceiveStates\tdefault:" KV_NL
    u"\t\tERRTRAP(true, u\"The state is returning unhandled type of data\");" KV_NL
    u"\t}" KV_NL
    KV_NL
    KV_NL
    u"\treturn IM_RTN_NOTHING;" KV_NL
    u"}" KV_NL
    KV_NL;

// Expanded only when some state accepts a right click; its cases come from %CmdBreakStates, and
// every other state aborts through the default.
constexpr const char16_t* kBreakTemplate =
    KV_RULE KV_NL
    u"//\tReceive break - Use MSG_CmdBreak as accept default or call OnAbort" KV_NL
    KV_RULE KV_NL
    KV_NL
    u"void* %ClassName::OnCmdBreak(void)" KV_NL
    u"{" KV_NL
    u"\tswitch(state)" KV_NL
    u"\t{" KV_NL
    u"%CmdBreakStates\tdefault:" KV_NL
    u"\t\treturn OnAbort();" KV_NL
    u"\t}" KV_NL
    u"\treturn IM_RTN_NOTHING;" KV_NL
    u"}" KV_NL
    KV_NL;

#undef KV_SECTION
#undef KV_NL
#undef KV_DASH
#undef KV_RULE

// ASCII letters only, so a digit, underscore, colon, tab or another % ends a placeholder name: in
// %ClassName:: the word is ClassName, while %ClassNameEx is read whole as ClassNameEx.
bool IsLetter(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

std::u16string Decimal(uint32_t v)
{
    // std::to_string gives ASCII digits, so widening each char keeps the text: 12 becomes u"12".
    const std::string s = std::to_string(v);
    return std::u16string(s.begin(), s.end());
}

// The message's name without its "MSG_".
std::u16string ShortName(const CCmdWizardSource::Result& r)
{
    const std::u16string_view m = r.message;
    // Every message in kResults begins with MSG_, so dropping four characters turns MSG_CmdGPoint2
    // into CmdGPoint2.
    return std::u16string(m.substr(4));
}

bool HasParameter(const CCmdWizardSource::Result& r)
{
    // MSG_CmdSelected is the only result with an empty type, so its handler is declared and called
    // without a parameter.
    return r.type[0] != 0;
}

} // namespace

const char16_t* CCmdWizardSource::RequestName(uint32_t row)
{
    // A row outside the table gives null instead of reading past it.
    return row < kRequests ? kRequestRows[row].name : nullptr;
}

const char16_t* CCmdWizardSource::CursorName(uint32_t row)
{
    return row < kCursors ? kCursorRows[row].name : nullptr;
}

const char16_t* CCmdWizardSource::RequestComment(uint32_t row)
{
    // Row 0 and any row with no result id have no comment.
    if (row >= kRequests || kRequestRows[row].result == 0)
        return nullptr;
    // Linear search on the id, so each RO row shows the same comment as its plain row.
    for (const Result& r : kResults)
        if (r.id == kRequestRows[row].result)
            return r.comment;
    return nullptr;
}

// Only references are stored, so the name, comment and states must outlive every call to Text.
CCmdWizardSource::CCmdWizardSource(const std::u16string& className, const std::u16string& comment,
                                   const States& states)
    : m_class(className), m_comment(comment), m_states(states)
{
}

std::u16string CCmdWizardSource::Text()
{
    // All output state is reset, so calling Text again gives the same source for unchanged inputs.
    m_out.clear();
    m_used.fill(false);
    m_anyRightClick = false;
    // Marks each result some state's request yields. A result shared by several states, such as a
    // request and its RO row, still gets one handler; request row 0 yields id 0 and marks nothing.
    for (uint32_t s = 0; s < kStates; ++s) {
        const uint32_t id = ResultIdOf(s);
        for (uint32_t i = 0; i < kResultCount; ++i)
            if (id != 0 && kResults[i].id == id)
                m_used[i] = true;
        m_anyRightClick = m_anyRightClick || m_states[s].rightClick;
    }
    // The top level has no result context; only the receiver template gets one.
    Expand(kMainTemplate, nullptr);
    return m_out;
}

uint32_t CCmdWizardSource::ResultIdOf(uint32_t s) const
{
    const uint32_t row = m_states[s].request;
    // A row outside the table counts as no request.
    return row < kRequests ? kRequestRows[row].result : 0;
}

std::u16string CCmdWizardSource::Label(uint32_t s) const
{
    // Only named states get a define, so an unnamed state is named by its
    // number itself: the generated source then compiles as it stands.
    return m_states[s].name.empty() ? Decimal(s) : u"STATE_" + m_states[s].name;
}

void CCmdWizardSource::Line(const std::u16string& text)
{
    // Every generated line ends in CR LF to match the templates' line ends.
    m_out += text;
    m_out += u"\r\n";
}

void CCmdWizardSource::Expand(const char16_t* tpl, const Result* context)
{
    // Plain text is copied one character at a time, %% gives one %, and % followed by letters is a
    // placeholder.
    for (const char16_t* p = tpl; *p;) {
        if (*p != u'%') {
            m_out += *p++;
            continue;
        }
        if (p[1] == u'%') {
            m_out += u'%';
            p += 2;
            continue;
        }
        // A % followed by no letter gives an empty word, which ExpandWord's default writes back as
        // a lone %.
        const char16_t* end = p + 1;
        while (IsLetter(*end))
            ++end;
        // ExpandWord may call Expand again for a nested template, appending to the same m_out.
        ExpandWord(std::u16string(p + 1, end), context);
        p = end;
    }
}

// A case of a receiver or of the break handler: the next state's request
// runs when it has one, else the command ends.
void CCmdWizardSource::CaseBlock(uint32_t s)
{
    Line(u"\tcase " + Label(s) + u":");
    Line(u"");
    Line(u"\t\t//\tDo stuff");
    Line(u"");
    // Only the next state by index is chained, and only if it asks for a request. If state 2
    // receives and state 3 has a request, the case sets state to state 3's label and calls
    // DoRequest; state 14, the last, always ends the command.
    if (s + 1 < kStates && m_states[s + 1].request != 0) {
        Line(u"\t\tstate = " + Label(s + 1) + u";");
        Line(u"\t\tDoRequest();");
    } else {
        Line(u"\t\t//\tEnd the command");
        Line(u"\t\tRelease();");
    }
    Line(u"\t\tbreak;");
    Line(u"");
}

// A word that names no placeholder stays as it was written.
void CCmdWizardSource::ExpandWord(const std::u16string& word, const Result* context)
{
    uint32_t w = 0;
    // Case-insensitive linear search of kWords; an unknown word leaves w at kWordCount and falls
    // to default.
    while (w < kWordCount && !kvtext::EqualNoCase(word, kWords[w]))
        ++w;
    switch (w) {
    case kWordClassName: m_out += m_class; break;
    // Drops the first character of the class name, so CMyCmd gives the factory StartMyCmd; an
    // empty name is written as it is.
    case kWordClassNameEx: m_out += m_class.empty() ? m_class : m_class.substr(1); break;
    case kWordClassComment: m_out += m_comment; break;
    case kWordClassFunctions:
        // One declaration per used result, in kResults order, taking MSGP only when the result has
        // a parameter.
        for (uint32_t i = 0; i < kResultCount; ++i)
            if (m_used[i])
                Line(u"\tvoid* On" + ShortName(kResults[i]) + (HasParameter(kResults[i]) ? u"(MSGP);" : u"(void);"));
        // Declared only when a state accepts a right click, matching what %CmdBreak emits.
        if (m_anyRightClick)
            Line(u"\tvoid* OnCmdBreak(void);");
        break;
    case kWordDefineStates:
        // Unnamed states get no define because Label writes their number directly. A state named
        // Pick at index 3 gives #define STATE_Pick, two tabs, then 3.
        for (uint32_t s = 0; s < kStates; ++s)
            if (!m_states[s].name.empty())
                Line(u"#define STATE_" + m_states[s].name + u"\t\t" + Decimal(s));
        break;
    // The generated constructor always starts in state 0, whatever it is named.
    case kWordFirstRequest: Line(u"\tstate = " + Label(0) + u";"); break;
    case kWordCallMessages:
        for (uint32_t i = 0; i < kResultCount; ++i)
            if (m_used[i])
                Line(u"\tcase " + std::u16string(kResults[i].message) + u": return On" + ShortName(kResults[i]) +
                     (HasParameter(kResults[i]) ? u"(MPPTR);" : u"();"));
        // MSG_CmdBreak is always dispatched: to OnCmdBreak when some state accepts a right click,
        // else straight to OnAbort.
        Line(m_anyRightClick ? u"\tcase MSG_CmdBreak: return OnCmdBreak();" : u"\tcase MSG_CmdBreak: return OnAbort();");
        break;
    case kWordRequests:
        for (uint32_t s = 0; s < kStates; ++s) {
            // A state with no request, or with a row past the table, gets no case, so the
            // generated DoRequest traps for it.
            if (m_states[s].request == 0 || m_states[s].request >= kRequests)
                continue;
            Line(u"\tcase " + Label(s) + u":");
            // The request row's name is written as a quoted string literal.
            Line(u"\t\tCmdMgrRunCmd(u\"" + std::u16string(kRequestRows[m_states[s].request].name) + u"\");");
            Line(u"\t\tbreak;");
        }
        break;
    case kWordCursors:
        for (uint32_t s = 0; s < kStates; ++s) {
            const uint32_t c = m_states[s].cursor;
            // A state without a cursor falls to the generated default, which draws nothing.
            if (c == 0 || c >= kCursors)
                continue;
            Line(u"\tcase " + Label(s) + u":");
            Line(kCursorRows[c].line);
            Line(u"\t\tbreak;");
        }
        break;
    case kWordPrompts:
        for (uint32_t s = 0; s < kStates; ++s) {
            const State& st = m_states[s];
            // A state gets a prompt case if it has a request or a prompt text; a request with an
            // empty prompt still gets one, showing an empty literal.
            if (st.request == 0 && st.prompt.empty())
                continue;
            Line(u"\tcase " + Label(s) + u":");
            // A prompt starting with RSC_ is written unquoted inside RscText, so it must be a name
            // the generated code compiles: RSC_PICK gives CmdMgrPrompt(RscText(RSC_PICK)), while
            // Pick a point gives CmdMgrPrompt(u"Pick a point").
            const bool fromRsc = st.prompt.rfind(u"RSC_", 0) == 0;
            Line(u"\t\tCmdMgrPrompt(" + (fromRsc ? u"RscText(" + st.prompt + u")" : u"u\"" + st.prompt + u"\"") +
                 u");");
            Line(u"\t\tbreak;");
        }
        break;
    case kWordReceiverFuncs:
        // Each used result gets its own receiver function from kReceiverTemplate, with that result
        // as context.
        for (uint32_t i = 0; i < kResultCount; ++i)
            if (m_used[i])
                Expand(kReceiverTemplate, &kResults[i]);
        break;
    case kWordReceiveComment:
        // The context words write nothing at the top level, where the context is null.
        if (context)
            m_out += context->comment;
        break;
    case kWordReceiveName:
        if (context)
            Line(u"On" + ShortName(*context) + (HasParameter(*context) ? u"(MSGP)" : u"(void)"));
        break;
    // Pointers are read with MPARMPTR, numbers with MPARMINT.
    case kWordReceiveVars:
        if (!context || !HasParameter(*context))
            break;
        // The test is the trailing *: double* gives MPARMPTR(double*,pValue) and int gives
        // MPARMINT(nValue); an empty type has already left above.
        if (std::u16string_view(context->type).ends_with(u"*"))
            Line(u"\tMPARMPTR(" + std::u16string(context->type) + u"," + context->name + u");");
        else
            Line(u"\tMPARMINT(" + std::u16string(context->name) + u");");
        break;
    case kWordReceiveStates:
        // Every state whose request yields this result gets a case, so one receiver can serve
        // several states.
        for (uint32_t s = 0; s < kStates; ++s)
            if (context && ResultIdOf(s) == context->id)
                CaseBlock(s);
        break;
    case kWordCmdBreak:
        // Passes on the caller's context, which is null when called from the main template.
        if (m_anyRightClick)
            Expand(kBreakTemplate, context);
        break;
    case kWordCmdBreakStates:
        // A right-click state gets a case here even when it also has one in a receiver.
        for (uint32_t s = 0; s < kStates; ++s)
            if (m_states[s].rightClick)
                CaseBlock(s);
        break;
    default:
        // An unknown word is written back with its %, so text such as %x in a template survives as
        // it was.
        m_out += u'%';
        m_out += word;
        break;
    }
}
