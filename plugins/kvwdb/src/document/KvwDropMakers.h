#pragma once
// The makers of the objects that dropped and pasted data become: an
// external link, an image object, a paragraph text and a folder shape. The
// drawing document reaches them through one table, so that a maker is one
// row of it, and so that a row can be missing: the drop or paste that needs
// a missing maker is refused and changes nothing.
//
// What every row keeps to:
// - the point is the placement point in world coordinates;
// - the strings stay the caller's (a maker copies what it keeps);
// - an image given to a maker is the maker's from then on, made or not
//   (the object stores it without adding a reference);
// - the link, image and text makers put their object in the drawing where
//   a new object goes and give it an id; the folder maker answers a shape
//   that is in no list yet, whose lower-right corner is the position.

#include <basekit.h>

// What an external link is made from; every field may be null.
struct KvwLinkData {
    IStr* title;
    IStr* fileName;
    IStr* url;
    IStr* sourceUrl;
    IImage* image;        // taken over by the maker
    IStr* imageSource;
};

using KvwMakeLinkFn = IMObject* (*)(IMObject* doc, const GPOINT3D& at, const KvwLinkData& link);
using KvwMakeImageFn = IMObject* (*)(IMObject* doc, const GPOINT3D& at, IStr* fileName, IStr* imageSource,
                                     IImage* image);
using KvwMakeTextFn = IMObject* (*)(IMObject* doc, const GPOINT3D& at, IStr* sourceUrl, IStr* text);
using KvwMakeFolderFn = IMObject* (*)(IMObject* doc, const GPOINT2D& lowerRight, const GSIZE2& size);

// Null: that maker is not there.
struct KvwDropMakers {
    KvwMakeLinkFn link;
    KvwMakeImageFn image;
    KvwMakeTextFn text;
    KvwMakeFolderFn folder;
};

// The plug-in's own makers.
const KvwDropMakers& KvwDropMakerTable();
