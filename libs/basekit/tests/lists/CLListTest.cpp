/*
 * Tests the linked list, where a head made by MakeLList holds items made by MakeLLItem, and each
 * item knows its neighbours and its parent head. The tests trace how Append, Push, Pop and Pull
 * order and take items. They also show how Remove detaches an item so it can join another list,
 * and how an item's sub-list is made on demand and deleted. InsAfter and InsBefore are shown
 * splicing a whole head's items or a single item. CountedItem counts destruction to show that a
 * head takes its items whatever their reference counts, and the payload tests show how Release and
 * DeleteAll differ.
 */
#include <basekit.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

// Items that count their destruction.
class CountedItem : public CLList {
public:
    // The counter lives in the test, so it can be read after the item is gone.
    explicit CountedItem(int* gone) : m_gone(gone) {}
    ~CountedItem() override { ++*m_gone; }

private:
    int* m_gone;
};

TEST(LList, AppendAndPushOrderTheRing)
{
    ILList* h = MakeLList();
    ILList* a = MakeLLItem(nullptr);
    ILList* b = MakeLLItem(nullptr);
    ILList* c = MakeLLItem(nullptr);
    ASSERT_TRUE(h->Append(a));
    ASSERT_TRUE(h->Append(b));
    ASSERT_TRUE(h->Push(c));
    // Push puts c ahead of the appended items, giving c, a, b. The last item's Next and the first
    // item's Prior are null, while the head's Prior gives the last item.
    EXPECT_EQ(h->Next(), c);
    EXPECT_EQ(c->Next(), a);
    EXPECT_EQ(a->Next(), b);
    EXPECT_EQ(b->Next(), nullptr);
    EXPECT_EQ(h->Prior(), b);
    EXPECT_EQ(c->Prior(), nullptr);
    EXPECT_EQ(a->Parent(), h);
    h->Release();   // takes every item with it
}

TEST(LList, OperationsOfTheWrongKindAnswerFalseOrNull)
{
    ILList* h = MakeLList();
    ILList* a = MakeLLItem(nullptr);
    EXPECT_EQ(h->Pop(), nullptr);
    EXPECT_EQ(h->Pull(), nullptr);
    EXPECT_FALSE(h->Remove());
    // Append and Push on a plain item refuse a head, and Pop on a plain item answers null.
    EXPECT_FALSE(a->Append(h));
    EXPECT_FALSE(a->Push(h));
    EXPECT_EQ(a->Pop(), nullptr);
    EXPECT_FALSE(h->Append(nullptr));
    // a has no sub-list, so PopSL answers null.
    EXPECT_EQ(a->PopSL(), nullptr);
    // A plain item answers null to a message id it does not handle.
    EXPECT_EQ(a->Msg(1, nullptr), nullptr);
    a->Release();
    h->Release();
}

TEST(LList, StackAndQueueFromEitherEnd)
{
    ILList* h = MakeLList();
    ILList* items[3];
    for (auto& it : items) {
        it = MakeLLItem(nullptr);
        h->Append(it);
    }
    EXPECT_EQ(h->Pop(), items[0]);    // queue: first in, first out
    EXPECT_EQ(h->Pull(), items[2]);   // stack at the back
    EXPECT_EQ(h->Pop(), items[1]);
    EXPECT_EQ(h->Pop(), nullptr);
    // Popped and pulled items are detached from the head, so each one is released on its own
    // before the empty head.
    for (auto* it : items)
        it->Release();
    h->Release();
}

TEST(LList, RemovedItemMovesToAnotherListAndDiesAlone)
{
    ILList* h1 = MakeLList();
    ILList* h2 = MakeLList();
    ILList* a = MakeLLItem(nullptr);
    h1->Append(a);
    ASSERT_TRUE(a->Remove());
    EXPECT_EQ(a->Next(), nullptr);
    EXPECT_EQ(a->Prior(), nullptr);
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_EQ(h1->Next(), nullptr);
    EXPECT_TRUE(a->Remove());          // removing twice is harmless

    h2->Append(a);
    EXPECT_EQ(a->Parent(), h2);
    ASSERT_TRUE(a->Remove());
    // a is released alone after leaving h2, which must leave h2 with no items.
    a->Release();
    EXPECT_EQ(h2->Next(), nullptr);
    h1->Release();
    h2->Release();
}

TEST(LList, SubListsNest)
{
    ILList* h = MakeLList();
    ILList* item = MakeLLItem(nullptr);
    ILList* x = MakeLLItem(nullptr);
    h->Append(item);
    EXPECT_EQ(item->GetSL(), nullptr);
    // PushSL makes the sub-list on demand. The sub-list is a head whose parent is the item, and
    // x's parent is that sub-list head, not the item itself.
    ASSERT_TRUE(item->PushSL(x));
    ASSERT_NE(item->GetSL(), nullptr);
    EXPECT_EQ(item->GetSL()->Parent(), item);
    EXPECT_EQ(x->Parent(), item->GetSL());
    EXPECT_EQ(item->MakeSL(), item->GetSL());   // made once
    EXPECT_EQ(item->PopSL(), x);
    // After PopSL takes x, the sub-list holds nothing, so PullSL answers null.
    EXPECT_EQ(item->PullSL(), nullptr);
    // x has left the sub-list, so the test must release it.
    x->Release();

    ILList* y = MakeLLItem(nullptr);
    ASSERT_TRUE(item->AppendSL(y));
    item->DelSL();                                // takes y with it
    EXPECT_EQ(item->GetSL(), nullptr);
    h->Release();
}

TEST(LList, InsertingAHeadSplicesAllItsItems)
{
    ILList* target = MakeLList();
    ILList* ref = MakeLLItem(nullptr);
    ILList* tail = MakeLLItem(nullptr);
    target->Append(ref);
    target->Append(tail);

    ILList* src = MakeLList();
    ILList* p = MakeLLItem(nullptr);
    ILList* q = MakeLLItem(nullptr);
    src->Append(p);
    src->Append(q);

    // src's items are spliced after ref in their order and reparented to target, and ref keeps its
    // place ahead of tail.
    src->InsAfter(ref);
    EXPECT_EQ(src->Next(), nullptr);     // left empty
    EXPECT_EQ(ref->Next(), p);
    EXPECT_EQ(p->Next(), q);
    EXPECT_EQ(q->Next(), tail);
    EXPECT_EQ(p->Parent(), target);
    EXPECT_EQ(q->Parent(), target);

    ILList* src2 = MakeLList();
    ILList* r = MakeLLItem(nullptr);
    src2->Append(r);
    // r lands where the head's Prior points, which makes it the last item.
    src2->InsBefore(target);             // before the head: at the end
    EXPECT_EQ(target->Prior(), r);
    EXPECT_EQ(r->Parent(), target);

    src->InsAfter(ref);                  // an empty head moves nothing
    EXPECT_EQ(ref->Next(), p);
    src->Release();
    src2->Release();
    target->Release();
}

TEST(LList, ItemInsertedNextToAnItemTakesItsParent)
{
    ILList* h = MakeLList();
    ILList* a = MakeLLItem(nullptr);
    ILList* b = MakeLLItem(nullptr);
    h->Append(a);
    // b is a plain item, so it moves alone before a and takes a's parent h.
    b->InsBefore(a);
    EXPECT_EQ(h->Next(), b);
    EXPECT_EQ(b->Parent(), h);
    h->Release();
}

TEST(LList, DeleteAllFreesPayloadsButReleaseDoesNot)
{
    ILList* h = MakeLList();
    for (int i = 0; i < 3; ++i) {
        char* payload = static_cast<char*>(std::malloc(8));
        std::strcpy(payload, "payload");
        h->Append(MakeLLItem(payload));
    }
    ILList* first = h->Next();
    // This sub-list item carries its own malloc'd payload, so DeleteAll must reach into sub-lists
    // as well.
    first->AppendSL(MakeLLItem(std::malloc(4)));
    h->DeleteAll();   // the sanitizer's leak check proves every payload went

    ILList* h2 = MakeLList();
    // The payload is static storage, so this head is given a plain Release and never DeleteAll.
    static char keep[] = "static";
    h2->Append(MakeLLItem(keep));   // a plain Release must not free this
    h2->Release();
}

TEST(LList, DestroyingAHeadTakesItemsWhateverTheirCount)
{
    int gone = 0;
    ILList* h = MakeLList();
    auto* a = new CountedItem(&gone);
    auto* b = new CountedItem(&gone);
    h->Append(a);
    h->Append(b);
    // b gets two extra references, yet the head still destroys both items, so gone reaches 2.
    b->AddRef();
    b->AddRef();
    h->Release();
    EXPECT_EQ(gone, 2);
}

TEST(LList, DeleteAllOfAHeadTakesItemsWhateverTheirCount)
{
    int gone = 0;
    ILList* h = MakeLList();
    auto* a = new CountedItem(&gone);
    h->Append(a);
    a->AddRef();
    // DeleteAll destroys a despite its extra reference.
    h->DeleteAll();
    EXPECT_EQ(gone, 1);
}

} // namespace
