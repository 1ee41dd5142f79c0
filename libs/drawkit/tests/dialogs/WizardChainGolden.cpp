//	==============================================================================
//	CCmdTest - Draws a test
//	------------------------------------------------------------------------------
//	Written by the command wizard: each state runs its request, draws its
//	cursor and shows its prompt; the receivers below say what the states do.
//	==============================================================================

#include "drawkit.h"

class CCmdTest : public CCmd
{
public:
	CCmdTest(IDocFile* hDoc);
	virtual ~CCmdTest(void);
	virtual void* Msg(MSGDISPATCH);
	void* OnCmdGPoint2(MSGP);
	void* OnCmdEnt(MSGP);
	void* OnCmdRestore(void);
	void* OnCmdDrawCsr(MSGP);
	void* OnAbort(void);
public:
	void  DoRequest(void);
public:
	IMObject*	hDoc;
	int state;
};
//	Our states
#define STATE_FIRST		0
#define STATE_SECOND		1


//	==============================================================================
//	Class Factory
//	==============================================================================

IMObject* StartCmdTest(void)
{
	IMObject* hDocs = pgp[hDocMgr];
	IMObject* hCanvas = hDocs ? static_cast<IMObject*>(hDocs->Msg(MSG_DMgrGetCurCanvas, nullptr)) : nullptr;
	IDocFile* hDoc = hCanvas ? static_cast<IDocFile*>(hCanvas->Msg(MSG_CtlGetDoc, nullptr)) : nullptr;
	return new CCmdTest(hDoc);
}

//	==============================================================================
//	Constructor
//	==============================================================================

CCmdTest::CCmdTest(IDocFile* hdoc) : CCmd(CMDTYPE_NORMAL)
{
	fRepeatable = true;
	hDoc = hdoc;
	if (IMObject* hUndo = pgp[hDbMasterList])
		hUndo->Msg(MSG_DbMLMarkUndo, nullptr);

	state = STATE_FIRST;
	DoRequest();
}

//	==============================================================================
//	Destructor
//	==============================================================================

CCmdTest::~CCmdTest(void)
{

}

//	==============================================================================
//	Variable length p->message receiver/dispatcher
//	==============================================================================

void* CCmdTest::Msg(MSGDISPATCH)
{
	

	//	process CDbObject messages
	if((MSGID & MSGC_MASK) == MSGC_DBOBJ)
		return MSGFWDBASE(CDbObject,MSGID);

	switch(MSGID)
	{
	case MSG_CmdGPoint2: return OnCmdGPoint2(MPPTR);
	case MSG_CmdEnt: return OnCmdEnt(MPPTR);
	case MSG_CmdBreak: return OnAbort();
	case MSG_CmdRestore: return OnCmdRestore();
	case MSG_CmdDrawCsr: return OnCmdDrawCsr(MPPTR);
	case MSG_CmdAbort: return OnAbort();
	};

	//	process CCmd messages not otherwise handled
	if((MSGID & MSGC_MASK) == MSGC_CMD)
		return MSGFWDBASE(CCmd,MSGID);

	return IM_RTN_IGNORED;
}

//	==============================================================================
//	Do the actual request for the current state
//	==============================================================================
void CCmdTest::DoRequest()
{
	switch(state)
	{
	case STATE_FIRST:
		CmdMgrRunCmd(u"$REQPT2");
		break;
	case STATE_SECOND:
		CmdMgrRunCmd(u"$REQPICK1");
		break;
	default:
		ERRTRAP(true, u"The state has no request to run");
	}
}

//	==============================================================================
//	Draw instance of the cursor
//	==============================================================================

void* CCmdTest::OnCmdDrawCsr(MSGP)
{
	MPARMPTR(MSGS_CmdDrawCsr*,pmsg);
	IMObject* hView = pmsg ? pmsg->view : nullptr;
	IGeoProc* hGDraw = pmsg ? pmsg->engine : nullptr;
	GPOINT3D* ppt3 = pmsg ? pmsg->point : nullptr;
	if (!hGDraw || !ppt3)
		return IM_RTN_NOTHING;

	switch(state)
	{
	default:
		break;
}

	return IM_RTN_NOTHING;
}

//	==============================================================================
//	Restore prompt
//	==============================================================================

void* CCmdTest::OnCmdRestore(void)
{
	CmdMgrFocus();
	switch(state)
	{
	case STATE_FIRST:
		CmdMgrPrompt(u"");
		break;
	case STATE_SECOND:
		CmdMgrPrompt(u"");
		break;
	default:
		ERRTRAP(true, u"The state has no prompt to display");
	}
	CmdMgrUpdate();
	return IM_RTN_NOTHING;
}

//	==============================================================================
//	Receive GPoint2 data
//	==============================================================================

void* CCmdTest::OnCmdGPoint2(MSGP)

{
	MPARMPTR(GPOINT2D*,pPt);

	switch(state)
	{
	case STATE_FIRST:

		//	Do stuff

		state = STATE_SECOND;
		DoRequest();
		break;

	default:
		ERRTRAP(true, u"The state is returning unhandled type of data");
	}


	return IM_RTN_NOTHING;
}

//	==============================================================================
//	Receive single selected entity
//	==============================================================================

void* CCmdTest::OnCmdEnt(MSGP)

{
	MPARMPTR(IMObject*,hEnt);

	switch(state)
	{
	case STATE_SECOND:

		//	Do stuff

		//	End the command
		Release();
		break;

	default:
		ERRTRAP(true, u"The state is returning unhandled type of data");
	}


	return IM_RTN_NOTHING;
}

//	==============================================================================
//	Abort operation
//	==============================================================================

void* CCmdTest::OnAbort(void)
{
	//	restore original state, removing UNDO mark
	if (IMObject* hUndo = pgp[hDbMasterList])
		hUndo->Msg(MSG_DbMLRollbackUndo, nullptr);

	Release();
	return IM_RTN_NOTHING;
}

//	==============================================================================

