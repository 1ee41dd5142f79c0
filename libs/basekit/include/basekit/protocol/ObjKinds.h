#pragma once
// The kinds of drawing object (what MSG_DbOType answers), each named once.
// A drawing object's kind is the drawing-object class OBJKIND_ENTITY plus
// the record type a drawing file stores it under: the document makes an
// object by kind (MSG_DocMakeEnt), commands accept or refuse objects by
// kind, and the file reader makes the class of each record by its type.
// Declared here only, on the lowest floor, so that every sender and
// receiver agrees; the protocol-id test fails on a kind number written
// anywhere else.

#include <cstdint>

enum : uint32_t {
    // The record types of drawing objects in the newer files.
    KVWREC_POINT2 = 1,
    KVWREC_LINE2 = 2,
    KVWREC_PATH2 = 3,
    KVWREC_POLY2 = 4,
    KVWREC_TEXT2 = 5,
    KVWREC_CIRCLE2 = 6,
    KVWREC_ARC2 = 7,
    KVWREC_ELLIPSE2 = 8,
    KVWREC_ELLARC2 = 9,
    KVWREC_GROUP = 10,
    KVWREC_SYMDEF = 11,
    KVWREC_SYMREF = 12,
    KVWREC_MPOLY2 = 13,
    KVWREC_LINE3 = 14,
    KVWREC_PATH3 = 15,
    KVWREC_POLY3 = 16,
    KVWREC_CIRCLE3 = 21,
    KVWREC_ARC3 = 22,
    KVWREC_MPOLY3 = 24,
    KVWREC_SPLINE2 = 26,
    KVWREC_SPOLY2 = 27,
    KVWREC_LDIM2 = 28,           // linear dimension
    KVWREC_CDIM2 = 29,           // circular (radius and diameter) dimension
    KVWREC_ADIM2 = 30,           // angular dimension
    KVWREC_ODIM2 = 31,           // ordinate dimension
    KVWREC_XPENT = 32,           // an object of another plug-in, kept by proxy
    KVWREC_SHEET = 36,
    KVWREC_SPLINE3 = 41,
    KVWREC_SPOLY3 = 42,
    KVWREC_BEZIER2 = 45,
    KVWREC_TXITEM = 50,          // text field item
    KVWREC_MTEXT = 58,           // multi-line text
    KVWREC_GSHAPE = 60,          // diagram shape
    KVWREC_GSLINK = 61,          // link between diagram shapes
    KVWREC_PTEXT = 70,           // paragraph text
    KVWREC_XLINK = 71,           // external link
    KVWREC_PAGE = 72,
    KVWREC_BOOK = 73,
    KVWREC_DGRID = 74,           // data grid
    KVWREC_INDEX = 75,
    KVWREC_ARROW = 80,
    KVWREC_VIEW = 150,           // a view of the drawing, never stored
    KVWREC_IMAGE = 220,
    KVWREC_TOOLPALETTE = 224,
    KVWREC_FACTORY = 225,
    KVWREC_CALENDAR = 226,
    KVWREC_DAYDATA = 227,        // a calendar's data of one day
    KVWREC_ATTRIBUTE = 254,      // an attribute, made by the attribute manager
    // No record is stored under this type: a record no class reads is kept
    // by an object of this kind under the type it came with.
    KVWREC_UNKNOWN = 255,

    // The object kinds: the drawing-object class, and each record type in
    // it (one enumeration with the record types, so that a kind may be put
    // together from the class and a type).
    OBJKIND_ENTITY = 0x60000,
    OBJKIND_CLASSMASK = 0xFFFF0000,
    OBJKIND_POINT2 = OBJKIND_ENTITY + KVWREC_POINT2,
    OBJKIND_LINE2 = OBJKIND_ENTITY + KVWREC_LINE2,
    OBJKIND_PATH2 = OBJKIND_ENTITY + KVWREC_PATH2,
    OBJKIND_POLY2 = OBJKIND_ENTITY + KVWREC_POLY2,
    OBJKIND_TEXT2 = OBJKIND_ENTITY + KVWREC_TEXT2,
    OBJKIND_CIRCLE2 = OBJKIND_ENTITY + KVWREC_CIRCLE2,
    OBJKIND_ARC2 = OBJKIND_ENTITY + KVWREC_ARC2,
    OBJKIND_ELLIPSE2 = OBJKIND_ENTITY + KVWREC_ELLIPSE2,
    OBJKIND_ELLARC2 = OBJKIND_ENTITY + KVWREC_ELLARC2,
    OBJKIND_GROUP = OBJKIND_ENTITY + KVWREC_GROUP,
    OBJKIND_SYMDEF = OBJKIND_ENTITY + KVWREC_SYMDEF,
    OBJKIND_SYMREF = OBJKIND_ENTITY + KVWREC_SYMREF,
    OBJKIND_MPOLY2 = OBJKIND_ENTITY + KVWREC_MPOLY2,
    OBJKIND_LINE3 = OBJKIND_ENTITY + KVWREC_LINE3,
    OBJKIND_PATH3 = OBJKIND_ENTITY + KVWREC_PATH3,
    OBJKIND_POLY3 = OBJKIND_ENTITY + KVWREC_POLY3,
    OBJKIND_CIRCLE3 = OBJKIND_ENTITY + KVWREC_CIRCLE3,
    OBJKIND_ARC3 = OBJKIND_ENTITY + KVWREC_ARC3,
    OBJKIND_MPOLY3 = OBJKIND_ENTITY + KVWREC_MPOLY3,
    OBJKIND_SPLINE2 = OBJKIND_ENTITY + KVWREC_SPLINE2,
    OBJKIND_SPOLY2 = OBJKIND_ENTITY + KVWREC_SPOLY2,
    OBJKIND_LDIM2 = OBJKIND_ENTITY + KVWREC_LDIM2,
    OBJKIND_CDIM2 = OBJKIND_ENTITY + KVWREC_CDIM2,
    OBJKIND_ADIM2 = OBJKIND_ENTITY + KVWREC_ADIM2,
    OBJKIND_ODIM2 = OBJKIND_ENTITY + KVWREC_ODIM2,
    OBJKIND_XPENT = OBJKIND_ENTITY + KVWREC_XPENT,
    OBJKIND_SHEET = OBJKIND_ENTITY + KVWREC_SHEET,
    OBJKIND_SPLINE3 = OBJKIND_ENTITY + KVWREC_SPLINE3,
    OBJKIND_SPOLY3 = OBJKIND_ENTITY + KVWREC_SPOLY3,
    OBJKIND_BEZIER2 = OBJKIND_ENTITY + KVWREC_BEZIER2,
    OBJKIND_TXITEM = OBJKIND_ENTITY + KVWREC_TXITEM,
    OBJKIND_MTEXT = OBJKIND_ENTITY + KVWREC_MTEXT,
    OBJKIND_GSHAPE = OBJKIND_ENTITY + KVWREC_GSHAPE,
    OBJKIND_GSLINK = OBJKIND_ENTITY + KVWREC_GSLINK,
    OBJKIND_PTEXT = OBJKIND_ENTITY + KVWREC_PTEXT,
    OBJKIND_XLINK = OBJKIND_ENTITY + KVWREC_XLINK,
    OBJKIND_PAGE = OBJKIND_ENTITY + KVWREC_PAGE,
    OBJKIND_BOOK = OBJKIND_ENTITY + KVWREC_BOOK,
    OBJKIND_DGRID = OBJKIND_ENTITY + KVWREC_DGRID,
    OBJKIND_INDEX = OBJKIND_ENTITY + KVWREC_INDEX,
    OBJKIND_ARROW = OBJKIND_ENTITY + KVWREC_ARROW,
    OBJKIND_VIEW = OBJKIND_ENTITY + KVWREC_VIEW,
    OBJKIND_IMAGE = OBJKIND_ENTITY + KVWREC_IMAGE,
    OBJKIND_TOOLPALETTE = OBJKIND_ENTITY + KVWREC_TOOLPALETTE,
    OBJKIND_FACTORY = OBJKIND_ENTITY + KVWREC_FACTORY,
    OBJKIND_CALENDAR = OBJKIND_ENTITY + KVWREC_CALENDAR,
    OBJKIND_DAYDATA = OBJKIND_ENTITY + KVWREC_DAYDATA,
    OBJKIND_ATTRIBUTE = OBJKIND_ENTITY + KVWREC_ATTRIBUTE,
    OBJKIND_UNKNOWN = OBJKIND_ENTITY + KVWREC_UNKNOWN,
};
