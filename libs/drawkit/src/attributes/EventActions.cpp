/*
 * Runs the actions an event attribute carries and answers the trust gate's questions about them.
 * RunEventAction gets the owner's document once and hands each action to a small helper, which
 * talks to the global slots (window, document, script and system managers) through messages.
 * RunDropCommand splits a "KEYWORD;argument" text, looks the keyword up in DropCommandKeywords and
 * applies the command to the dropped object. ActionReachesOutside and DescribeActionTarget let the
 * event ask before running. SplitProgramLine turns a program line into a program plus an argument
 * text re-quoted so it splits back into the same words.
 */
#include "attributes/EventActions.h"

#include <string>
#include <string_view>
#include <vector>

#include <hostkit/Processes.h>
#include <hostkit/Utf.h>

#include "attributes/CAtrEvent.h"
#include "core/SlotOrNull.h"

// The order here must match the DropCommand enum: the lookup's answer is used directly as that
// enum, with 0 meaning no match.
const char16_t DropCommandKeywords[] = u"ERASE\0COPY\0UPDCOLORS\0TXBIGGER\0TXSMALLER\0PRINT\0UPDLAYER\0"
                                       u"TXCURFONT\0MAKECONTAINER\0SETFCOLOR\0SETLCOLOR\0";

namespace {

// The positions of the drop commands in DropCommandKeywords.
enum DropCommand : uint32_t {
    DC_NONE = 0,
    DC_ERASE,
    DC_COPY,
    DC_UPDCOLORS,
    DC_TXBIGGER,
    DC_TXSMALLER,
    DC_PRINT,
    DC_UPDLAYER,
    DC_TXCURFONT,
    DC_MAKECONTAINER,
    DC_SETFCOLOR,
    DC_SETLCOLOR,
};

// The two factors undo each other: 1.6 × 0.625 = 1.0, so TXBIGGER then TXSMALLER leaves text at
// its first size.
constexpr double kTextBigger = 1.6;
constexpr double kTextSmaller = 0.625;
// The third colour of an entity, and the document's current one.
constexpr int32_t kColorThird = 3;
// The metadata key and type of an entity's font.
constexpr const char16_t* kFontKey = u"font";
constexpr uint32_t kFontType = MDT_REF66;
// What the split of a program line quotes and escapes.
constexpr char kQuote = '"';
constexpr char kEscape = '\\';

// Null string or null text both give an empty string, so callers can pass the result on without a
// null check.
const char16_t* TextOf(IStr* s)
{
    const char16_t* t = s ? s->StrText() : nullptr;
    return t ? t : u"";
}

// Decides the direction of UPDCOLORS, UPDLAYER and TXCURFONT: without Shift the dropped object
// takes the document's setting, with Shift the document takes the object's.
bool ShiftHeld()
{
    return MsgBool(MsgTo(SlotOrNull(hWinMgr), MSG_WinMgrIsShiftDown));
}

// A copy of the script with its path macros expanded; the string grows to
// whatever length the expansion gives.
IStr* Expanded(IStr* script)
{
    // May give null when no string could be made; TextOf turns that into an empty path.
    IStr* s = MakeStr(TextOf(script));
    if (s)
        s->StrExpandPath();
    return s;
}

void ShellOpen(const char16_t* target)
{
    MsgTo(SlotOrNull(hWinMgr), MSG_WinMgrShellOpen, const_cast<char16_t*>(target));
}

void ShowContainer(IMObject* doc, IMObject* owner, WINPLACE* placement)
{
    MSGS_DocShowView m{placement, 1, owner};
    MsgTo(doc, MSG_DocShowView, &m);
}

void OpenMaximized(IMObject* doc, IMObject* owner)
{
    WINPLACE place{};
    MsgTo(SlotOrNull(hDocMgr), MSG_DMgrDefaultWinRect, &place);
    place.flags = 1;
    ShowContainer(doc, owner, &place);
}

// The expanded path is first offered to the document manager as a drawing; only when it refuses is
// the same path handed to the shell.
void OpenDocument(IStr* script)
{
    ObjRef<IStr> path(Expanded(script));
    MSGS_DMgrLoadDoc m{TextOf(path.Get()), nullptr, 1};
    if (!MsgTo(SlotOrNull(hDocMgr), MSG_DMgrLoadDoc, &m))
        ShellOpen(TextOf(path.Get()));
}

// Splits a program line into the program and its arguments. Only a program
// named by a leading path macro is expanded: a bare name is looked up on the
// PATH when it runs, never in the current folder, and the arguments are
// passed as written.
bool ProgramOfLine(IStr* script, IStr* program, IStr* args)
{
    if (!program || !args || !SplitProgramLine(TextOf(script), program, args))
        return false;
    // SplitProgramLine refuses an empty program word, so the first character can be read here;
    // e.g. a program starting with % is expanded, "notepad" is left as written.
    if (program->StrText()[0] == u'%')
        program->StrExpandPath();
    return true;
}

void RunProgram(IStr* script, bool wait)
{
    ObjRef<IStr> program(MakeStr());
    ObjRef<IStr> args(MakeStr());
    if (!ProgramOfLine(script, program.Get(), args.Get()))
        return;
    // The wait flag travels as a byte, 1 to wait for the program and 0 not to.
    MSGS_SysRunProgram m{TextOf(program.Get()), TextOf(args.Get()), static_cast<uint8_t>(wait ? 1 : 0)};
    MsgTo(SlotOrNull(hSystem), MSG_SysRunProgram, &m);
}

// The program line as it would run, for the question that asks first.
IStr* DescribeProgramLine(IStr* script)
{
    ObjRef<IStr> program(MakeStr());
    ObjRef<IStr> args(MakeStr());
    if (!ProgramOfLine(script, program.Get(), args.Get()))
        return MakeStr(TextOf(script));
    if (args->StrLength() > 0) {
        program->StrAppend(u" ");
        program->StrAppendStr(args.Get());
    }
    // Detach hands the caller the one reference; the caller owns the returned string.
    return program.Detach();
}

void RunScript(IStr* script)
{
    // An empty or missing script sends nothing.
    if (script && script->StrLength() > 0)
        MsgTo(SlotOrNull(hScriptMgr), MSG_ScriptRunText, const_cast<char16_t*>(TextOf(script)));
}

// The owner, then its parents in turn, until one takes the command.
void* RunObjectCommand(IMObject* owner, IStr* script)
{
    auto* text = const_cast<char16_t*>(TextOf(script));
    // Each step asks the current object for its parent; a null parent ends the walk, answering
    // false when no object took the command.
    for (IMObject* o = owner; o; o = static_cast<IMObject*>(o->Msg(MSG_DbParent, nullptr))) {
        if (o->Msg(MSG_ScriptRunText, text))
            return IM_RTN_TRUE;
    }
    return IM_RTN_FALSE;
}

void* MoveToContainer(IMObject* doc, IMObject* owner, IMObject* dropped, uint32_t answer)
{
    // Without a dropped object or an owner nothing moves and the drop answers 0.
    if (!dropped || !owner)
        return MRTNVAL(0);
    // The dropped object is appended below the owner and the owner redrawn; the answer is the drop
    // result the caller chose (accepted for a move, copy for a copy).
    owner->Msg(MSG_DbAppend, dropped);
    MSGS_DocDrawEnt m{owner, 1};
    MsgTo(doc, MSG_DocDrawEnt, &m);
    return MRTNVAL(answer);
}

void EditScript(IMObject* event, IStr* script)
{
    if (script)
        MakeDlgTextEdit(script, event, MSG_EventScriptEdited);
}

// ---- drop commands ----

uint32_t* PropsOf(IMObject* o)
{
    return static_cast<uint32_t*>(MsgTo(o, MSG_EntGetProps));
}

const MSGS_FStyleFillRec* FillOf(IMObject* o)
{
    return static_cast<const MSGS_FStyleFillRec*>(MsgTo(o, MSG_FStyleGetFillRec));
}

void SetColor(IMObject* o, uint32_t color, int32_t kind)
{
    MSGS_EntSetColor m{color, kind};
    MsgTo(o, MSG_EntSetColor, &m);
}

// The dropped object takes its document's current style, or with Shift the
// document takes the dropped object's.
void UpdateColors(IMObject* dropped, IMObject* doc)
{
    // Props may be null; each write to them is guarded while the colour, fill and message-based
    // settings still go through.
    uint32_t* props = PropsOf(dropped);
    if (!ShiftHeld()) {
        if (props)
            props[ENTPROP_COLOR] = MsgU32(MsgTo(doc, MSG_DocGetLineColor));
        // The third colour is read with its kind as the parameter and written back with the same
        // kind.
        SetColor(dropped, MsgU32(MsgTo(doc, MSG_EntGetColor, MsgParm(kColorThird))), kColorThird);
        if (const MSGS_FStyleFillRec* fill = FillOf(doc)) {
            // The fill record is copied into a local before it is sent, so the receiver is handed
            // a record of its own rather than one owned by the document.
            MSGS_FStyleFillRec copy = *fill;
            MsgTo(dropped, MSG_FStyleSetFillRec, &copy);
        }
        if (props) {
            props[ENTPROP_LSTYLE] = MsgU32(MsgTo(doc, MSG_LStyleGetCurId));
            props[ENTPROP_WEIGHT] = MsgU32(MsgTo(doc, MSG_DrawGetLineWidth));
        }
        return;
    }
    if (props)
        SetColor(doc, props[ENTPROP_COLOR], COLORSEL_LINE);
    // With Shift the third colour is taken only from an object that reports having one.
    if (MsgBool(MsgTo(dropped, MSG_EntHasColor3)))
        SetColor(doc, MsgU32(MsgTo(dropped, MSG_EntGetColor, MsgParm(kColorThird))), kColorThird);
    if (props) {
        MsgTo(doc, MSG_LStyleSetCur, MsgParm(props[ENTPROP_LSTYLE]));
        MsgTo(doc, MSG_DrawSetLineWidth, MsgParm(props[ENTPROP_WEIGHT]));
    }
    if (const MSGS_FStyleFillRec* fill = FillOf(dropped)) {
        MSGS_FStyleFillRec copy = *fill;
        MsgTo(doc, MSG_FStyleSetFillRec, &copy);
    }
}

void UpdateLayer(IMObject* dropped, IMObject* doc)
{
    uint32_t* props = PropsOf(dropped);
    // An object without props has no layer to read or set.
    if (!props)
        return;
    if (ShiftHeld())
        MsgTo(doc, MSG_LayerSetCur, MsgParm(props[ENTPROP_LAYER]));
    else
        props[ENTPROP_LAYER] = MsgU32(MsgTo(doc, MSG_LayerGetCurId));
}

void UpdateFont(IMObject* dropped, IMObject* doc)
{
    IMObject* md = SlotOrNull(hMetadata);
    if (!ShiftHeld()) {
        uint32_t font = MsgU32(MsgTo(doc, MSG_FontGetCurId));
        MSGS_MDMObjData m{dropped, kFontKey, &font, kFontType};
        MsgTo(md, MSG_MDMObjSetData, &m);
        return;
    }
    uint32_t font = 0;
    MSGS_MDMObjData m{dropped, kFontKey, &font, kFontType};
    // A font id of 0 is taken as no font stored on the object, and the document's current font is
    // left alone.
    if (MsgBool(MsgTo(md, MSG_MDMObjGetData, &m)) && font != 0)
        MsgTo(doc, MSG_FontSetCur, MsgParm(font));
}

// The argument read as an integer, or nothing without a readable one.
bool ArgumentColor(const char16_t* arg, uint32_t* color)
{
    if (!arg)
        return false;
    const char16_t* cursor = arg;
    int32_t value = 0;
    MSGS_SvcParseInt m{&cursor, &value, nullptr};
    if (!MsgBool(MsgTo(SlotOrNull(hServices), MSG_SvcParseInt, &m)))
        return false;
    *color = static_cast<uint32_t>(value);
    return true;
}

void SetFillColor(IMObject* receiver, IMObject* dropped, const char16_t* arg)
{
    uint32_t color = 0;
    // Without a readable argument the receiver's own fill colour is used; a receiver without a
    // fill leaves the dropped object unchanged.
    if (!ArgumentColor(arg, &color)) {
        const MSGS_FStyleFillRec* fill = FillOf(receiver);
        if (!fill)
            return;
        color = fill->color;
    }
    if (const MSGS_FStyleFillRec* target = FillOf(dropped)) {
        // Only the colour changes; the rest of the dropped object's fill record is kept.
        MSGS_FStyleFillRec copy = *target;
        copy.color = color;
        MsgTo(dropped, MSG_FStyleSetFillRec, &copy);
    }
}

void SetLineColor(IMObject* receiver, IMObject* dropped, const char16_t* arg)
{
    uint32_t color = 0;
    // Without a readable argument the receiver's line colour is used; a receiver without props
    // leaves the dropped object unchanged.
    if (!ArgumentColor(arg, &color)) {
        const uint32_t* props = PropsOf(receiver);
        if (!props)
            return;
        color = props[ENTPROP_COLOR];
    }
    if (uint32_t* target = PropsOf(dropped))
        target[ENTPROP_COLOR] = color;
}

void EraseDropped(IMObject* dropped)
{
    // The active-object slot is cleared before the release, so it does not keep naming the object
    // being let go.
    if (pgp)
        pgp[hActiveObj] = nullptr;
    if (dropped)
        dropped->Release();
}

} // namespace

void* RunEventAction(IMObject* event, IMObject* owner, const MSGS_AtrEventData& data, void* parm)
{
    // The document is looked up from the owner for every action, even those that do not use it.
    IMObject* doc = static_cast<IMObject*>(MsgTo(owner, MSG_EntGetDoc));
    switch (data.action) {
    case ACT_OPENCONTAINER: ShowContainer(doc, owner, nullptr); break;
    case ACT_OPENMAXCONTAINER: OpenMaximized(doc, owner); break;
    case ACT_SHELLOPEN: {
        ObjRef<IStr> path(Expanded(data.script));
        ShellOpen(TextOf(path.Get()));
        break;
    }
    case ACT_OPENDOC: OpenDocument(data.script); break;
    case ACT_OPENURL: ShellOpen(TextOf(data.script)); break;
    case ACT_RUNPROGRAM: RunProgram(data.script, false); break;
    case ACT_RUNPROGRAMWAIT: RunProgram(data.script, true); break;
    case ACT_EDITSCRIPT: EditScript(event, data.script); break;
    case ACT_RUNSCRIPT: RunScript(data.script); break;
    case ACT_OBJECTCOMMAND: return RunObjectCommand(owner, data.script);
    case ACT_MOVETOCONTAINER: return MoveToContainer(doc, owner, static_cast<IMObject*>(parm), DROP_ACCEPTED);
    case ACT_COPYTOCONTAINER: return MoveToContainer(doc, owner, static_cast<IMObject*>(parm), DROP_COPY);
    case ACT_DROPCOMMAND: return MRTNVAL(RunDropCommand(TextOf(data.script), owner, static_cast<IMObject*>(parm)));
    default: break;   // nothing, and any unknown action
    }
    // Actions that answer their own result return above; the rest, and unknown actions, answer
    // true.
    return IM_RTN_TRUE;
}

uint32_t RunDropCommand(const char16_t* script, IMObject* receiver, IMObject* dropped)
{
    // The keyword is the text before the first ';', the argument what follows.
    const std::u16string_view text(script ? script : u"");
    // E.g. "SETFCOLOR;255" gives keyword "SETFCOLOR" and argument "255"; "ERASE" has no ';', so
    // arg stays null; "SETLCOLOR;" gives an empty argument, not null.
    const size_t semi = text.find(u';');
    const std::u16string keyword(text.substr(0, semi));
    const std::u16string argument = semi == std::u16string_view::npos ? std::u16string() : std::u16string(text.substr(semi + 1));
    const char16_t* arg = semi == std::u16string_view::npos ? nullptr : argument.c_str();

    if (keyword.empty())
        return DROP_REFUSED;
    MSGS_SvcFindStr find{DropCommandKeywords, keyword.c_str()};
    const uint32_t kw = MsgU32(MsgTo(SlotOrNull(hServices), MSG_SvcFindStr, &find));
    if (kw == DC_NONE)
        return DROP_REFUSED;
    // COPY is answered before the dropped object is checked, so it needs none.
    if (kw == DC_COPY)
        return DROP_COPY;
    if (!dropped)
        return DROP_REFUSED;
    // The document comes from the dropped object, not the receiver; the style and layer commands
    // read and write that one.
    IMObject* doc = static_cast<IMObject*>(dropped->Msg(MSG_EntGetDoc, nullptr));
    switch (kw) {
    // ERASE is the only command answering used-up; every other command that runs answers
    // send-back.
    case DC_ERASE: EraseDropped(dropped); return DROP_USEDUP;
    case DC_UPDCOLORS: UpdateColors(dropped, doc); break;
    case DC_TXBIGGER:
    case DC_TXSMALLER: {
        // Both scalings share one message; the keyword chooses the factor.
        MSGS_EntScale m{kw == DC_TXBIGGER ? kTextBigger : kTextSmaller};
        dropped->Msg(MSG_EntScale, &m);
        break;
    }
    case DC_PRINT: MsgTo(SlotOrNull(hDocMgr), MSG_DMgrPrintWith, dropped); break;
    case DC_UPDLAYER: UpdateLayer(dropped, doc); break;
    case DC_TXCURFONT: UpdateFont(dropped, doc); break;
    case DC_MAKECONTAINER:
        if (auto* entity = AsView<IEntity>(dropped))
            AddContainerEvents(entity);
        break;
    case DC_SETFCOLOR: SetFillColor(receiver, dropped, arg); break;
    case DC_SETLCOLOR: SetLineColor(receiver, dropped, arg); break;
    default: break;
    }
    return DROP_SENDBACK;
}

bool ActionReachesOutside(uint32_t action)
{
    // Opening containers, editing a script, moving or copying into a container and drop commands
    // stay inside the drawing and answer false.
    switch (action) {
    case ACT_SHELLOPEN:
    case ACT_OPENDOC:
    case ACT_OPENURL:
    case ACT_RUNPROGRAM:
    case ACT_RUNPROGRAMWAIT:
    case ACT_RUNSCRIPT:
    // A command line runs like a script: the object, or a parent of it,
    // can hand it to any command (ERASE, IMPORT ...).
    case ACT_OBJECTCOMMAND: return true;
    default: return false;
    }
}

IStr* DescribeActionTarget(uint32_t action, IStr* script)
{
    switch (action) {
    case ACT_SHELLOPEN:
    // The path is shown expanded, as it would be opened.
    case ACT_OPENDOC: return Expanded(script);
    case ACT_RUNPROGRAM:
    case ACT_RUNPROGRAMWAIT: return DescribeProgramLine(script);
    case ACT_OPENURL: return MakeStr(TextOf(script));
    // The whole text that would run: the asker refuses what it cannot show.
    case ACT_RUNSCRIPT:
    case ACT_OBJECTCOMMAND: return MakeStr(TextOf(script));
    default: return nullptr;
    }
}

bool SplitProgramLine(const char16_t* line, IStr* program, IStr* args)
{
    // The line goes through UTF-8 for the splitter and each word back to UTF-16.
    const std::vector<std::string> words = hk::SplitArguments(hk::Utf16ToUtf8(line));
    if (words.empty() || words[0].empty() || !program || !args)
        return false;
    program->StrSet(hk::Utf8ToUtf16(words[0]).c_str());
    // Each argument goes back quoted so that blanks stay inside it; quotes
    // inside are escaped, and trailing backslashes stand after the closing
    // quote, where they cannot escape it.
    std::string text;
    for (size_t i = 1; i < words.size(); ++i) {
        const std::string& w = words[i];
        size_t body = w.size();
        while (body > 0 && w[body - 1] == kEscape)
            --body;
        if (i > 1)
            text += ' ';
        text += kQuote;
        for (size_t k = 0; k < body; ++k) {
            // Only quotes are escaped inside the body; other backslashes are written as they
            // stand.
            if (w[k] == kQuote)
                text += kEscape;
            text += w[k];
        }
        text += kQuote;
        // Appends the trailing backslashes cut off above, if any.
        text.append(w, body, std::string::npos);
    }
    args->StrSet(hk::Utf8ToUtf16(text).c_str());
    return true;
}
