#pragma once
// Makes drawing files of every generation for tests, fuzz seeds and by
// hand: headers, record frames, the common fields of each version step,
// sub-lists (the old close too), kept and proxy records, a literal-only
// compressed stream and damaged files. It writes every field itself, little
// end first, so that a fault of the program's own writer is not repeated
// here.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kvdrawgen {

// Little-endian bytes.
class LeBytes {
public:
    void U8(uint32_t v) { bytes.push_back(static_cast<uint8_t>(v)); }
    void U16(uint32_t v);
    void U32(uint32_t v);
    void F32(float v);
    void F64(double v);
    void Raw(const std::vector<uint8_t>& v) { bytes.insert(bytes.end(), v.begin(), v.end()); }
    void Zeros(size_t n) { bytes.insert(bytes.end(), n, 0); }
    std::vector<uint8_t> bytes;
};

// A table's name: its characters one byte each, or one 16-bit unit each,
// then a zero of the same width.
inline void Name8(LeBytes& b, const std::string& s)
{
    for (char c : s)
        b.U8(static_cast<uint8_t>(c));
    b.U8(0);
}

inline void Name16(LeBytes& b, const std::string& s)
{
    for (char c : s)
        b.U16(static_cast<uint8_t>(c));
    b.U16(0);
}

// The fill of a closed shape as its record stores it: the record from
// version 44, the style's number and the stored colour below.
struct FillFields {
    uint32_t styleId = 0;
    uint32_t color = 0;
    uint32_t third = 0;
    uint16_t number = 0;
};

// One drawing file being made, record by record.
class DrawingGen {
public:
    explicit DrawingGen(uint32_t version);

    // The 16-byte header's magic: "ORBK", or the older "RADO".
    void SetMagic(const char* four) { m_magic = four; }
    // The 128-byte header's ids-kept byte.
    void SetIdsKept(bool kept) { m_idsKept = kept; }

    // A type-0 record: the drawing header (sub-code 0), a table or an entry.
    void Table(uint32_t sub, uint32_t id, const std::vector<uint8_t>& body);
    // A drawing-object record: frame and common fields of the version, then body.
    void Object(uint32_t type, uint32_t id, const std::vector<uint8_t>& body);
    // The same for a class that keeps a fill record: from version 44 the
    // record follows the object's id; older versions keep the fill-style
    // number (and, from 25, the stored fill colour) in their fixed fields.
    void FilledObject(uint32_t type, uint32_t id, const std::vector<uint8_t>& body, const FillFields& fill);
    // A record of the oldest files (below version 22) that holds its
    // children: the common fields and the head body, then the children's
    // records as `children` made them, ended by the old close record; the
    // length word covers them all.
    void Embedding(uint32_t type, uint32_t id, const std::vector<uint8_t>& head, const DrawingGen& children,
        const FillFields* fill = nullptr);
    // A proxy of another plug-in's entity (type 32; type 4 in the oldest files).
    void XPObject(uint32_t id, uint32_t xpid, const std::vector<uint8_t>& data);
    // The object cache's or named index's empty block (type 130 or 131).
    void EmptyBlock(uint32_t type);
    void Open() { Raw({5, 0, 0, 0, 0}); }
    void Close() { Raw({5, 0, 0, 0, 1}); }
    void OldClose() { Raw({4, 0, 0, 0}); }
    void Raw(const std::vector<uint8_t>& rec) { m_records.Raw(rec); }

    // The bytes of the common fields of a record of `length` bytes.
    std::vector<uint8_t> CommonFields(uint32_t type, uint32_t id, uint32_t length, const FillFields* fill = nullptr) const;
    uint32_t CommonSize(const FillFields* fill = nullptr) const;

    // The whole file; compressed: the record area as a literal-only stream.
    std::vector<uint8_t> File(bool compressed = false) const;
    const std::vector<uint8_t>& Records() const { return m_records.bytes; }

private:
    std::vector<uint8_t> Header(bool compressed) const;

    uint32_t m_version;
    std::string m_magic = "ORBK";
    bool m_idsKept = true;
    LeBytes m_records;
};

// The settings a generated drawing header carries.
struct HeaderFields {
    uint32_t lineColor = 0xFF102030;
    uint32_t backColor = 0xFFF0F0F0;
    uint32_t toolFlags = 0x83;
    uint32_t nextId = 0;
    uint8_t trackCode = 0;
    uint8_t level = 6;
    uint32_t curSheet = 0;
    uint16_t oldFlags = 0;      // the oldest form: bit 2 hides the other sheets
    uint16_t oldLineIndex = 3;  // the oldest form: palette indexes
    uint16_t oldBackIndex = 5;
};

// The body of a drawing header record (after its table head) as the
// version lays it out: from 25 the whole run of fields and the reserved
// bytes; below 25 the shorter form with its few fields.
std::vector<uint8_t> HeaderBody(uint32_t version, const HeaderFields& h);

// The body of a sheet record: its flags word and its name, 8-bit below
// version 40, UTF-16 from 40, each ending in a 0.
std::vector<uint8_t> SheetBody(uint32_t version, uint32_t flags, const std::u16string& name);
// The record type of a sheet in the version (the oldest files code it 41).
uint32_t SheetType(uint32_t version);

// A drawing with a real header, its COMMON sheet and a second sheet, each
// with kept objects on it.
std::vector<uint8_t> SheetedDrawing(uint32_t version);

// The compressed form with literals alone: header {0, 6}, each byte as a
// 0 bit and its 8 bits, the end code, zero bits to a whole byte.
std::vector<uint8_t> ImplodeLiterals(const std::vector<uint8_t>& data);

// The tables of a new drawing as files of the version store them: the
// font table with "Arial" (current), "smooth.fnt" and "simplex.shx", and the
// fill-style table with "No Fill" (current) and "Solid", both protected.
// Below version 40 the entries lie inside the table records, from 40 they
// follow as records of their own; table and entry ids count from firstId.
void DefaultFontTable(DrawingGen& g, uint32_t version, uint32_t firstId);
void DefaultFillTable(DrawingGen& g, uint32_t version, uint32_t firstId);
// A fill-style entry of a table from version 40: its name, kind, index,
// record sub-code and flags, then the kind's data as the version stores it.
struct FillEntry {
    std::string name;
    uint32_t kind;
    uint32_t index;
    uint32_t sub;
    uint32_t flags;
    std::vector<uint8_t> data;
};
// The default fill-style table of a version from 40 with more entries after
// "No Fill" and "Solid"; entry k of `more` gets id firstId + 3 + k.
void FillTableWith(DrawingGen& g, uint32_t version, uint32_t firstId, const std::vector<FillEntry>& more);
// A colour-definition table of `pages` pages; entry i of page p holds
// 0xFF000000 | p << 12 | i.
void ColorDefTable(DrawingGen& g, uint32_t pages, uint32_t id);

// A layer as the layer table stores it; flags: bit 0 hidden, bit 1 locked,
// bit 3 protected, bit 4 not printed.
struct Layer {
    std::string name;
    uint32_t number;
    uint32_t layerByte;
    uint32_t flags;
};
// "MERGE" (0) and "STANDARD" (1), both protected.
const std::vector<Layer>& DefaultLayers();
// The layer table with its layers; `current` is the index in `layers` of
// the current one (versions below 25 keep none). Ids count from firstId.
void LayerTable(DrawingGen& g, uint32_t version, uint32_t firstId, const std::vector<Layer>& layers, uint32_t current);

// A rectangular grid. Below version 25 the table reads a grid's kind from
// the u16 at offset 38 of its record, which for a four-letter name is the
// grid's flags word (0 without Lsquare): other names give other kinds.
struct RectGrid {
    std::string name;
    double origin[3];
    double delta[3];
    uint32_t nsnap;
    uint32_t nmajor;
    uint32_t color;
    uint32_t mcolor;
    bool square;
    bool autocolor;
    bool protect;
};
// The grid table with its grids, the first one current.
void GridTable(DrawingGen& g, uint32_t version, uint32_t firstId, const std::vector<RectGrid>& grids);

// A line style: segment lengths when `lengths` is not empty, else a bit
// pattern. Below version 25 only segment-length styles are written.
struct LineStyle {
    std::string name;
    uint32_t index;
    uint32_t flags;
    float scale;
    uint32_t repeats;
    uint32_t validBits;
    uint32_t pattern;
    std::vector<float> lengths;
};
// The line-style table with its styles, the first one current.
void LStyleTable(DrawingGen& g, uint32_t version, uint32_t firstId, const std::vector<LineStyle>& styles, float scale);

// A sample drawing of the version: header record, a kept table and entry,
// kept objects, a proxy, a sub-list, the cache and index blocks.
std::vector<uint8_t> SampleDrawing(uint32_t version, bool compressed);

// The bodies of the simple drawing objects as the version stores them: a
// 2-D line and a 2-D point as doubles from version 25, as floats below; a
// 3-D line as six doubles in every version.
std::vector<uint8_t> Line2Body(uint32_t version, double x1, double y1, double x2, double y2);
std::vector<uint8_t> Point2Body(uint32_t version, double x, double y);
std::vector<uint8_t> Line3Body(double x1, double y1, double z1, double x2, double y2, double z2);

// Record types of those objects.
constexpr uint32_t kPoint2Type = 1;
constexpr uint32_t kLine2Type = 2;
constexpr uint32_t kLine3Type = 14;

// The text style as the text records store it, field by field; the line
// spacing is written as given (the files below version 40 hold it as a
// percentage). oldWord is the oldest form's second flag word.
struct TextStyle {
    uint16_t styleId = 0;
    float height = 0.2f;
    float stretch = 1.0f;
    float bearing = 0.0f;
    float spacing = 1.5f;
    uint16_t font = 0;
    uint16_t flags = 0;
    uint16_t oldWord = 0;
    uint8_t justification = 0;
};
// A single-line text: from version 25 the insertion point as doubles, 33
// empty bytes, the style from the style id at offset 49 and the text; below
// 25 the font id, the point as floats, the style with the two flag words
// and the justification as a word, and the text. The text is 8-bit below
// version 40 and UTF-16 from 40; terminated unless `terminated` is false.
std::vector<uint8_t> Text2Body(uint32_t version, double x, double y, const TextStyle& s, const std::string& text,
                               bool terminated = true);
// A text field item: kind, format, the insertion point as doubles, the
// style from the style id at offset 24 and, for a tag item (kind 3), the
// tag's name.
std::vector<uint8_t> TxItemBody(uint32_t version, uint32_t kind, uint32_t format, double x, double y, const TextStyle& s,
                                const std::string& tag);
constexpr uint32_t kText2Type = 5;
constexpr uint32_t kTxItemType = 50;
// The curves and closed shapes as the version stores them: the 2-D circle,
// arc, ellipse and elliptic arc as doubles from version 25, as floats below;
// the 3-D circle and arc as doubles in every version, their rotation as
// orientation angles (about z, x and y).
std::vector<uint8_t> Cir2Body(uint32_t version, double cx, double cy, double r);
std::vector<uint8_t> Arc2Body(uint32_t version, double cx, double cy, double r, double start, double sweep);
std::vector<uint8_t> Elp2Body(uint32_t version, double cx, double cy, double r, double ratio, double rotation);
std::vector<uint8_t> ElA2Body(uint32_t version, double cx, double cy, double r, double ratio, double rotation,
    double start, double sweep);
struct Angles3 {
    double xy, yz, zx;
};
std::vector<uint8_t> Cir3Body(double cx, double cy, double cz, double r, Angles3 o);
std::vector<uint8_t> Arc3Body(double cx, double cy, double cz, double r, Angles3 o, double start, double sweep);

constexpr uint32_t kCir2Type = 6;
constexpr uint32_t kArc2Type = 7;
constexpr uint32_t kElp2Type = 8;
constexpr uint32_t kElA2Type = 9;
constexpr uint32_t kCir3Type = 21;
constexpr uint32_t kArc3Type = 22;

// Paths and polygons. A 2-D path or polygon below version 25 has the
// oldest layout: smoothing kind 0, segment resolution 0, two float
// parameters, the signed 16-bit count, the flags (bit 7 closed), a reserved
// byte, then float nodes, a polygon without its closing node. From 25 (and
// the 3-D ones in every version): the count, then double nodes, a polygon's
// closing node stored like the others. The corners of a polygon never
// repeat the first: the body adds the closing node where it is stored.
struct Node2 {
    double x, y;
};
struct Node3 {
    double x, y, z;
};
std::vector<uint8_t> Path2Body(uint32_t version, const std::vector<Node2>& nodes);
std::vector<uint8_t> Poly2Body(uint32_t version, const std::vector<Node2>& corners);
std::vector<uint8_t> Path3Body(const std::vector<Node3>& nodes);
std::vector<uint8_t> Poly3Body(const std::vector<Node3>& corners);

// Record types of paths and polygons; the oldest files store the 2-D
// polygon under the path's type, told apart by the closed bit.
constexpr uint32_t kPath2Type = 3;
constexpr uint32_t kPoly2Type = 4;
constexpr uint32_t kPath3Type = 15;
constexpr uint32_t kPoly3Type = 16;
uint32_t Poly2Type(uint32_t version);

// Splines, Bézier curves and arrows. A 2-D spline below version 25 has
// the oldest layout (the path's record with a non-zero kind byte: float
// parameters, the flags byte clear, float nodes); the newer and the 3-D
// ones: kind and resolution bytes, double parameters, the signed 16-bit
// count, double nodes. The Bézier curve stores the same with an unsigned
// count; the arrow its head's length and height (floats), shape, thickness
// and flags bytes (bit 0 start head, bit 1 end head, bit 2 smooth), the
// signed count, double nodes.
struct CurveFields {
    uint8_t kind = 1;
    uint8_t res = 0;
    double start = 0.0;
    double end = 0.0;
};
std::vector<uint8_t> Spline2Body(uint32_t version, const CurveFields& c, const std::vector<Node2>& nodes);
std::vector<uint8_t> Spline3Body(const CurveFields& c, const std::vector<Node3>& nodes);
std::vector<uint8_t> Bezier2Body(const CurveFields& c, const std::vector<Node2>& nodes);
struct ArrowFields {
    float length = 0.18f;
    float height = 0.08f;
    uint8_t shape = 0;
    uint8_t thick = 0;
    uint8_t flags = 0x7;
};
std::vector<uint8_t> ArrowBody(const ArrowFields& a, const std::vector<Node2>& nodes);

// Record types of the curves, multi-polygons and groups; the oldest files
// store the 2-D spline under the path's type, the 2-D multi-polygon as 17
// and the group as 18, and below version 22 embed the rings and members
// of those two in their record (after a head body of 2 and 0 bytes).
constexpr uint32_t kGroupType = 10;
constexpr uint32_t kMPoly2Type = 13;
constexpr uint32_t kMPoly3Type = 24;
constexpr uint32_t kSpline2Type = 26;
constexpr uint32_t kSpline3Type = 41;
constexpr uint32_t kBezier2Type = 45;
constexpr uint32_t kArrowType = 80;
uint32_t Spline2Type(uint32_t version);
// The spline polygons store the spline's bodies under their own types; the
// oldest files store the 2-D one under the path's type, as the spline with
// the closed bit (0x80) set in its flags byte.
constexpr uint32_t kSPoly2Type = 27;
constexpr uint32_t kSPoly3Type = 42;
std::vector<uint8_t> SPoly2Body(uint32_t version, const CurveFields& c, const std::vector<Node2>& nodes);
uint32_t MPoly2Type(uint32_t version);
uint32_t GroupType(uint32_t version);
// The head body of an embedding record of the type below version 22.
std::vector<uint8_t> EmbeddingHeadBody(uint32_t type);
// Dimensions. Every body starts with the style's 51 bytes and its
// template: from version 40 UTF-16 and a zero; below 40 a 65-byte field of
// at most 64 8-bit characters, a zero and zeros to its end (unless
// `templateZero` is false, which fills the whole field with characters).
// The linear, circular and angular kinds end with their dimension text
// (UTF-16 from 40, 8-bit below, zero-terminated); the ordinate kind with
// its pairs, the count a u16 and the bearing a float.
struct DimStyle {
    uint16_t styleId = 0;
    uint16_t flags = 0;
    float ldrExt = 0.18f;
    float ldrOfst = 0.0625f;
    float tolPlus = 0.0f;
    float tolMinus = 0.0f;
    float spacing = 0.4f;
    float valScale = 1.0f;
    float arrowLength = 0.18f;
    float arrowHeight = 0.08f;
    uint8_t arrowShape = 0;
    uint8_t arrowThick = 0;
    uint8_t decimals = 3;
    uint8_t lnThick = 0;
    float txHeight = 0.2f;
    uint16_t fontId = 0;
    uint8_t txLnThick = 0;
    uint8_t vpos = 1;
    uint8_t hpos = 0;
    uint8_t spare = 0;
    uint8_t tolfmt = 0;
    std::string templ = "<>";
    bool templateZero = true;
};
struct LDimFields {
    double ox = 0, oy = 0, tx = 0, ty = 0, bang = 0, ldrlen0 = 0, ldrlen1 = 0, realdist = 0, dispdist = 0;
    int8_t arrows = 0, flags = 0;
};
struct CDimFields {
    Node2 origin{}, arworg{}, bendorg{}, ldrorg{}, txorg{};
    double dispdist = 0;
    int8_t flags = 0;
};
struct ADimFields {
    double cx = 0, cy = 0, radius = 1, start = 0, sweep = 3.141592654, l0 = 0.5, l1 = 0.5, tx = 0, ty = 0, dispdist = 0;
    int8_t arrows = 0, flags = 0;
};
struct ODimFields {
    float bearing = 0;
    double ox = 0, oy = 0, orglen = 1;
    std::vector<Node2> ordinates;   // offset, leader length
    // The count written, when not the list's own.
    int32_t count = -1;
};
std::vector<uint8_t> DimFront(uint32_t version, const DimStyle& s);
std::vector<uint8_t> LDim2Body(uint32_t version, const DimStyle& s, const LDimFields& f, const std::string& text);
std::vector<uint8_t> CDim2Body(uint32_t version, const DimStyle& s, const CDimFields& f, const std::string& text);
std::vector<uint8_t> ADim2Body(uint32_t version, const DimStyle& s, const ADimFields& f, const std::string& text);
std::vector<uint8_t> ODim2Body(uint32_t version, const DimStyle& s, const ODimFields& f);
constexpr uint32_t kLDim2Type = 28;
constexpr uint32_t kCDim2Type = 29;
constexpr uint32_t kADim2Type = 30;
constexpr uint32_t kODim2Type = 31;
// A drawing of dimensions: the header record, then `count` groups of a
// linear dimension of 2.5, a diameter of 4, a right angle and an ordinate
// dimension with two ordinates (ids from 100).
std::vector<uint8_t> DimsDrawing(uint32_t version, uint32_t count);

// A drawing of lines and points: the header record, then `count` groups of
// a 2-D line, a 2-D point and, from version 25, a 3-D line (ids from 100),
// one more group in a sub-list under the first line. Coordinates are exact
// in floats.
std::vector<uint8_t> LinesDrawing(uint32_t version, uint32_t count);

// A drawing of curves and closed shapes: the header record, the default
// fill table, then `count` groups of a filled 2-D circle, a 2-D arc, a
// filled ellipse, an elliptic arc and, from version 25, a 3-D circle and a
// 3-D arc (ids from 100). The fill is the table's "Solid" in green.
// Coordinates are exact in floats.
std::vector<uint8_t> CurvesDrawing(uint32_t version, uint32_t count);
// The fill those shapes carry in the version.
FillFields CurvesFill(uint32_t version);

// Symbols. A definition: from version 25 a reserved word, the base point
// as doubles and the name; below 25 28 bytes not read, then the name. A
// reference: from version 25 a flags word (its second byte the factory
// flag from version 40), the first three columns of a scale-and-move
// transform as doubles, and the name; below 25 24 bytes not read, the name
// in a 36-byte field and the columns as floats. Names are 8-bit below
// version 40 and UTF-16 from 40.
std::vector<uint8_t> SymDefBody(uint32_t version, double x, double y, double z, const std::string& name);
std::vector<uint8_t> SymRefBody(uint32_t version, double x, double y, double scale, const std::string& name,
                                bool factory = false);
constexpr uint32_t kSymDefType = 11;
constexpr uint32_t kSymRefType = 12;
// The oldest files name them by codes of their own.
uint32_t SymDefType(uint32_t version);
uint32_t SymRefType(uint32_t version);

// A drawing of symbols: the header record, the default fill table, the
// definitions "Frame" (a line), "Door" (a line and a reference to "frame",
// nested) and "Loop" (a line and a reference to "LOOP", a cycle), then
// references to "door" at (100, 0), to "Loop" at (0, 100) scaled by 2 and
// to "Missing", which no definition bears (ids from 100).
std::vector<uint8_t> SymbolsDrawing(uint32_t version);
// A drawing of curves and compound objects: the header record, the
// default fill table, then `count` groups of a 10-node 2-D spline through
// its nodes, a filled two-ring multi-polygon (an outer and an inner square
// polygon) and a group of five 2-D lines, and from version 25 a 4-node
// Bézier curve and two 5-node arrows (straight and smooth), ids from 100.
// Below version 22 the rings and the lines are embedded in their records;
// from 25 they follow as sub-lists. Versions 22 to 24 are not made.
std::vector<uint8_t> CompoundDrawing(uint32_t version, uint32_t count);

// Damaged files by name: "length0", "overrun", "short15", "short127",
// "deep70", "rejected-sublist", "cut-stream". Empty for an unknown name.
std::vector<uint8_t> DamagedDrawing(const std::string& name);
std::vector<std::string> DamageNames();

// Hostile drawings, each small as a file:
// - a v8 drawing whose objects nest `levels` deep, each a kept object
//   followed by an open record, then as many closes;
// - a compressed v8 drawing whose stream inflates one small object record
//   repeated until the expanded area reaches at least `expandedBytes`;
// - a v8 drawing whose header record claims the id counter `nextId`, with
//   one object of id `objectId`.
std::vector<uint8_t> DeepDrawing(uint32_t levels);
std::vector<uint8_t> InflatingDrawing(size_t expandedBytes);
std::vector<uint8_t> ClaimedCounterDrawing(uint32_t nextId, uint32_t objectId);
// A v49 drawing of `count` 2-D lines whose ids climb by `leap`, each past
// the last, from 100.
std::vector<uint8_t> IdChainDrawing(uint32_t count, uint32_t leap);

// Drawings of a few kilobytes that ask one redraw for many copies (v49);
// with the hostile values, billions:
// - `levels` symbol definitions "T0" ... each a line and two references to
//   the next at half its size (the last holds the line alone), and one
//   reference to "T0" on the sheet (hostile: 40 levels);
// - `circles` circles of radius 100 about the origin, one over the other,
//   filled with a symbol fill of that step and a scale of 1e-3, whose
//   definition "S" holds two lines (hostile: 50 circles, step 1e-3);
// - the same circles filled with a hatch of one family of that spacing
//   (hostile: 50 circles, spacing 1e-30).
std::vector<uint8_t> SymbolBombDrawing(uint32_t levels);
std::vector<uint8_t> SymbolFilledCircles(uint32_t circles, double step);
std::vector<uint8_t> HatchedCircles(uint32_t circles, float spacing);

// Multi-line texts, diagram shapes and shape links (v7 and v8 files).
constexpr uint32_t kMTextType = 58;
constexpr uint32_t kGShapeType = 60;
constexpr uint32_t kGSLinkType = 61;
// A multi-line text: the box (top-left corner, width, height) as doubles,
// height, stretch, bearing and line spacing as floats, style id, font id and
// flags as words, justification and factory flag as bytes, then the text
// (8-bit below version 40, UTF-16 from 40; `terminated` false leaves off
// its end mark).
struct MTextFields {
    double x = 0.0, y = 1.0, width = 4.0, height = 1.0;
    float textHeight = 0.16f, stretch = 1.0f, bearing = 0.0f, spacing = 1.25f;
    uint16_t styleId = 0, font = 0, flags = 0;
    uint8_t justification = 0, factory = 0;
};
std::vector<uint8_t> MTextBody(uint32_t version, const MTextFields& f, const std::string& text, bool terminated = true);
// A diagram shape in record version 0, 1 or 2: the version byte, centre,
// size, text height and radius as doubles, text colour and font id, the
// kind as a word, the factory byte, from version 1 the open-container byte,
// from 2 the drop-shadow byte, then the label as the multi-line text's.
struct GShapeFields {
    uint8_t recVersion = 2;
    double cx = 0.0, cy = 0.0, width = 2.0, height = 1.0, textHeight = 0.15, radius = 0.15;
    uint32_t textColor = 0xFF000000, font = 0;
    uint16_t kind = 0;
    uint8_t factory = 0, open = 0, shadow = 0;
};
std::vector<uint8_t> GShapeBody(uint32_t version, const GShapeFields& f, const std::string& label, bool terminated = true);
// A shape link: version byte, type, head length and width as floats, head
// shape and thickness, end flags (bit 0 the start head, bit 1 the end head).
struct GSLinkFields {
    uint8_t recVersion = 0, type = 1;
    float length = 0.18f, width = 0.08f;
    uint8_t shape = 0, thick = 0, flags = 0x3;
};
std::vector<uint8_t> GSLinkBody(const GSLinkFields& f);
// A link reference (attribute record, type 254, kind 3) with its use number
// (1 the start, 2 the end), attached to link point `point` of object `refId`,
// whose point there was last found at (x, y).
std::vector<uint8_t> LinkRefRecord(uint32_t id, uint32_t use, uint32_t refId, uint32_t point, double x, double y);
// A v8 diagram: the header record, then `count` labelled shapes in a row
// (ids from 100), each but the first joined to the one before by an
// aligned link whose two references follow it in its sub-list. The first
// shape is an open container holding another, which holds a multi-line
// text.
std::vector<uint8_t> DiagramDrawing(uint32_t count);

// One frame of a file's record area.
struct Frame {
    size_t offset;       // from the file's first byte (or the expanded area's)
    uint32_t length;
    uint32_t type;
    uint32_t sub;
    uint32_t depth;      // open sub-lists around it
};

// The frames of a file, up to the first that is not whole; *expanded is set
// when the records were compressed (offsets then count in the expanded area).
// *refused is set when a compressed area is damaged or expands past the
// reader's limits (1 GiB, or 32 times its own size above 1 MiB).
std::vector<Frame> ListFrames(const std::vector<uint8_t>& file, bool* expanded = nullptr, bool* refused = nullptr);

// Books, pages, paragraph texts and indexes: boxes from a top-left origin
// with a width and a height. Every body but the index's ends with its text
// (8-bit below version 40, UTF-16 from 40); the book and the page follow it
// with three reserved bytes.
struct BoxFields {
    uint32_t textColor = 0xFF000000;
    double x = 0, y = 0, w = 2, h = 1;
    double txHeight = 0.12;
    double mx = 0.1, my = 0.05;
    uint32_t txFlags = 0;
    uint8_t factory = 0, outline = 1;
    uint8_t justify = 3;
    uint32_t font = 0;
};
struct BookFields {
    BoxFields box;
    uint16_t bodyVersion = 1;   // 0: no show-margin byte
    double px = 0, py = 0, pw = 2, ph = 1;   // the page area
    double lineSpacing = 1.4;
    uint8_t printBackground = 0, showTitle = 1, showMargin = 1, titleFormat = 1;
    uint32_t curPage = 0;
    uint32_t fillColor = 0, fillStyle = 0, fillThird = 0;
};
struct PageFields {
    BoxFields box;
    uint8_t showMargin = 1, showTitle = 1, indexPage = 0, titleFormat = 1;
};
struct PTextFields {
    BoxFields box;
    uint16_t layout = 4;        // 0 to 4: each adds fields
    uint8_t autosize = 0, checked = 0, hasCheck = 0, shadow = 0;
};
struct IndexFields {
    BoxFields box;
    uint8_t kind = 0;
    uint32_t options = 1;       // bit 0: numbered
};
std::vector<uint8_t> BookBody(uint32_t version, const BookFields& f, const std::string& title);
std::vector<uint8_t> PageBody(uint32_t version, const PageFields& f, const std::string& title);
std::vector<uint8_t> PTextBody(uint32_t version, const PTextFields& f, const std::string& text);
std::vector<uint8_t> IndexBody(const IndexFields& f);
constexpr uint32_t kPTextType = 70;
constexpr uint32_t kPageType = 72;
constexpr uint32_t kBookType = 73;
constexpr uint32_t kIndexType = 75;

// External links (record type 71): the body version word, origin, size and
// text height as doubles, text colour, flags and font id, from body version
// 1 the cache index and display mode, then the label and the image name.
constexpr uint32_t kXLinkType = 71;
struct XLinkFields {
    uint16_t bodyVersion = 1;
    double x = 0.0, y = 1.0, width = 2.0, height = 1.0, textHeight = 0.138;
    uint32_t textColor = 0xFF000000, flags = 0, font = 0, cacheIndex = 0, mode = 0;
};
std::vector<uint8_t> XLinkBody(uint32_t version, const XLinkFields& f, const std::string& text,
                               const std::string& imageName);

// Image objects and object factories (v7 and v8 files).
constexpr uint32_t kImageType = 220;
constexpr uint32_t kFactoryType = 225;
// An image object: two reserved bytes, the centre and the middle of the
// right edge (x, y, z doubles each), the scale word and the factory byte,
// the file name; then, unless `endsAfterName`, the copy kind byte and, for
// a kind other than 0, the stored byte size, width, height, two extra
// words, a 0 byte and the copy's bytes (a PNG file for kind 2, B, G, R, A
// rows for kind 1).
struct ImageFields {
    double x = 0, y = 0, z = 0, rx = 1, ry = 0, rz = 0;
    int32_t scale = 0;
    uint8_t factory = 0;
    bool endsAfterName = false;
    uint8_t copyKind = 0;
    uint32_t size = 0, width = 0, height = 0;
    std::vector<uint8_t> copy;
};
std::vector<uint8_t> ImageBody(uint32_t version, const ImageFields& f, const std::string& name);
// An object factory: its record version word (0), the display object's id,
// the prototype's id, the factory byte and the tooltip.
std::vector<uint8_t> FactoryBody(uint32_t version, uint32_t displayId, uint32_t protoId, uint8_t factory,
                                 const std::string& tooltip);

// Tool palettes (record type 224) and data grids (type 74). A palette: the
// body version word, the text colour, origin, size (x, y, z each), text
// height, the two text margins and the corner radius as doubles, the
// reserved word, the factory byte, the label; then, unless `noMarker`, the
// extension marker word and the show-label byte. `unterminated` leaves the
// label's terminator off (a damaged record whose label runs to its end).
constexpr uint32_t kToolPaletteType = 224;
constexpr uint32_t kDGridType = 74;
struct ToolPaletteFields {
    uint16_t bodyVersion = 1;
    uint32_t textColor = 0xFF000000;
    double x = 0, y = 0, z = 0, width = 2, height = 1, depth = 0;
    double textHeight = 0.15, marginX = 0.1, marginY = 0.03, radius = 0.15;
    uint32_t reserved = 0;
    uint8_t factory = 0;
    bool noMarker = false;
    uint16_t marker = 1;
    uint8_t showLabel = 1;
    bool unterminated = false;
};
std::vector<uint8_t> ToolPaletteBody(uint32_t version, const ToolPaletteFields& f, const std::string& label);
// A data grid: the zero word and 70 bytes no reader looks at, each `filler`.
std::vector<uint8_t> DGridBody(uint8_t filler = 0);
// Calendars and their day data (v7 and v8 files).
constexpr uint32_t kCalendarType = 226;
constexpr uint32_t kDayDataType = 227;
// A calendar: its record version word, the top-left corner, width, height
// and text height as doubles, the date (100-ns steps since 1601), the text
// colour, the font id, the flags (bit 0 the current date on reading, bit 1
// a drop shadow, bit 2 the week from Monday) and the factory byte, the
// name, then a reserved 0 byte unless `endsAfterName`.
struct CalendarFields {
    uint16_t recVersion = 1;
    double x = 0, y = 1, w = 2, h = 1, textHeight = 0.12;
    uint64_t date = 0;
    uint32_t textColor = 0xFF000000, font = 0, flags = 0;
    uint8_t factory = 0;
    bool endsAfterName = false;
};
std::vector<uint8_t> CalendarBody(uint32_t version, const CalendarFields& f, const std::string& name);
// A day data: its record version byte (0) and the day's start and end.
std::vector<uint8_t> DayDataBody(uint64_t start, uint64_t end);

} // namespace kvdrawgen
