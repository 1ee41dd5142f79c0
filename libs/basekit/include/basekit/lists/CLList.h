/*
 * Declares the concrete node behind ILList. Each node holds its two ring neighbours, an optional
 * sub-list, a parent, a payload pointer and a head mark, and it overrides every ILList operation
 * over them. The fields are protected, so derived classes such as the fonts work on the same
 * links.
 */
#pragma once
// The linked list node, exported so that other deliverables can derive from it
// (the drawing fonts do).

#include <cstdint>

#include "basekit/lists/ILList.h"

class KV_EXPORT CLList : public ILList {
public:
    CLList();                 // an item with no payload
    explicit CLList(bool head);
    ~CLList() override;

    void* Msg(uint32_t id, void* parm) override;

    void DeleteAll() override;
    ILList* Next() override;
    ILList* Prior() override;
    ILList* Parent() override;
    void InsAfter(ILList* ref) override;
    void InsBefore(ILList* ref) override;
    bool Remove() override;
    bool Append(ILList* item) override;
    bool Push(ILList* item) override;
    ILList* Pop() override;
    ILList* Pull() override;
    ILList* MakeSL() override;
    ILList* GetSL() override;
    void DelSL() override;
    bool AppendSL(ILList* item) override;
    bool PushSL(ILList* item) override;
    ILList* PopSL() override;
    ILList* PullSL() override;
    void SetObj(void* object) override;
    void* GetObj() override;

    bool IsHead() const { return m_head != 0; }

protected:
    // These ring links have no default initializer, unlike the other fields, so every constructor
    // must set them before any list operation runs.
    CLList* m_next;
    CLList* m_prior;
    ILList* m_subList = nullptr;
    ILList* m_parent = nullptr;
    void* m_object = nullptr;
    // Any non-zero value marks a head node, as IsHead tests.
    uint8_t m_head;

private:
    void LinkBetween(CLList* prior, CLList* next, ILList* parent);
    void Splice(CLList* prior, CLList* next, ILList* parent);
    static ILList* ParentFor(CLList* ref);
};
