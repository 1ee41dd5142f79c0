// The CAD editing plug-in's own texts, numbered from its text base.
XPID 4098

// The dimension commands' prompts. Radius and diameter: the circle, the
// bend point of the leader, the end of the leader. Angular: the vertex, a
// point on the first leg, a point on the second leg, the position of the
// dimension arc, the first line, the second line. Linear: the first point,
// the second point, the object whose segment is measured, the place of the
// dimension line. Ordinate: the datum (then each further point), the
// origin point.
*22 Circle to dimension:
*23 Bend point of the leader:
*24 End of the leader:
*25 First point to dimension (Enter to pick an object):
*26 Second point to dimension (Enter to finish):
*27 Object to dimension:
*28 Place the dimension line:
*29 Vertex of the angle:
*30 Point on the first leg:
*31 Point on the second leg:
*32 Position of the dimension arc:
*33 First line:
*34 Second line:
*40 Datum point, then each point to dimension (Enter to finish):
*41 Origin point:

// The copy arrays' prompts, by question: the objects, the columns, the
// rows, the base point, the spacing point, the copies per ring, the rings,
// the centre, the first angle point (or the step), the second angle point,
// the ring direction, the ring distance, where the part goes. The counts,
// the centre and the default step are shown as %1.
*2 Objects to copy:
*3 Number of columns <%1>:
*4 Number of rows <%1>:
*5 Base point:
*6 Spacing point (column and row distances):
*7 Copies per ring <%1>:
*8 Number of rings <%1>:
*9 Centre of the array <%1>:
*11 First angle point, or the angle between copies <%1>:
*12 Second angle point:
*13 Direction of the rings:
*14 Distance between rings (point or value):
*15 Where the part goes:
// PART: the placement point and the part file (also the file dialog's title).
*16 Where the part goes (Enter to finish):
*17 Part file
// CONNECT: the objects, the first source point, the first target point, the
// second source point, the second target point.
*35 Objects to connect:
*36 First source point:
*37 First target point:
*38 Second source point:
*39 Second target point:
// A part file that cannot be placed (%1 the file, %2 the reason), the
// three reasons, and a run that would make too many objects (%1 copies of
// %2 objects make %3; one run makes at most %4).
*50 The part file %1 cannot be placed: %2.
*51 the file does not exist
*52 the file cannot be read
*53 it holds no drawing that can be read
*54 %1 copies of %2 objects would make %3 objects; one run makes at most %4. Give smaller counts.

END
