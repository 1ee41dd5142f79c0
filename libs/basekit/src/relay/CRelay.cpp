/*
 * Forwards answers to whoever asked, picked by a direct pointer or by a number kept in the
 * reference list. Msg finds the first route whose in id matches and hands it to OnAnswer. OnAnswer
 * may reshape the parameter and sends it to the asker as route.out, or gives it to route.drop.
 * Detach clears both links, so later answers reach nobody.
 */
#include "basekit/relay/CRelay.h"

#include <new>

#include "basekit/attributes/IRefList.h"
#include "basekit/core/GPTable.h"
#include "basekit/core/MsgVocab.h"

CRelay* CRelay::ToAsker(IMObject* asker, std::span<const Route> routes)
{
    return new (std::nothrow) CRelay(asker, 0, routes);
}

CRelay* CRelay::ToRef(uint32_t ref, std::span<const Route> routes)
{
    return new (std::nothrow) CRelay(nullptr, ref, routes);
}

void* CRelay::Msg(MSGDISPATCH)
{
    for (const Route& route : m_routes)
        if (route.in == MSGID)
            return OnAnswer(route, MPPTR);
    return IM_RTN_IGNORED;
}

void CRelay::Detach()
{
    m_asker = nullptr;
    m_ref = 0;
}

IMObject* CRelay::Asker() const
{
    if (m_ref == 0)
        return m_asker;
    // With a number, the asker is looked up again on every answer rather than kept, so a null
    // result is possible and OnAnswer checks for it.
    return static_cast<IMObject*>(MsgTo(pgp[hRefList], MSG_RefListGet, MsgParm(m_ref)));
}

void* CRelay::OnAnswer(const Route& route, void* parm)
{
    // Kept while it speaks: the asker may let go of its side in its answer.
    AddRef();
    void* answer = IM_RTN_NOTHING;
    // A kEnd route forwards nothing; it only gives up the holds below.
    if (route.take != Take::kEnd) {
        IMObject* asker = Asker();
        void* passed = route.shape ? route.shape(parm) : parm;
        // A shape that returns null holds the answer back, and the untouched parm goes to drop
        // instead of the asker.
        const bool heldBack = route.shape && !passed;
        if (asker && !heldBack)
            answer = asker->Msg(route.out, passed);
        else if (route.drop)
            route.drop(parm);
    }
    if (route.take != Take::kPass)
        Release();   // the answerer's hold: it speaks no more
    Release();
    return answer;
}
