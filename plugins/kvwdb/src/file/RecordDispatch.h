#pragma once
// Turns one record of a drawing file into an object: the record type (and
// the sub-code of tables) names the class, the object is made where the walk
// puts it and reads its record. Records that no class here reads are kept
// as they are.

#include <cstdint>
#include <vector>

struct KvwReadState;
class IMObject;

// Makes the object of the record at st.pos, whose length word the walk has
// checked against the bytes left; *length may be cut to the head of an
// old record that embeds its children.
void MakeObjectFromRecord(KvwReadState& st, uint32_t type, uint32_t sub, uint32_t* length);
void MakeObjectFromV6Record(KvwReadState& st, uint32_t type, uint32_t sub, uint32_t* length);

// The document's MSG_DocMakeEnt: a new object of the kind, not read.
void* MakeEntityByType(IMObject* doc, uint32_t kind, IMObject* owner);

// The record types a class of this plug-in is made for, in the makers'
// order: every kind a drawing file can hold as a live object.
std::vector<uint32_t> KvwMadeRecordTypes();
