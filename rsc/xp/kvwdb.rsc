// The drawing plug-in's own texts, numbered from its text base.
XPID 4096

// The common properties of a drawing object, as its listing shows them:
// id, layer, colour, line style and, for objects that can be filled, the
// fill offset, fill colour and fill style.
*100 Object %1: layer %2 "%3", colour %4, line style %5 "%6", fill offset %7 %8, fill colour %9, fill style %10 "%11"
// The drawing objects' type names and their own listing lines: the 2-D
// line (%1 start, %2 end), the 2-D point (%1 the point), the 3-D line (%1
// start, %2 end).
*101 Line
*102 ; from %1 to %2
*103 Point
*104 ; at %1
// The curves and closed shapes: the circle (%1 centre, %2 radius), the arc
// (%1 centre, %2 radius, %3 start angle, %4 sweep), the ellipse (%1 centre,
// %2 radius, %3 ratio of the axes, %4 rotation), the elliptic arc (the
// ellipse's four, then %5 start angle, %6 sweep); the polygon and the path
// list one text per node (%1 its index, %2 the node).
*105 Circle
*106 ; centre %1, radius %2
*107 Arc
*108 ; centre %1, radius %2, start %3, sweep %4
*109 Ellipse
*110 ; centre %1, radius %2, ratio %3, rotation %4
*111 Elliptic arc
*112 ; centre %1, radius %2, ratio %3, rotation %4, start %5, sweep %6
*113 Polygon
*114 ; node %1 at %2
*115 Path
*116 ; node %1 at %2
// The 2-D spline: its class name and its curve line (%1 the kind, %2 and
// %3 the parameter range drawn, %4 points per parameter unit, 0 the
// default).
*117 Spline
*118 ; %1, parameters %2 to %3, %4 points per unit
*121 Text
*122 ; font %1, height %2, bearing %3, stretch %4, line spacing %5, %6 spacing, justified %7, "%8" at %9
*125 3-D line
*126 ; from %1 to %2
// The 3-D polygon and path, one text per node (%1 its index, %2 the node).
*137 3-D polygon
*138 ; node %1 at %2
*139 3-D path
*140 ; node %1 at %2
// The 3-D spline (its curve line as the 2-D one's), the multi-polygons
// and the group, which list their members after their common properties,
// and the line of one node of a spline or Bezier curve (%1 its index, %2
// the node).
*141 3-D spline
*142 ; %1, parameters %2 to %3, %4 points per unit
*145 Multi-polygon
*147 3-D multi-polygon
*149 Group
*151 ; node %1 at %2
// The arrow, one line per node (%1 its index, %2 the node).
*184 Arrow
*185 ; node %1 at %2
// The dimensions, whose type names are single words as the text field
// item's: the linear (153, 154), circular (209, 210) and angular
// (211, 212) kinds list no arguments; the ordinate kind lists its bearing
// (%1), datum (%2) and datum leader (%3), then each ordinate's offset (%1)
// and leader length (%2).
*153 Linear_Dimension
*154 ; linear dimension
// A record kept as it was read because no class here reads its type: its
// type name, and its listing line with the record type (%1) and its length
// in bytes (%2).
*187 Kept record
*188 Kept record of type %1, %2 bytes
*193 Object %1: layer %2 "%3", colour %4, line style %5 "%6"
// The text field item: its type name, which is also its fixed name in
// stored XML and so stays one XML-safe word, and its listing line (%1 font,
// %2 height, %3 bearing, %4 stretch, %5 line spacing, %6 weight, %7 style,
// %8 the value shown, %9 the insertion point, %10 kind, %11 format, %12 tag).
*207 Text_Item
*208 ; font %1, height %2, bearing %3, stretch %4, line spacing %5, %6 %7, "%8" at %9, %10 %11, tag "%12"
*209 Circular_Dimension
*210 ; circular dimension
*211 Angular_Dimension
*212 ; angular dimension
// The class name of a sheet, one page of a drawing.
*213 Sheet
// The Bezier curve: its class name and its curve line (%1 and %2 the
// parameter range drawn, %3 points per parameter unit, 0 the default).
*219 Bezier curve
*220 ; parameters %1 to %2, %3 points per unit

// Symbols: the reference (%1 the name, %2 the insertion point, %3 the base
// point of its definition) and the definition (%1 the name, %2 the base
// point).
*123 Symbol reference
*124 ; symbol "%1" at %2, base point %3
*157 Symbol definition
*158 ; symbol "%1", base point %2
*221 Ordinate_Dimension
*222 ; bearing %1, datum %2, datum leader %3
*223 ; ordinate %1, leader %2
// The spline polygons: the 2-D and 3-D type names, their curve line (%1 the
// kind, %2 and %3 the parameter range drawn, %4 points per parameter unit,
// 0 the default) and the line of one node of the 2-D polygon (%1 the node).
*119 Spline polygon
*120 ; %1, parameters %2 to %3, %4 points per unit
*143 3-D spline polygon
*152 ; node at %1

// Books and what they hold: the paragraph text (195, 196), the page (203,
// 204), the book (205, 206) and the index of sheets (224, 225), each
// listing its origin (%1) and size (%2), followed by its text, title or
// what it lists.
*195 Paragraph_Text
*196 ; paragraph text at %1, size %2:
*203 Page
*204 ; page at %1, size %2, title:
*205 Book
*206 ; book at %1, size %2, title:
*224 Index_Text
*225 ; index at %1, size %2, listing:

// Multi-line texts, diagram shapes and shape links: the multi-line text's
// class name and listing line (%1 font, %2 height, %3 bearing, %4 stretch,
// %5 line spacing, %6 weight, %7 style, %8 the text, %9 the box's top-left
// corner); the shape's class name and listing line (%1 the outline, %2 the
// centre, %3 the size, %4 the corner radius, %5 the label, %6 the label's
// height, %7 its colour, %8 its font id); the link's class name.
*176 Multi-line text
*177 ; font %1, height %2, bearing %3, stretch %4, line spacing %5, %6 %7, "%8" at %9
*189 Shape
*190 ; %1 at %2, size %3, radius %4, label "%5", text height %6, text colour %7, font %8
*191 Shape link

// The external link: its class name and listing line (%1 origin, %2 size,
// %3 label, %4 text height, %5 text colour, %6 image name, %7 image
// height, %8 flags, %9 how it is shown, %10 its image's cache number).
*197 External_Link
*198 ; link at %1, size %2, label "%3", text height %4, text colour %5, image "%6", image height %7, flags %8, shown as %9, cache item %10
// Image objects: the class name and the listing line (%1 the file name,
// %2 the centre, %3 twice the width, %4 twice the height, %5 the turn);
// object factories: the class name and the listing line (%1 the display
// object's id, %2 the prototype's id, %3 the tooltip).
*159 Image
*160 ; picture "%1" at %2, size %3 by %4, turned %5
*180 Object_Factory
*181 ; display object %1, prototype %2, tooltip "%3"
// Calendars: the class name and the listing line (%1 the top-left corner,
// %2 the size, %3 the name, %4 the date shown); the day data's class name.
*182 Calendar
*183 ; calendar at %1, size %2, name "%3", showing %4
*201 Day data

// Tool palettes: the class name and the listing line (%1 the top-left
// corner, %2 the size, %3 the corner radius, %4 the label), followed by
// the tools' own lines; data grids: the class name.
*199 Tool_Palette
*156 ; palette at %1, size %2, corner radius %3, label "%4"
*215 Data_Grid

END
