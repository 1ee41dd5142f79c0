#pragma once
// The pages of a drawing's "Styles & Settings" property sheet, in the order
// they are added. The sibling product shows a second grids page where the
// normal product shows its fonts page; every other page is the same.

#include <drawkit.h>

using KvwPageMaker = IPSPage* (*)(IDocFile* doc, IPSheetCtl* sheet);

struct KvwDocPageMakers {
    KvwPageMaker colors;
    KvwPageMaker tools;
    KvwPageMaker layers;
    KvwPageMaker grids;
    KvwPageMaker sheets;
    KvwPageMaker fillStyles;
    KvwPageMaker lineStyles;
    KvwPageMaker fonts;
    KvwPageMaker arrowStyles;
    KvwPageMaker session;
    KvwPageMaker uiStyle;
    KvwPageMaker mailAccounts;
    KvwPageMaker installation;
    KvwPageMaker view;
};

// The makers of this program's pages.
const KvwDocPageMakers& KvwDocPages();

// Adds the fourteen pages of the variant to the sheet, each maker given
// the document and the sheet.
void KvwAddDocPages(const KvwDocPageMakers& makers, IDocFile* doc, IPSheetCtl* sheet, bool sibling);
