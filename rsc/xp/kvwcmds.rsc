// The drawing-commands plug-in's own texts, numbered from its text base.
XPID 4101

// The line commands' prompts: the first point of a chain, then each next point.
*1 First point of line:
*2 Next point (Enter to finish):

// The circle commands' prompts: the centre, a point on the circle (also
// either end of a diameter), the diameter, the radius, and the first,
// second and third of three points on the circle.
*3 Centre:
*4 Point on the circle:
*5 Diameter of the circles:
*6 Radius of the circles:
*7 First point on the circle:
*8 Second point on the circle:
*9 Third point on the circle:

// The shape commands' prompts: the arcs' start and end points, the ellipses'
// major axis end and a point on them, the normal direction of a circle or
// arc in space (POINT and BOX share 14, 17 and 18 with the text commands
// below), a regular polygon's number of
// sides (the last number given at %1), a vertex and the midpoint of a side,
// the points of an arc through three points, an ellipse's tilt angle,
// inclination and radii.
*10 Start point of the arc:
*11 End point of the arc:
*12 End of the major axis:
*13 Point on the ellipse:
*15 Point in the normal direction:
*19 Number of sides <%1>:
*20 Vertex of the polygon (Enter for the midpoint of a side):
*21 First point of the arc:
*22 Point on the arc:
*23 End point of the arc:
*24 Point the arc passes through:
*25 Tilt angle:
*26 Inclination of the major axis:
*27 Major radius:
*28 Minor radius:
*72 Midpoint of a side:
// Changing what is drawn: the objects to change, the new line colour, fill
// colour, line style, fill style, layer and line weight, the objects to
// re-snap.
*39 Pick the objects to change:
*38 New line colour:
*83 New fill colour:
*84 New line style:
*85 New fill style:
*86 New layer:
*89 New line weight:
*66 Pick the objects to re-snap:

// Symbols: the name of a new symbol, its base point, the symbol to delete,
// the window of the first cell of the layout, the placement point, the
// scale, the bearing, the symbol to place.
*49 Name of the new symbol:
*50 Base point of the symbol:
*51 Symbol to delete (Enter to pick):
*56 Window of the first cell:
*57 Place the symbol (Enter to finish):
*58 Scale of the symbol <1>:
*59 Bearing of the symbol <0>:
*62 Symbol to place (Enter to pick):

// The drawing-order and sheet commands' prompts: the objects to move (also
// MOVESHEET's), the object to place them above, the object to place them
// below, a sheet or a sheet name, the sheet to delete, the objects to copy.
*68 Pick the objects to move:
*69 Pick the object to place them above:
*70 Pick the object to place them below:
*75 Sheet:
*79 Sheet to delete:
*80 Pick the objects to copy:

// The new-sheet dialog: the name field (110), and the cancel (120), before
// (130) and after (140) buttons.
MLTEXT 81
DIALOG2,800,380,140,"New Sheet",NONMODAL
{
LABEL2,-1,PARENT,10,30,-10,22,0,"Name of the new sheet:",NONE
EDIT,110,PARENT,10,56,-10,24,0,""
PUSHBUTTON,120,PARENT,10,100,110,26,0,"Cancel",NONE
PUSHBUTTON,130,PARENT,135,100,110,26,0,"Before Current",NONE
PUSHBUTTON,140,PARENT,260,100,110,26,0,"After Current",NONE
}
END
*
// The rename-sheet dialog: the name field (110), and the cancel (120) and
// rename (130) buttons.
MLTEXT 82
DIALOG2,800,380,140,"Rename Sheet",NONMODAL
{
LABEL2,-1,PARENT,10,30,-10,22,0,"New name of the current sheet:",NONE
EDIT,110,PARENT,10,56,-10,24,0,""
PUSHBUTTON,120,PARENT,135,100,110,26,0,"Cancel",NONE
PUSHBUTTON,130,PARENT,260,100,110,26,0,"Rename",NONE
}
END
*
// The reorder-sheets dialog: the list of the sheets (110), and the cancel
// (120) and apply (130) buttons.
MLTEXT 88
DIALOG2,800,300,360,"Reorder Sheets",NONMODAL
{
LABEL2,-1,PARENT,10,28,-10,22,0,"Drag the sheets into their new order:",NONE
LISTBOX,110,PARENT,10,54,-10,-50,0
PUSHBUTTON,120,PARENT,50,-38,100,26,0,"Cancel",NONE
PUSHBUTTON,130,PARENT,160,-38,100,26,0,"Apply",NONE
}
END
*
// The text commands' prompts: a place, the corners of a box, a tag's name,
// typing into a box, a paragraph's width and height, a line of text and
// where it goes.
*14 Position:
*17 First corner:
*18 Opposite corner:
*47 Text:
*48 Type the text (Shift+Enter or Esc to finish):
*52 Width:
*53 Height:
*65 Tag name:
*87 Position (Enter for the next line):
// Turning, scaling, mirroring and stretching a selection. Texts 32 and 35
// place the remembered factor and angle at %1.
*31 Select objects to scale:
*32 Scale factor <%1>:
*33 Base point:
*34 Select objects to rotate:
*35 Rotation angle <%1>:
*36 Centre of rotation:
*37 Second point of the axis (Enter for vertical):
*40 Turn from point:
*41 Turn to point:
*76 Stretch to point:
*77 First point of mirror line:
*78 Second point of mirror line:

// The double line's width, the remembered width at %1; its points are asked
// with the line commands' 1 and 2.
*71 Width of the double line <%1>:

// The document objects: a factory's two picks, and the page area of a book
// (its frame is asked with 17 and 18).
*54 Pick the object the factory hands out:
*55 Pick the object the factory shows:
*63 First corner of the page area:
*64 Opposite corner of the page area:

// Pictures: the centre of a picture being placed and a point on its right
// side; the objects to render into an image file or onto the clipboard.
*45 Centre of the picture:
*46 Point on the right side of the picture:
*67 Pick the objects to make the picture of:

// The folder commands' size of the link or folder shape about its centre
// (their centre is asked with 3).
*74 Corner of the size (Enter for the last size):

// The diagram commands: a shape's centre is asked with text 3 and its corner
// with 17; a connector's two link points; where the clipboard is pasted.
*60 First link point of the connector:
*61 Second link point of the connector:
*73 Point to paste at:

END
