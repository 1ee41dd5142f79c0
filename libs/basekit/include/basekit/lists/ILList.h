#pragma once
// The general doubly linked list. Unlike the rest of the framework it works
// through virtual operations of its own: a head node followed by item nodes in
// a ring, every node with an optional payload and an optional sub-list.

#include "basekit/core/IMObject.h"

class KV_EXPORT ILList : public IMObject {
public:
    virtual void DeleteAll() = 0;
    virtual ILList* Next() = 0;
    virtual ILList* Prior() = 0;
    virtual ILList* Parent() = 0;
    virtual void InsAfter(ILList* ref) = 0;
    virtual void InsBefore(ILList* ref) = 0;
    virtual bool Remove() = 0;
    virtual bool Append(ILList* item) = 0;
    virtual bool Push(ILList* item) = 0;
    virtual ILList* Pop() = 0;
    virtual ILList* Pull() = 0;
    virtual ILList* MakeSL() = 0;
    virtual ILList* GetSL() = 0;
    virtual void DelSL() = 0;
    virtual bool AppendSL(ILList* item) = 0;
    virtual bool PushSL(ILList* item) = 0;
    virtual ILList* PopSL() = 0;
    virtual ILList* PullSL() = 0;
    virtual void SetObj(void* object) = 0;
    virtual void* GetObj() = 0;
};

// A new empty head, or null when memory runs out.
BASEKIT_API ILList* MakeLList();
// A new item carrying the payload, or null when memory runs out.
BASEKIT_API ILList* MakeLLItem(void* object);
