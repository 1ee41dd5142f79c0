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
